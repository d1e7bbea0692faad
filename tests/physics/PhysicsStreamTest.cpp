/*
 * Checks how physics objects are written to and read from a stream. Round trips of a fully used
 * engine and of a contact must write back byte for byte, and forces written before any update must
 * act the same after reading. The rest builds streams by hand: Crafted objects write any bytes
 * under any class name, and the image structs describe a sound engine, body or joint record field
 * by field. Workshop turns the images into objects and keeps them alive while the engine is
 * written. Each damaged image, and each proper prefix of a real stream, must fail to read and
 * leave the class-wide values as they were.
 */
#include "PhysicsTest.h"

#include "physics/ConstantForce.h"
#include "physics/Contact.h"
#include "physics/DragForce.h"
#include "physics/GravityForce.h"
#include "physics/JointAngularMotor.h"
#include "physics/JointFixed.h"
#include "physics/JointHinge.h"
#include "physics/JointNail.h"
#include "physics/JointSlider.h"
#include "physics/JointSpring.h"
#include "physics/ODESolverEuler.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

using Math::Vector2D;
using Physics2D::MassProperties;
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;
using PhysicsTesting::Bytes;

using EnginePointer = Core::SmartPointer<PhysicsEngine>;
using ObjectPointer = Core::SmartPointer<Core::Object>;

// Every body has mass 2, inertia 30 and centre of mass (1, 0.5). Velocity (y, -x) and angular
// velocity x come from the position, so bodies at different places carry different state into the
// stream.
RigidBody* NewBody(std::int32_t kind, const Vector2D& position)
{
    auto* body = new RigidBody(MassProperties(2.0f, 30.0f, {1.0f, 0.5f}), kind, nullptr, nullptr, nullptr);
    body->SetPosition(position);
    body->SetVelocity({position.y, -position.x});
    body->SetAngularVelocity(position.x);
    return body;
}

// An engine with every integrator kind, force kind and joint kind, emptied
// body and force slots, and a few frames run so that every field is in use.
EnginePointer BuildEngine()
{
    EnginePointer engine(new PhysicsEngine());
    engine->SetAccuracy(40);
    engine->GetSolver().SetWarmStart(true);
    engine->GetSolver().SetRelaxation(0.9f);
    PhysicsEngine::SetScale(50.0f);
    // Seven bodies, with each integrator kind at least once; x is 60 times the kind, so kinds 0 to
    // 3 sit at x 0, 60, 120 and 180, and the repeats share those places.
    for (std::int32_t kind : {0, 1, 2, 3, 0, 1, 2}) {
        const float x = 60.0f * static_cast<float>(kind);
        engine->AddRigidBody(NewBody(kind, {x, 10.0f + x}));
    }
    RigidBody* first = engine->GetRigidBody(1);
    first->AddForce(new Physics2D::GravityForce());
    first->AddForce(new Physics2D::DragForce(0.1f, 0.2f));
    first->AddForce(new Physics2D::ConstantForce({1.0f, 2.0f}, {3.0f, 4.0f}, 9.0f,
                                                 Physics2D::ConstantForce::kAtPoint));
    // Removing the drag force leaves a free force slot between the gravity and the constant force,
    // so free force indices are streamed too.
    first->RemoveForce(1);
    engine->GetRigidBody(2)->AddForce(new Physics2D::GravityForce({1.0f, -1.0f}, 3.0f));

    // One joint of each kind is added in this order: nail, hinge, spring, slider, fixed, angular
    // motor. The hinge and the angular motor are against the static body, index 0.
    engine->AddJoint(1, 2, new Physics2D::JointNail({30.0f, 40.0f}, 0.3f));
    engine->AddJoint(0, 3, new Physics2D::JointHinge({120.0f, 130.0f}, 0.3f));
    auto* spring = new Physics2D::JointSpring({60.0f, 80.0f}, 0.3f);
    spring->SetStiffness(100.0f);
    spring->SetDamping(10.0f);
    engine->AddJoint(2, 3, spring);
    engine->AddJoint(1, 3, new Physics2D::JointSlider({0.0f, 1.0f}, 0.4f));
    engine->AddJoint(2, 5, new Physics2D::JointFixed(0.5f));
    engine->AddJoint(5, 0, new Physics2D::JointAngularMotor(1.0f, 2.0f));
    // Each post-collision update adds a contact of body 1 against the static body, so the contact
    // list and the step bodies are filled.
    engine->SetContactListUpdate([](PhysicsEngine* e, void*) {
        e->AddContact(1, 0, new Physics2D::Contact({0.0f, 5.0f}, {0.0f, 1.0f}, {}, {}, 0.5f, 0.3f, 0.5f, false));
    });
    for (int frame = 0; frame < 3; ++frame) {
        engine->Update(1.0f / 60.0f);
        engine->PostCollisionUpdate(1.0f / 60.0f);
    }
    // Freed in the order 6, 4, 7, so 7 is on top of the streamed free list.
    engine->RemoveRigidBody(6);
    engine->RemoveRigidBody(4);
    engine->RemoveRigidBody(7);
    return engine;
}

