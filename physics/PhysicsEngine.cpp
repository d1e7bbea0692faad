/*
 * Runs a 2D rigid-body world whose bodies sit in 1-based slots, with freed indices reused. Joints
 * and contacts tie the bodies together, and one constraint solver works on those that are active.
 * Update computes forces, solves the active constraints and integrates every body.
 * PostCollisionUpdate takes new contacts through a callback and keeps some of last frame's
 * contacts that share their bodies. It then solves once more with the solver in mode 1 and
 * corrects poses. Step length, scale, epsilon and the static body are statics shared by every
 * engine, and Read restores them if it fails.
 */
#include "physics/PhysicsEngine.h"

#include "core/File.h"
#include "physics/FiniteValues.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace Physics2D {

// Class-wide values shared by every engine. The constructor sets plusInfinity_ and the static
// body; until then plusInfinity_ is 0.
float PhysicsEngine::plusInfinity_ = 0.0f;
float PhysicsEngine::simulationStep_ = 0.0f;
float PhysicsEngine::simulationInverseStep_ = 0.0f;
float PhysicsEngine::maximumSimulationStep_ = kDefaultMaximumSimulationStep;
float PhysicsEngine::scale_ = 1.0f;
float PhysicsEngine::epsilon_ = kDefaultEpsilon;
Core::SmartPointer<RigidBody> PhysicsEngine::staticBodyOfEngine_;
std::uint8_t PhysicsEngine::solverModeFlag_ = 0;

namespace {

// Appends the item unless the list of this stamp holds it already.
template <typename List, typename T>
void AppendOnce(List& list, T* item, std::uint64_t stamp)
{
    // List is true only the first time an item is listed under stamp, so a repeated item is not
    // appended again.
    if (item->GetListStamp().List(stamp))
        list.emplace_back(item);
}

// Drops the references highest address first. The pool hands freed blocks
// back last freed first, so the next frame's contacts are allocated at rising
// addresses in list order, and the passes over them walk memory forwards
// instead of jumping over the heap.
void ReleaseByAddress(std::vector<Core::SmartPointer<Contact>>& contacts)
{
    std::sort(contacts.begin(), contacts.end(),
              [](const auto& a, const auto& b) { return std::less<const Contact*>()(a.Get(), b.Get()); });
    while (!contacts.empty())
        contacts.pop_back();
}

// Slots are 1-based. The unsigned cast turns a negative index into a value above slotCount, so one
// comparison rejects it: -1 becomes 4294967295, and 0 fails the lower bound.
bool IsSlot(std::int32_t index, std::size_t slotCount)
{
    const auto unsignedIndex = static_cast<std::uint32_t>(index);
    return unsignedIndex >= 1 && unsignedIndex <= slotCount;
}

} // namespace

// A snapshot of every static, including RigidBody's full turn, so that Read can put them all back
// when it fails.
PhysicsEngine::ClassWideValues PhysicsEngine::GetClassWideValues()
{
    return {plusInfinity_, simulationStep_,          simulationInverseStep_, maximumSimulationStep_, scale_,
            epsilon_,      RigidBody::GetFullTurn(), staticBodyOfEngine_,    solverModeFlag_};
}

void PhysicsEngine::SetClassWideValues(const ClassWideValues& values)
{
    plusInfinity_ = values.plusInfinity;
    simulationStep_ = values.simulationStep;
    simulationInverseStep_ = values.simulationInverseStep;
    maximumSimulationStep_ = values.maximumSimulationStep;
    scale_ = values.scale;
    epsilon_ = values.epsilon;
    RigidBody::SetFullTurn(values.fullTurn);
    staticBodyOfEngine_ = values.staticBody;
    solverModeFlag_ = values.solverMode;
}

// The static body has zero mass and inertia and is used for any index that names no body. Each new
// engine makes its own static body the class-wide one and sets plusInfinity_ to the largest finite
// float.
PhysicsEngine::PhysicsEngine()
    : staticBody_(new RigidBody(MassProperties(0.0f, 0.0f, {}), RigidBody::kEuler, nullptr, nullptr, nullptr))
{
    staticBodyOfEngine_ = staticBody_;
    plusInfinity_ = std::numeric_limits<float>::max();
}