// Reads one object reference from bytes; null when the read failed.
ObjectPointer ReadBytes(const Bytes& bytes, bool* failed = nullptr)
{
    // The failed flag is read after ReadObject, whose result is null when the read failed.
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    ObjectPointer object = file.ReadObject();
    if (failed)
        *failed = file.HasFailed();
    return object;
}

class PhysicsStreamTest : public PhysicsTesting::PhysicsTest
{
};

TEST_F(PhysicsStreamTest, EngineRoundTripIsByteIdentical)
{
    const EnginePointer engine = BuildEngine();
    // The read copy, written again, must give the same bytes, so every streamed field is read back
    // in full.
    const Bytes written = PhysicsTesting::WriteObjectBytes(engine.Get());
    bool failed = true;
    const ObjectPointer read = ReadBytes(written, &failed);
    ASSERT_FALSE(failed);
    auto* copy = dynamic_cast<PhysicsEngine*>(read.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PhysicsTesting::WriteObjectBytes(copy), written);

    // The static body is the read engine's, and joints on it still see it.
    RigidBody* staticBody = PhysicsEngine::GetStaticBody();
    EXPECT_NE(staticBody, nullptr);
    // Joint 1 is the hinge (0, 3) and joint 5 the angular motor (5, 0); their static side must be
    // the current static body, which the read engine installed.
    EXPECT_EQ(copy->GetJoints()[1]->GetBody1(), staticBody);
    EXPECT_EQ(copy->GetJoints()[5]->GetBody2(), staticBody);
    EXPECT_EQ(copy->GetAccuracy(), 40u);
    EXPECT_TRUE(copy->GetSolver().GetWarmStart());
    EXPECT_EQ(copy->GetSolver().GetRelaxation(), 0.9f);

    // Freed slots come back in the same order: 7, 4, 6.
    for (std::int32_t expected : {7, 4, 6, 8}) {
        EXPECT_EQ(copy->AddRigidBody(NewBody(0, {})), expected);
        EXPECT_EQ(engine->AddRigidBody(NewBody(0, {})), expected);
    }
    // Both go on alike (the read one first, as its static body is current).
    copy->Update(1.0f / 60.0f);
    // Only the bodies both engines carried over are compared; 4, 6 and 7 are the bodies just
    // added.
    for (std::int32_t index : {1, 2, 3, 5})
        EXPECT_EQ(copy->GetRigidBody(index)->GetForces().GetSlots().size(),
                  engine->GetRigidBody(index)->GetForces().GetSlots().size());
}

TEST_F(PhysicsStreamTest, ContactRoundTripIsByteIdentical)
{
    const EnginePointer engine = BuildEngine();
    ASSERT_FALSE(engine->GetContacts().empty());
    // The first contact is body 1's contact with the static body from the last frame.
    Physics2D::Contact* contact = engine->GetContacts()[0].Get();
    const Bytes written = PhysicsTesting::WriteObjectBytes(contact);
    const ObjectPointer read = ReadBytes(written);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(PhysicsTesting::WriteObjectBytes(read.Get()), written);
}

TEST_F(PhysicsStreamTest, ForcesReadBeforeTheFirstUpdateActOnTheirBody)
{
    // Written before any update: no force has an evaluation yet.
    const EnginePointer engine(new PhysicsEngine());
    RigidBody* body = NewBody(0, {10.0f, 20.0f});
    engine->AddRigidBody(body);
    body->AddForce(new Physics2D::GravityForce());
    body->AddForce(new Physics2D::DragForce(0.3f, 0.2f));
    const ObjectPointer read = ReadBytes(PhysicsTesting::WriteObjectBytes(engine.Get()));
    auto* copy = dynamic_cast<PhysicsEngine*>(read.Get());
    ASSERT_NE(copy, nullptr);

    // Each trace steps only its own engine ten times, and every position must match exactly, not
    // just nearly.
    const auto trace = [](PhysicsEngine& stepped) {
        std::vector<Vector2D> positions;
        for (int frame = 0; frame < 10; ++frame) {
            stepped.Update(1.0f / 60.0f);
            positions.push_back(stepped.GetRigidBody(1)->GetPosition());
        }
        return positions;
    };
    const std::vector<Vector2D> original = trace(*engine);
    const std::vector<Vector2D> restored = trace(*copy);
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(restored[i].x, original[i].x) << i;
        EXPECT_EQ(restored[i].y, original[i].y) << i;
    }
    // Shows that gravity acted, so the matching traces are not just two bodies at rest.
    EXPECT_NE(original.back().y, original.front().y);
}

// Writes whatever its function writes, under any class name, so a test can
// put damaged object data where a stream expects an engine, body or joint.
class Crafted : public Core::Object
{
public:
    // The class name pointer is stored as given, so it must outlive the object; string literals
    // are used throughout.
    Crafted(const char* className, std::function<void(Core::File&)> write)
        : className_(className)
        , write_(std::move(write))
    {
    }
    const char* GetClassName() const override { return className_; }
    // Write only calls the stored function, so what the stream holds for this object is exactly
    // what the case wrote.
    void Write(Core::File& file) override { write_(file); }

private:
    const char* className_;
    std::function<void(Core::File&)> write_;
};

// A uint32 count, then each object reference in turn, with nulls written as they are.
void WriteReferences(Core::File& file, const std::vector<Core::Object*>& objects)
{
    file.WriteUInt32(static_cast<std::uint32_t>(objects.size()));
    for (Core::Object* object : objects)
        file.WriteObject(object);
}

// A uint32 count, then each index as a uint32.
void WriteIndices(Core::File& file, const std::vector<std::uint32_t>& indices)
{
    file.WriteUInt32(static_cast<std::uint32_t>(indices.size()));
    for (std::uint32_t index : indices)
        file.WriteUInt32(index);
}

// The defaults describe a sound Euler body with no forces; each damage case changes one field.
struct BodyImage
{
    std::vector<std::uint32_t> forceFreeIndices = {};
    std::vector<Core::Object*> forces = {};
    float fullTurn = 6.2831855f;
    // Kind 0 needs both integrators, while kind 3 reads without any, as the end of the damage test
    // shows.
    std::uint32_t kind = 0;
    // Euler integrators written, the velocity one first.
    int integrators = 2;
    // Three floats is sound; two fail the read.
    std::uint32_t velocityIntegratorLength = 3;
    // Written in place of new integrators when set.
    std::optional<std::array<Core::Object*, 2>> integratorObjects = {};
    float inverseMass = 1.0f;
    float positionX = 0.0f;
};

// An angular motor unless told otherwise.
struct JointImage
{
    // With one fixed row, type 6 and the two floats, the defaults match the angular motor entry in
    // the kinds table below.
    std::uint32_t fixedRowCount = 1;
    std::uint8_t solverMode = 0;
    Core::Object* body1 = nullptr;
    Core::Object* body2 = nullptr;
    const char* className = "Physics2D::JointAngularMotor";
    std::uint32_t type = 6;
    float errorReduction = 0.0f;
    // The kind's own part: its floats, then its bytes.
    std::vector<float> values = {1.0f, 2.0f};
    std::vector<std::uint8_t> tail = {};
};