PhysicsEngine::~PhysicsEngine() = default;

void PhysicsEngine::Register()
{
    Core::ClassRegistrar::Add(kClassName, &Create);
}

// Returns the body's 1-based index, or 0 for null. The newest freed index is reused first: with
// bodies 1 to 3 and body 2 removed, the next add gets 2. Otherwise the body is appended and its
// index is the new size.
std::int32_t PhysicsEngine::AddRigidBody(RigidBody* body)
{
    if (!body)
        return 0;
    body->UpdateMatrices(false);
    if (!freeIndices_.IsEmpty()) {
        const std::int32_t index = freeIndices_.PopNewest();
        rigidBodies_[static_cast<std::size_t>(index - 1)] = body;
        return index;
    }
    rigidBodies_.emplace_back(body);
    return static_cast<std::int32_t>(rigidBodies_.size());
}

// Adds a copy of the body at index, made with the given data pointer; returns 0 when index names
// no body.
std::int32_t PhysicsEngine::CloneRigidBody(std::int32_t index, void* data)
{
    const RigidBody* source = GetRigidBody(index);
    if (!source)
        return 0;
    return AddRigidBody(new RigidBody(*source, data));
}

bool PhysicsEngine::RemoveRigidBody(std::int32_t index)
{
    // The local reference keeps the body alive until return, since clearing its slot may drop the
    // last other reference.
    const Core::SmartPointer<RigidBody> body = GetRigidBody(index);
    if (!body)
        return false;
    rigidBodies_[static_cast<std::size_t>(index - 1)] = nullptr;
    // A joint whose first body is the removed one gets the static body there; failing that, one
    // whose second body is. Either way the joint is initialised again with its new ends, and
    // joints not touching the body are skipped.
    for (const auto& joint : joints_) {
        if (joint->GetBody1() == body.Get())
            joint->SetBody1(staticBody_.Get());
        else if (joint->GetBody2() == body.Get())
            joint->SetBody2(staticBody_.Get());
        else
            continue;
        joint->Initialize();
    }
    // Contacts touching the body are dropped rather than moved to the static body.
    std::erase_if(contacts_, [&body](const auto& contact) {
        return contact->GetBody1() == body.Get() || contact->GetBody2() == body.Get();
    });
    // The slot stays null until AddRigidBody reuses this index.
    freeIndices_.Push(index);
    return true;
}

RigidBody* PhysicsEngine::GetRigidBody(std::int32_t index) const
{
    if (!IsSlot(index, rigidBodies_.size()))
        return nullptr;
    return rigidBodies_[static_cast<std::uint32_t>(index) - 1].Get();
}

// Any index that names no body, including 0 and negatives, maps to the static body.
RigidBody* PhysicsEngine::GetBodyOrStatic(std::int32_t index) const
{
    RigidBody* body = GetRigidBody(index);
    return body ? body : staticBody_.Get();
}

// Returns null when the joint is null, fails its own value check, or has both ends on the static
// body. In the last case its bodies are already set but it is not stored.
Joint* PhysicsEngine::AddJoint(std::int32_t index1, std::int32_t index2, Joint* joint)
{
    if (!joint || !joint->HasValidValues())
        return nullptr;
    RigidBody* body1 = GetBodyOrStatic(index1);
    RigidBody* body2 = GetBodyOrStatic(index2);
    joint->SetBodies(body1, body2);
    if (body1 == staticBody_.Get() && body2 == staticBody_.Get())
        return nullptr;
    // Both bodies' matrices are refreshed before the joint is initialised.
    body1->UpdateMatrices(false);
    body2->UpdateMatrices(false);
    joint->Initialize();
    joints_.emplace_back(joint);
    return joint;
}

void PhysicsEngine::RemoveJoint(Joint* joint)
{
    const auto found = std::find_if(joints_.begin(), joints_.end(),
                                    [joint](const auto& entry) { return entry.Get() == joint; });
    if (found != joints_.end())
        joints_.erase(found);
}