struct EngineImage
{
    Core::Object* staticBody = nullptr;
    std::vector<std::uint32_t> freeIndices;
    std::vector<Core::Object*> bodies;
    // Written in place of the number of bodies when set.
    std::optional<std::uint32_t> bodyCount;
    std::vector<Core::Object*> stepBodies;
    std::vector<Core::Object*> joints;
    std::uint32_t iterations = 75;
    float relaxation = 1.0f;
    // Read as plus infinity, step, inverse step, maximum step, scale and epsilon, in the order the
    // damage cases name them; a sound image reads back scale 50.
    std::vector<float> values{std::numeric_limits<float>::max(), 0.02f, 50.0f, 0.02f, 50.0f, 1e-10f};
    // Each written with its retained flag clear.
    std::vector<Core::Object*> contacts;
    std::vector<float> warmStartValues;
};

// Keeps the crafted objects of one case alive while it is written.
class Workshop
{
public:
    // Integrators are made before the body's writer, which captures them by pointer while the
    // Workshop keeps them alive.
    Core::Object* Body(const BodyImage& image = {})
    {
        const auto integrators = image.integratorObjects.value_or(std::array<Core::Object*, 2>{
            image.integrators > 0 ? Integrator(image.velocityIntegratorLength) : nullptr,
            image.integrators > 1 ? Integrator(3) : nullptr});
        return Make("Physics2D::RigidBody", [image, integrators](Core::File& file) {
            // Six floats open the record, the second being the inverse mass, which must be finite.
            for (float value : {1.0f, image.inverseMass, 1.0f, 1.0f, 1.0f, 1.0f})
                file.WriteFloat(value);
            WriteIndices(file, image.forceFreeIndices);
            WriteReferences(file, image.forces);
            // Force, torque, velocities; the pose.
            for (int i = 0; i < 2 + 1 + 2 + 1; ++i)
                file.WriteFloat(0.0f);
            file.WriteFloat(image.positionX);
            // The rest of the pose, three matrices and the world centre.
            for (int i = 0; i < 1 + 1 + 27 + 2; ++i)
                file.WriteFloat(0.0f);
            file.WriteFloat(image.fullTurn);
            file.WriteUInt32(image.kind);
            file.WriteObject(integrators[0]);
            file.WriteObject(integrators[1]);
        });
    }
    // Writes two float arrays of the given length and one more float.
    Core::Object* Integrator(std::uint32_t length)
    {
        return Make("Physics2D::ODESolverEuler", [length](Core::File& file) {
            const std::vector<float> values(length, 0.0f);
            Physics2D::WriteFloatArray(file, values);
            Physics2D::WriteFloatArray(file, values);
            file.WriteFloat(0.0f);
        });
    }
    // Writes the type, the fixed row count twice, a true flag, the error reduction, the solver
    // mode byte and a false flag. It then writes the two body references, the kind's floats and
    // its bytes.
    Core::Object* Joint(const JointImage& image)
    {
        return Make(image.className, [image](Core::File& file) {
            file.WriteUInt32(image.type);
            // A count that does not match the kind, such as 3 for an angular motor, fails the
            // read.
            file.WriteUInt32(image.fixedRowCount);
            file.WriteUInt32(image.fixedRowCount);
            file.WriteBool(true);
            file.WriteFloat(image.errorReduction);
            file.WriteByte(image.solverMode);
            file.WriteBool(false);
            file.WriteObject(image.body1);
            file.WriteObject(image.body2);
            for (float value : image.values)
                file.WriteFloat(value);
            for (std::uint8_t byte : image.tail)
                file.WriteByte(byte);
        });
    }
    Core::Object* Engine(const EngineImage& image)
    {
        return Make("Physics2D::PhysicsEngine", [image](Core::File& file) {
            file.WriteUInt32(245);
            file.WriteObject(image.staticBody);
            WriteIndices(file, image.freeIndices);
            // bodyCount lets a case claim more bodies than the stream holds.
            file.WriteUInt32(image.bodyCount.value_or(static_cast<std::uint32_t>(image.bodies.size())));
            for (Core::Object* body : image.bodies)
                file.WriteObject(body);
            WriteReferences(file, image.stepBodies);
            WriteReferences(file, image.joints);
            file.WriteUInt32(image.iterations);
            file.WriteBool(false);
            file.WriteFloat(image.relaxation);
            file.WriteUInt32(500);
            file.WriteUInt32(25);
            for (float value : image.values)
                file.WriteFloat(value);
            file.WriteUInt32(static_cast<std::uint32_t>(image.contacts.size()));
            // Each contact is followed by a false flag.
            for (Core::Object* contact : image.contacts) {
                file.WriteObject(contact);
                file.WriteBool(false);
            }
            file.WriteUInt32(static_cast<std::uint32_t>(image.warmStartValues.size()));
            for (float value : image.warmStartValues)
                file.WriteFloat(value);
        });
    }
    // kept_ holds a reference to each object, so everything built or kept here lives until the
    // Workshop is destroyed; each case uses a fresh Workshop.
    Core::Object* Keep(Core::Object* object)
    {
        kept_.emplace_back(object);
        return object;
    }

private:
    Core::Object* Make(const char* className, std::function<void(Core::File&)> write)
    {
        return Keep(new Crafted(className, std::move(write)));
    }
    std::vector<ObjectPointer> kept_;
};

// A sound engine image: a static body, two bodies in slots 1 and 3, slot 2
// free, a joint between them and the static body.
EngineImage SoundImage(Workshop& w)
{
    // Slot 2 is null in the body list and its index is listed as free; the two must agree for the
    // read to succeed.
    EngineImage image;
    image.staticBody = w.Body();
    Core::Object* first = w.Body();
    Core::Object* third = w.Body();
    image.bodies = {first, nullptr, third};
    image.freeIndices = {2};
    image.stepBodies = {first};
    // The joint uses the JointImage defaults, an angular motor between body 1 and the static body.
    image.joints = {w.Joint({.body1 = first, .body2 = image.staticBody})};
    return image;
}

// Values no stream holds, so that any that a failed read leaves changed shows.
void SetDistinctClassWideValues()
{
    // Starts from the current values so that fields not set here keep theirs.
    auto values = PhysicsEngine::GetClassWideValues();
    values.scale = 7.0f;
    values.epsilon = 3e-5f;
    values.maximumSimulationStep = 0.5f;
    values.simulationStep = 0.25f;
    values.simulationInverseStep = 4.0f;
    values.plusInfinity = 1e30f;
    values.fullTurn = 6.0f;
    values.solverMode = 1;
    PhysicsEngine::SetClassWideValues(values);
}

// The read of the whole reference fails; and the engine's own Read, given
// the data after the reference's header, fails and leaves the class-wide
// values as they were when it was called (a new engine sets some of them).
void ExpectReadFails(const Bytes& bytes, const std::string& name)
{
    // The whole reference, read through ReadObject, must give null and set the failed flag.
    bool failed = false;
    EXPECT_EQ(ReadBytes(bytes, &failed).Get(), nullptr) << name;
    EXPECT_TRUE(failed) << name;

    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    std::uint8_t flag = 0;
    std::string className;
    std::uint32_t id = 0;
    // Skips the reference header (a flag byte, the class name and an id) so that the engine's own
    // Read starts at its fields; on a short stream these reads fail already, and Read must still
    // fail.
    file.ReadByte(flag);
    Core::ReadString(file, className);
    file.ReadUInt32(id);
    // The engine is built before the distinct values are set, since constructing an engine sets
    // some class-wide values itself.
    const EnginePointer engine(new PhysicsEngine());
    SetDistinctClassWideValues();
    const auto before = PhysicsEngine::GetClassWideValues();
    // Read on damaged data must fail, keep the class-wide values and leave the engine without
    // bodies.
    engine->Read(file);
    EXPECT_TRUE(file.HasFailed()) << name;
    PhysicsTesting::ExpectSameClassWideValues(before, PhysicsEngine::GetClassWideValues());
    EXPECT_TRUE(engine->GetRigidBodies().empty()) << name;
}