Contact* PhysicsEngine::AddContact(std::int32_t index1, std::int32_t index2, Contact* contact)
{
    if (!contact || !contact->HasValidValues())
        return nullptr;
    RigidBody* body1 = GetBodyOrStatic(index1);
    RigidBody* body2 = GetBodyOrStatic(index2);
    contact->SetBodies(body1, body2);
    if (body1 == staticBody_.Get() && body2 == staticBody_.Get())
        return nullptr;
    // An end on the static body has its reference position zeroed.
    if (body1 == staticBody_.Get())
        contact->SetReferencePosition1({});
    if (body2 == staticBody_.Get())
        contact->SetReferencePosition2({});
    contact->Initialize();
    contacts_.emplace_back(contact);
    return contact;
}

void PhysicsEngine::RemoveContact(Contact* contact)
{
    std::erase_if(contacts_, [contact](const auto& entry) { return entry.Get() == contact; });
}

// Clears every list but keeps the static body, the solver settings and the class-wide values.
void PhysicsEngine::Reset()
{
    rigidBodies_.clear();
    freeIndices_.Clear();
    stepBodies_.clear();
    joints_.clear();
    contacts_.clear();
    retainedContacts_.clear();
    previousContacts_.clear();
    activeConstraints_.clear();
}

bool PhysicsEngine::SetMassProperties(std::int32_t index, const MassProperties& massProperties)
{
    RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    body->SetMassProperties(massProperties);
    return true;
}

bool PhysicsEngine::GetMassProperties(std::int32_t index, MassProperties& massProperties) const
{
    const RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    massProperties = body->GetMassProperties();
    return true;
}

bool PhysicsEngine::SetRigidBodyPosition(std::int32_t index, const Math::Vector2D& position)
{
    RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    body->SetPosition(position);
    return true;
}

bool PhysicsEngine::SetRigidBodyOrientation(std::int32_t index, float degrees)
{
    RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    body->SetOrientation(degrees);
    return true;
}

bool PhysicsEngine::SetRigidBodyVelocity(std::int32_t index, const Math::Vector2D& velocity)
{
    RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    // Velocities are stored scaled: with scale 50, setting (1, 0) stores (50, 0), and reading
    // divides by 50 again. Angular velocity passes through unscaled.
    body->SetVelocity(velocity * scale_);
    return true;
}

bool PhysicsEngine::GetRigidBodyVelocity(std::int32_t index, Math::Vector2D& velocity) const
{
    const RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    velocity = body->GetVelocity() / scale_;
    return true;
}