TEST_F(PhysicsStreamTest, CraftedSoundImageReads)
{
    Workshop w;
    const EngineImage image = SoundImage(w);
    bool failed = true;
    const ObjectPointer read = ReadBytes(PhysicsTesting::WriteObjectBytes(w.Engine(image)), &failed);
    ASSERT_FALSE(failed);
    auto* engine = dynamic_cast<PhysicsEngine*>(read.Get());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(PhysicsEngine::GetScale(), 50.0f);
    EXPECT_EQ(engine->AddRigidBody(NewBody(0, {})), 2);
}

TEST_F(PhysicsStreamTest, DamagedEngineStreamsFailAndLeaveTheClassWideValues)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::function<void(EngineImage&, Workshop&)> damage;
    };
    // value(index, v) makes a case that replaces one of the six engine floats.
    const auto value = [](int index, float v) {
        return [index, v](EngineImage& image, Workshop&) { image.values[static_cast<std::size_t>(index)] = v; };
    };
    // body(image) makes a case that replaces body 1 with a crafted body.
    const auto body = [](BodyImage bodyImage) {
        return [bodyImage](EngineImage& image, Workshop& w) { image.bodies[0] = w.Body(bodyImage); };
    };
    // Each case damages one part of a sound image. The cases cover free slot lists, counts, null
    // or wrong-class references, iteration counts outside [10, 100000] and non-finite or zero
    // class-wide values. They also cover bodies with a bad full turn, integrators or forces, and
    // objects shared where each must have its own.
    const Case cases[] = {
        {"free index of a filled slot", [](EngineImage& i, Workshop&) { i.freeIndices = {1}; }},
        {"free index twice", [](EngineImage& i, Workshop&) { i.freeIndices = {2, 2}; }},
        {"free index 0", [](EngineImage& i, Workshop&) { i.freeIndices = {0}; }},
        {"free index past the slots", [](EngineImage& i, Workshop&) { i.freeIndices = {4}; }},
        {"body count past the stream", [](EngineImage& i, Workshop&) { i.bodyCount = 0xffffffffu; }},
        {"no static body", [](EngineImage& i, Workshop&) { i.staticBody = nullptr; }},
        {"a force as the static body",
         [](EngineImage& i, Workshop& w) { i.staticBody = w.Keep(new Physics2D::GravityForce()); }},
        {"a joint in a body slot", [](EngineImage& i, Workshop&) { i.bodies[0] = i.joints[0]; }},
        {"null step body", [](EngineImage& i, Workshop&) { i.stepBodies.push_back(nullptr); }},
        {"null joint", [](EngineImage& i, Workshop&) { i.joints.push_back(nullptr); }},
        {"a body as a joint", [](EngineImage& i, Workshop&) { i.joints.push_back(i.bodies[0]); }},
        {"joint without its second body",
         [](EngineImage& i, Workshop& w) { i.joints = {w.Joint({.body1 = i.bodies[0]})}; }},
        {"joint with another kind's row count",
         [](EngineImage& i, Workshop& w) {
             // An angular motor has one fixed row, so a count of 3 does not fit its kind.
             i.joints = {w.Joint({.fixedRowCount = 3, .body1 = i.bodies[0], .body2 = i.bodies[2]})};
         }},
        {"solver mode 2",
         [](EngineImage& i, Workshop& w) {
             i.joints = {w.Joint({.solverMode = 2, .body1 = i.bodies[0], .body2 = i.bodies[2]})};
         }},
        {"null contact", [](EngineImage& i, Workshop&) { i.contacts.push_back(nullptr); }},
        {"a joint as a contact", [](EngineImage& i, Workshop&) { i.contacts.push_back(i.joints[0]); }},
        {"too many iterations", [](EngineImage& i, Workshop&) { i.iterations = 100001; }},
        {"no iterations", [](EngineImage& i, Workshop&) { i.iterations = 0; }},
        {"fewer iterations than the accuracy allows", [](EngineImage& i, Workshop&) { i.iterations = 9; }},
        {"NaN relaxation", [](EngineImage& i, Workshop&) { i.relaxation = nan; }},
        {"infinite plus infinity", value(0, infinity)},
        {"plus infinity 0", value(0, 0.0f)},
        {"NaN step", value(1, nan)},
        {"infinite inverse step", value(2, infinity)},
        {"maximum step 0", value(3, 0.0f)},
        {"scale 0", value(4, 0.0f)},
        {"negative epsilon", value(5, -1.0f)},
        {"full turn 0", body({.fullTurn = 0.0f})},
        {"NaN full turn", body({.fullTurn = nan})},
        {"Euler body without integrators", body({.integrators = 0})},
        {"body with one integrator", body({.kind = 3, .integrators = 1})},
        {"two-value integrator", body({.velocityIntegratorLength = 2})},
        {"infinite inverse mass", body({.inverseMass = infinity})},
        {"NaN position", body({.positionX = nan})},
        {"one integrator for velocities and pose",
         [](EngineImage& i, Workshop& w) {
             Core::Object* shared = w.Integrator(3);
             i.bodies[0] = w.Body({.integratorObjects = std::array{shared, shared}});
         }},
        {"an integrator shared by two bodies",
         [](EngineImage& i, Workshop& w) {
             Core::Object* shared = w.Integrator(3);
             i.bodies[0] = w.Body({.integratorObjects = std::array{shared, w.Integrator(3)}});
             i.bodies[2] = w.Body({.integratorObjects = std::array{w.Integrator(3), shared}});
         }},
        {"a force with a NaN time to live",
         [](EngineImage& i, Workshop& w) {
             // A drag force: the common fields, the time to live tenth, then its two drags.
             Core::Object* force = w.Keep(new Crafted("Physics2D::DragForce", [](Core::File& file) {
                 // Fifteen floats, with the tenth, index 9, set to NaN.
                 for (int k = 0; k < 15; ++k)
                     file.WriteFloat(k == 9 ? nan : 0.0f);
             }));
             i.bodies[0] = w.Body({.forces = {force}});
         }},
        {"free force slot that is filled",
         [](EngineImage& i, Workshop& w) {
             i.bodies[0] = w.Body({.forceFreeIndices = {0}, .forces = {w.Keep(new Physics2D::DragForce())}});
         }},
        {"a body in a force slot",
         [](EngineImage& i, Workshop& w) { i.bodies[0] = w.Body({.forces = {i.bodies[2]}}); }},
        {"a force shared by two bodies",
         [](EngineImage& i, Workshop& w) {
             Core::Object* shared = w.Keep(new Physics2D::GravityForce());
             i.bodies[0] = w.Body({.forces = {shared}});
             i.bodies[2] = w.Body({.forces = {shared}});
         }},
    };
    for (const Case& c : cases) {
        // A fresh Workshop and image for each case, so no damage carries over.
        Workshop w;
        EngineImage image = SoundImage(w);
        c.damage(image, w);
        ExpectReadFails(PhysicsTesting::WriteObjectBytes(w.Engine(image)), c.name);
    }
    // A body without integrators is sound for kind 3.
    Workshop w;
    EngineImage image = SoundImage(w);
    // The same image with body 1 of kind 3 and no integrators is read below and must succeed.
    image.bodies[0] = w.Body({.kind = 3, .integrators = 0});
    // An empty stream fails already at the header.
    ExpectReadFails(Bytes{}, "empty stream");
    bool failed = true;
    ReadBytes(PhysicsTesting::WriteObjectBytes(w.Engine(image)), &failed);
    EXPECT_FALSE(failed);
}

// Every float a joint or a contact streams must be finite, as its setters
// and solves keep it, and its error reduction within the constructor's [0, 1]:
// a saved game that holds anything else fails to load.
TEST_F(PhysicsStreamTest, JointsAndContactsWithValuesNoSetterTakesFail)
{
    // A kind entry gives the class name, type and row count, then how many floats its own part
    // streams; a contact goes into the contact list, joints into the joint list.
    struct Kind
    {
        const char* className;
        std::uint32_t type;
        std::uint32_t rows;
        std::size_t floats;
        bool contact;
    };
    // A contact's floats hold its two reserved words, which are zero in
    // either form; its tenth vector is reserved and never read.
    const Kind kinds[] = {
        {"Physics2D::JointNail", 1, 2, 24, false},    {"Physics2D::JointHinge", 1, 2, 24, false},
        {"Physics2D::JointSpring", 1, 2, 24, false},  {"Physics2D::JointSlider", 4, 2, 11, false},
        {"Physics2D::JointFixed", 5, 3, 7, false},    {"Physics2D::JointAngularMotor", 6, 1, 2, false},
        {"Physics2D::Contact", 7, 2, 41, true},
    };
    // Float indices 18 and 19 are the contact's reserved vector, and 20 and 21 are its reserved
    // words; the loop skips indices 18 to 21.
    constexpr std::size_t kReservedFirst = 18;
    constexpr std::size_t kReservedWordsFirst = 20;
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    // Builds a sound image with the kind, with value at float index (none for
    // the sound record); the error reduction is errorReduction.
    const auto image = [](Workshop& w, const Kind& kind, std::optional<std::size_t> index, float value,
                          float errorReduction) {
        // Builds a record of the kind between bodies 1 and 3, with all its floats 0 and, for a
        // contact, a single tail byte 0.
        EngineImage engine = SoundImage(w);
        JointImage joint{.fixedRowCount = kind.rows, .body1 = engine.bodies[0], .body2 = engine.bodies[2],
                         .className = kind.className, .type = kind.type, .errorReduction = errorReduction,
                         .values = std::vector<float>(kind.floats, 0.0f),
                         .tail = kind.contact ? std::vector<std::uint8_t>{0} : std::vector<std::uint8_t>{}};
        if (index)
            joint.values[*index] = value;
        (kind.contact ? engine.contacts : engine.joints).push_back(w.Joint(joint));
        return engine;
    };
    for (const Kind& kind : kinds) {
        Workshop sound;
        bool failed = true;
        // The sound record with error reduction 0.5 must read.
        ReadBytes(PhysicsTesting::WriteObjectBytes(sound.Engine(image(sound, kind, std::nullopt, 0.0f, 0.5f))),
                  &failed);
        EXPECT_FALSE(failed) << kind.className;
        // Error reductions below 0, above 1 or not finite must fail.
        for (const float errorReduction : {-0.5f, 1.5f, refused[0], refused[1]}) {
            Workshop w;
            ExpectReadFails(PhysicsTesting::WriteObjectBytes(w.Engine(image(w, kind, std::nullopt, 0.0f, errorReduction))),
                            std::string(kind.className) + " error reduction " + std::to_string(errorReduction));
        }
        // Each float in turn is set to NaN or either infinity, and each must fail, apart from the
        // contact's reserved floats.
        for (std::size_t index = 0; index < kind.floats; ++index) {
            if (kind.contact && index >= kReservedFirst && index < kReservedWordsFirst + 2)
                continue;
            for (const float value : refused) {
                Workshop w;
                ExpectReadFails(PhysicsTesting::WriteObjectBytes(w.Engine(image(w, kind, index, value, 0.5f))),
                                std::string(kind.className) + " float " + std::to_string(index) + " "
                                    + std::to_string(value));
            }
        }
    }
}

TEST_F(PhysicsStreamTest, EveryProperPrefixFails)
{
    // The engine from BuildEngine has every field in use, so a cut is tried inside every kind of
    // field.
    const Bytes written = PhysicsTesting::WriteObjectBytes(BuildEngine().Get());
    // Every length from 0 up to one byte short is cut, and each must fail.
    for (std::size_t length = 0; length < written.size(); ++length)
        ExpectReadFails(Bytes(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(length)),
                        "prefix of " + std::to_string(length));
}

} // namespace