bool PhysicsEngine::SetRigidBodyAngularVelocity(std::int32_t index, float degreesPerSecond)
{
    RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    body->SetAngularVelocity(degreesPerSecond);
    return true;
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(std::int32_t index, float& degreesPerSecond) const
{
    const RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    degreesPerSecond = body->GetAngularVelocity();
    return true;
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(std::int32_t index, Math::Vector2D& centerOfMass) const
{
    const RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    centerOfMass = body->GetCenterOfMass();
    return true;
}

bool PhysicsEngine::AddRigidBodyForce(std::int32_t index, Force* force, std::int32_t& forceIndex)
{
    RigidBody* body = GetRigidBody(index);
    if (!body)
        return false;
    // forceIndex is written only when the body exists.
    forceIndex = body->AddForce(force);
    return true;
}

bool PhysicsEngine::RemoveRigidBodyForce(std::int32_t index, std::int32_t forceIndex)
{
    RigidBody* body = GetRigidBody(index);
    return body && body->RemoveForce(forceIndex);
}

bool PhysicsEngine::RemoveAllRigidBodyForces(std::int32_t index)
{
    RigidBody* body = GetRigidBody(index);
    return body && body->RemoveAllForces();
}

void PhysicsEngine::SetAccuracy(std::uint32_t iterations)
{
    // Clamped into [10, 100000], so a request for 5 becomes 10.
    solver_.SetIterations(std::clamp(iterations, kMinimumIterations, kMaximumIterations));
}

bool PhysicsEngine::IsValidScale(float scale)
{
    // Zero and non-finite scales are refused, because stored velocities are divided by the scale.
    return scale != 0.0f && IsFinite(scale);
}

bool PhysicsEngine::IsValidMaximumSimulationStep(float step)
{
    // The inverse must be finite too, which rules out denormal steps whose reciprocal overflows.
    return step > 0.0f && AreFinite(step, 1.0f / step);
}

void PhysicsEngine::SetScale(float scale)
{
    // An invalid value is ignored and the previous scale kept.
    if (IsValidScale(scale))
        scale_ = scale;
}

void PhysicsEngine::SetMaximumSimulationStep(float step)
{
    if (IsValidMaximumSimulationStep(step))
        maximumSimulationStep_ = step;
}

void PhysicsEngine::SetStepLength(float seconds)
{
    // A NaN, negative or denormal frame time (one without a finite inverse)
    // steps nothing, as a time of 0 does.
    if (!(seconds > 0.0f) || !IsFinite(1.0f / seconds))
        seconds = 0.0f;
    simulationStep_ = seconds;
    // The step is capped at the maximum. A 0.05 s frame with the default maximum of 0.02 steps
    // 0.02 s with inverse 50, and the rest of the frame is dropped.
    if (maximumSimulationStep_ < simulationStep_)
        simulationStep_ = maximumSimulationStep_;
    // The inverse uses the capped step and stays 0 for a zero step rather than dividing by zero.
    simulationInverseStep_ = seconds == 0.0f ? 0.0f : 1.0f / simulationStep_;
}

void PhysicsEngine::BuildActiveConstraints(bool postCollision)
{
    activeConstraints_.clear();
    // A normal update lists every active joint and then every active contact.
    if (!postCollision) {
        for (const auto& joint : joints_) {
            if (joint->IsActive())
                activeConstraints_.emplace_back(joint.Get());
        }
        for (const auto& contact : contacts_) {
            if (contact->IsActive())
                activeConstraints_.emplace_back(contact.Get());
        }
        return;
    }

    // One stamp marks the bodies in contact and the listed constraints; the
    // bodies need no list of their own, only the mark.
    const std::uint64_t stamp = ListStamp::Next();
    for (const auto& contact : contacts_) {
        if (!contact->IsActive())
            continue;
        contact->GetBody1()->GetListStamp().List(stamp);
        contact->GetBody2()->GetListStamp().List(stamp);
        contact->GetListStamp().List(stamp);
        activeConstraints_.emplace_back(contact.Get());
    }
    // Joints reached from a body in contact, through chains of joints: each
    // body a joint brings in starts the pass again.
    bool bodyAdded = true;
    while (bodyAdded) {
        bodyAdded = false;
        for (const auto& joint : joints_) {
            if (!joint->IsActive())
                continue;
            RigidBody* body1 = joint->GetBody1();
            RigidBody* body2 = joint->GetBody2();
            const bool listed1 = body1->GetListStamp().IsListed(stamp);
            const bool listed2 = body2->GetListStamp().IsListed(stamp);
            if (!listed1 && !listed2)
                continue;
            AppendOnce(activeConstraints_, joint.Get(), stamp);
            // When only one end is listed, the other end joins and the pass restarts from the
            // first joint so that earlier joints see it. For a contact on A with joints A-B and
            // B-C, the first pass adds A-B and B, the second adds B-C and C, and the third adds
            // nothing.
            if (listed1 != listed2) {
                (listed1 ? body2 : body1)->GetListStamp().List(stamp);
                bodyAdded = true;
                break;
            }
        }
    }
}

void PhysicsEngine::CollectStepBodies()
{
    // A fresh stamp, so that marks left by BuildActiveConstraints do not count. Each body of an
    // active constraint is kept once, in first-seen order.
    const std::uint64_t stamp = ListStamp::Next();
    stepBodies_.clear();
    for (const auto& constraint : activeConstraints_) {
        AppendOnce(stepBodies_, constraint->GetBody1(), stamp);
        AppendOnce(stepBodies_, constraint->GetBody2(), stamp);
    }
}

void PhysicsEngine::SolveActiveConstraints(bool postCollision)
{
    CollectStepBodies();
    // CountRows fixes each constraint's rows for this step. Their sum and the step body count size
    // the solver.
    std::uint32_t rowCount = 0;
    for (const auto& constraint : activeConstraints_) {
        constraint->CountRows();
        rowCount += static_cast<std::uint32_t>(constraint->GetStepRowCount());
    }
    solver_.Prepare(rowCount, static_cast<std::uint32_t>(stepBodies_.size()));

    // Forces on every slotted body are recomputed over the step before a normal solve and cleared
    // before the post-collision one.
    for (const auto& body : rigidBodies_) {
        if (!body)
            continue;
        if (postCollision)
            body->ClearForces();
        else
            body->ComputeForces(simulationStep_);
    }

    // row is the constraint's first global row; each constraint's rows are consecutive.
    std::uint32_t row = 0;
    for (const auto& constraint : activeConstraints_) {
        const std::int32_t rows = constraint->GetStepRowCount();
        if (rows > 0) {
            // One pass over the constraints: each is read while it is at hand.
            for (std::int32_t i = 0; i < rows; ++i) {
                RowRecord& record = solver_.GetRowRecord(row + static_cast<std::uint32_t>(i));
                record.body1 = constraint->GetBody1();
                record.body2 = constraint->GetBody2();
            }
            // The constraint writes its rows through views that start at its first row.
            constraint->SetRowViews(solver_.GetRowViews(row));
            constraint->BuildRows();
            // Dependent rows are written within the constraint; the solver
            // needs them among all rows.
            for (std::int32_t i = 0; i < rows; ++i) {
                RowRecord& record = solver_.GetRowRecord(row + static_cast<std::uint32_t>(i));
                const std::int32_t dependent = record.dependentRow;
                // A constraint starting at row 7 with 3 rows maps dependent 1 to row 8. A value of
                // 3 or -2 becomes -1, meaning no dependent row.
                record.dependentRow = dependent >= 0 && dependent < rows
                                          ? static_cast<std::int32_t>(row) + dependent
                                          : -1;
            }
        }
        row += static_cast<std::uint32_t>(rows);
    }

    // Each step body gets the solver vector at its position in stepBodies_, the order Prepare was
    // sized for.
    for (std::size_t h = 0; h < stepBodies_.size(); ++h)
        stepBodies_[h]->SetSolverVector(solver_.GetBodyVector(static_cast<std::uint32_t>(h)));
    solver_.Solve();
}

void PhysicsEngine::Update(float seconds)
{
    // The step length is set before the forces are computed over it. Each body integrates before
    // its solver vector is cleared.
    SetStepLength(seconds);
    BuildActiveConstraints(false);
    SolveActiveConstraints(false);
    activeConstraints_.clear();
    for (const auto& body : rigidBodies_) {
        if (!body)
            continue;
        body->Integrate(simulationStep_);
        body->SetSolverVector(nullptr);
    }
    // Bodies of the solve outside the slots (the static body) drop their
    // vectors too, so none keeps a pointer into the solver's arrays.
    for (const auto& body : stepBodies_)
        body->SetSolverVector(nullptr);
    stepBodies_.clear();
}

void PhysicsEngine::MergeContacts()
{
    retainedContacts_.clear();
    // One taken flag per previous contact, shared by both passes, so the second pass skips
    // contacts the first pass kept.
    previousTaken_.assign(previousContacts_.size(), 0);
    // The limit is mostly reached within the first few hundred new contacts,
    // so the index first holds only the previous contacts of their bodies:
    // sorting all of them would cost more than the whole merge. The rest join
    // only when the limit is not reached there; the contacts of the first
    // part had all of theirs either way, so the result is the same.
    const std::size_t early = std::min<std::size_t>(contacts_.size(), maxRetainedContacts_);
    // The early contacts' bodies get a fresh stamp, and only previous contacts touching a stamped
    // body are indexed.
    const std::uint64_t stamp = ListStamp::Next();
    for (std::size_t i = 0; i < early; ++i) {
        contacts_[i]->GetBody1()->GetListStamp().List(stamp);
        contacts_[i]->GetBody2()->GetListStamp().List(stamp);
    }
    IndexPreviousContacts(stamp);
    const std::uint32_t total = RetainPreviousContacts(0, early, 0);
    if (total < maxRetainedContacts_ && early < contacts_.size()) {
        // Stamp 0 indexes every previous contact.
        IndexPreviousContacts(0);
        RetainPreviousContacts(early, contacts_.size(), total);
    }
}

void PhysicsEngine::IndexPreviousContacts(std::uint64_t stamp)
{
    // Only contacts the last frame found are candidates: a body resting in
    // contact finds its contact anew every frame, and keeping the kept ones
    // again would pile up copies of one contact from up to
    // maxRetainedPerContact frames back, with the points and normals of
    // places the body has left.
    previousByBody1_.clear();
    previousByBody2_.clear();
    // Stamp 0 means no filter.
    const auto indexed = [stamp](const RigidBody* body) { return stamp == 0 || body->GetListStamp().IsListed(stamp); };
    for (std::size_t i = 0; i < previousContacts_.size(); ++i) {
        const Contact& previous = *previousContacts_[i];
        if (previous.IsRetained())
            continue;
        const auto position = static_cast<std::uint32_t>(i);
        // Each contact goes into one index under its first body and into the other under its
        // second, each only if that body is marked.
        if (indexed(previous.GetBody1()))
            previousByBody1_.emplace_back(previous.GetBody1(), position);
        if (indexed(previous.GetBody2()))
            previousByBody2_.emplace_back(previous.GetBody2(), position);
    }
    // Sorted by body, then by position, so each body's entries form one run in list order.
    for (ContactIndex* index : {&previousByBody1_, &previousByBody2_}) {
        std::sort(index->begin(), index->end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? std::less<const RigidBody*>()(a.first, b.first) : a.second < b.second;
        });
    }
}

std::uint32_t PhysicsEngine::RetainPreviousContacts(std::size_t first, std::size_t last, std::uint32_t total)
{
    // The previous contacts by their first and by their second body, each
    // body's in list order, so a new contact meets only its own predecessors.
    for (std::size_t a = first; a < last; ++a) {
        // Stops at the total limit; the total carries across both passes through the return value.
        if (total >= maxRetainedContacts_)
            break;
        const Contact& added = *contacts_[a];
        auto [first1, last1] = PreviousContactsOf(previousByBody1_, added.GetBody1());
        auto [first2, last2] = PreviousContactsOf(previousByBody2_, added.GetBody2());
        // The two runs merged in list order: what a walk of the whole list
        // would meet, each contact once.
        std::uint32_t retainedForThis = 0;
        // For each new contact, at most maxRetainedPerContact_ previous contacts are kept.
        while ((first1 != last1 || first2 != last2) && retainedForThis < maxRetainedPerContact_) {
            std::uint32_t position = 0;
            // Takes the smaller position. A previous contact found in both runs advances both, so
            // it is met only once: runs {2, 5} and {5, 7} yield 2, 5, 7.
            if (first2 == last2 || (first1 != last1 && first1->second <= first2->second)) {
                position = first1->second;
                if (first2 != last2 && first2->second == position)
                    ++first2;
                ++first1;
            } else {
                position = (first2++)->second;
            }
            // A previous contact kept for an earlier new contact is skipped without counting.
            if (previousTaken_[position])
                continue;
            previousTaken_[position] = 1;
            Contact* previous = previousContacts_[position].Get();
            // Marked so the next merge does not index it again, then initialised for this frame.
            previous->SetRetained();
            previous->Initialize();
            retainedContacts_.emplace_back(previous);
            ++retainedForThis;
            ++total;
        }
    }
    return total;
}

std::pair<PhysicsEngine::ContactIndex::const_iterator, PhysicsEngine::ContactIndex::const_iterator>
PhysicsEngine::PreviousContactsOf(const ContactIndex& index, const RigidBody* body) const
{
    // The static body is shared by contacts that have nothing else in common.
    if (body == staticBody_.Get())
        return {index.end(), index.end()};
    const auto less = std::less<const RigidBody*>();
    // The equal range of the body's entries; a body with no entries gives an empty range.
    const auto first = std::lower_bound(index.begin(), index.end(), body,
                                        [less](const auto& entry, const RigidBody* b) { return less(entry.first, b); });
    const auto last = std::upper_bound(first, index.end(), body,
                                       [less](const RigidBody* b, const auto& entry) { return less(b, entry.first); });
    return {first, last};
}

void PhysicsEngine::PostCollisionUpdate(float seconds)
{
    SetStepLength(seconds);
    // The solver stays in mode 1 for this whole pass and is set back to 0 at the end.
    solver_.SetMode(1);
    // previousContacts_ is empty here; swapping keeps both lists' storage.
    previousContacts_.swap(contacts_);
    // The callback runs after the swap, so contacts it adds land in contacts_ while last frame's
    // contacts wait in previousContacts_. With no callback contacts_ stays empty, and nothing is
    // kept.
    if (contactListUpdate_)
        contactListUpdate_(this, contactListUpdateData_);

    MergeContacts();
    // Kept contacts are appended after the new ones. previousContacts_ is then emptied, and the
    // kept contacts survive through their references in contacts_.
    contacts_.insert(contacts_.end(), retainedContacts_.begin(), retainedContacts_.end());
    ReleaseByAddress(previousContacts_);

    BuildActiveConstraints(true);
    SolveActiveConstraints(true);
    activeConstraints_.clear();

    // The solver vectors are accelerations; over the step squared they give
    // the position change that removes the error.
    const float correction = simulationStep_ * simulationStep_;
    for (const auto& body : stepBodies_) {
        // Only bodies still holding a solver vector are corrected.
        if (body->GetSolverVector())
            body->CorrectPose(correction);
    }
    for (const auto& contact : contacts_) {
        // Poses have moved, so each contact is initialised again and its penetration measured
        // anew.
        contact->Initialize();
        contact->SetPenetration(contact->MeasurePenetration());
    }
    solver_.SetMode(0);
}

void PhysicsEngine::Write(Core::File& file)
{
    // Field order, which Read follows: marker, static body, free indices, slot list, step body
    // list, joints, solver, the two retain limits, six class-wide floats, contacts with retained
    // flags, warm-start values.
    file.WriteUInt32(kEngineStreamMarker);
    file.WriteObject(staticBody_.Get());
    freeIndices_.Write(file);
    // Empty slots are written as null references; Read accepts nulls only in the slot list.
    for (const auto* list : {&rigidBodies_, &stepBodies_}) {
        file.WriteUInt32(static_cast<std::uint32_t>(list->size()));
        for (const auto& body : *list)
            file.WriteObject(body.Get());
    }
    file.WriteUInt32(static_cast<std::uint32_t>(joints_.size()));
    for (const auto& joint : joints_)
        file.WriteObject(joint.Get());
    solver_.Write(file);
    file.WriteUInt32(maxRetainedContacts_);
    file.WriteUInt32(maxRetainedPerContact_);
    for (float value : {plusInfinity_, simulationStep_, simulationInverseStep_, maximumSimulationStep_, scale_, epsilon_})
        file.WriteFloat(value);
    // What the next Update starts from: the last PostCollisionUpdate's
    // contacts, each with whether the merge may keep it again, and the values
    // a warm-started solve begins with.
    file.WriteUInt32(static_cast<std::uint32_t>(contacts_.size()));
    for (const auto& contact : contacts_) {
        file.WriteObject(contact.Get());
        file.WriteBool(contact->IsRetained());
    }
    solver_.WriteWarmStartValues(file);
}

namespace {

// Reads a u32 count and that many references of class T; null references are
// refused unless allowed. False (the file failed) on any fault.
template <typename T>
bool ReadReferences(Core::File& file, std::vector<Core::SmartPointer<T>>& list, bool allowNull)
{
    std::uint32_t count = 0;
    // Every reference takes at least its flag byte.
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 1))
        return false;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        T* object = file.ReadObjectAs<T>();
        if (file.HasFailed())
            return false;
        // A null reference fails the file unless allowNull is set.
        if (!object && !allowNull) {
            file.MarkFailed();
            return false;
        }
        list.emplace_back(object);
    }
    return true;
}

// A u32 count, then each contact's reference (none may be null) and its
// retained flag.
bool ReadContacts(Core::File& file, std::vector<Core::SmartPointer<Contact>>& contacts)
{
    std::uint32_t count = 0;
    // The count is checked at two bytes per contact: a reference and a flag.
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 2))
        return false;
    contacts.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Contact* contact = file.ReadObjectAs<Contact>();
        bool retained = false;
        if (!contact)
            file.MarkFailed();
        if (!file.ReadBool(retained))
            return false;
        if (retained)
            contact->SetRetained();
        contacts.emplace_back(contact);
    }
    return true;
}

bool AreValidClassWideValues(const PhysicsEngine::ClassWideValues& v)
{
    // Rejects non-finite floats, an invalid scale or maximum step, a negative epsilon and a
    // non-positive plusInfinity.
    return AreFinite(v.plusInfinity, v.simulationStep, v.simulationInverseStep, v.epsilon)
           && PhysicsEngine::IsValidScale(v.scale)
           && PhysicsEngine::IsValidMaximumSimulationStep(v.maximumSimulationStep) && v.epsilon >= 0.0f
           && v.plusInfinity > 0.0f;
}

} // namespace

// Reads everything into locals and applies them only once the whole stream has passed. fail puts
// back the class-wide values taken on entry and marks the file.
void PhysicsEngine::Read(Core::File& file)
{
    const ClassWideValues before = GetClassWideValues();
    const auto fail = [&file, &before] {
        SetClassWideValues(before);
        file.MarkFailed();
    };

    std::uint32_t marker = 0;
    // The marker is read but not compared.
    file.ReadUInt32(marker);
    Core::SmartPointer<RigidBody> staticBody = file.ReadObjectAs<RigidBody>();
    FreeIndexQueue freeIndices;
    std::vector<Core::SmartPointer<RigidBody>> rigidBodies;
    std::vector<Core::SmartPointer<RigidBody>> stepBodies;
    std::vector<Core::SmartPointer<Joint>> joints;
    // The first failing read stops the chain. A static body is required, and step bodies and
    // joints must not be null. Slot entries may be null but are checked against the free index
    // queue.
    if (file.HasFailed() || !staticBody || !freeIndices.Read(file) || !ReadReferences(file, rigidBodies, true)
        || !freeIndices.NamesEmptySlots(rigidBodies, 1) || !ReadReferences(file, stepBodies, false)
        || !ReadReferences(file, joints, false)) {
        fail();
        return;
    }
    // Read into a scratch solver first: the engine's own stays as it was on failure.
    ConstraintSolver settings;
    settings.Read(file);
    std::uint32_t maxRetainedContacts = 0;
    std::uint32_t maxRetainedPerContact = 0;
    // Starts from the current values, so fullTurn and solverMode, which are not in the stream,
    // keep theirs.
    ClassWideValues values = GetClassWideValues();
    file.ReadUInt32(maxRetainedContacts);
    file.ReadUInt32(maxRetainedPerContact);
    for (float* value : {&values.plusInfinity, &values.simulationStep, &values.simulationInverseStep,
                         &values.maximumSimulationStep, &values.scale, &values.epsilon})
        file.ReadFloat(*value);
    std::vector<Core::SmartPointer<Contact>> contacts;
    std::vector<float> warmStartValues;
    if (file.HasFailed() || !AreValidClassWideValues(values) || !ReadContacts(file, contacts)
        || !ConstraintSolver::ReadWarmStartValues(file, warmStartValues)) {
        fail();
        return;
    }

    staticBody_ = staticBody;
    // The static body read from the stream also becomes the class-wide one.
    values.staticBody = staticBody;
    SetClassWideValues(values);
    freeIndices_ = std::move(freeIndices);
    rigidBodies_ = std::move(rigidBodies);
    stepBodies_.insert(stepBodies_.end(), stepBodies.begin(), stepBodies.end());
    joints_.insert(joints_.end(), joints.begin(), joints.end());
    contacts_.insert(contacts_.end(), contacts.begin(), contacts.end());
    solver_.SetWarmStartValues(std::move(warmStartValues));
    // Only iterations, warm start and relaxation are taken from the scratch solver.
    solver_.SetIterations(settings.GetIterations());
    solver_.SetWarmStart(settings.GetWarmStart());
    solver_.SetRelaxation(settings.GetRelaxation());
    maxRetainedContacts_ = maxRetainedContacts;
    maxRetainedPerContact_ = maxRetainedPerContact;
}

} // namespace Physics2D
