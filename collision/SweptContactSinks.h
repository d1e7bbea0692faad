#pragma once

#include "collision/CollisionRecords.h"
#include "collision/ContactRecording.h"
#include "collision/SweptGeometry.h"

#include <cstdint>

// The two destinations of swept contacts: the one record a moving object keeps
// per static shape, and the contact records inside the pair record it keeps per
// other moving object.
namespace Collision2D {

// Keeps only the earliest contacts of a call: a contact at the fraction held
// adds to what is held, an earlier one replaces it, a later one is dropped.
// Immediate contacts count at fraction 1.0 and are always kept.
class EarliestContactSink : public ContactSink
{
public:
    EarliestContactSink(const EarliestContactSink&) = delete;
    EarliestContactSink& operator=(const EarliestContactSink&) = delete;

    void Record(float fraction, const SweptContact& contact) final;
    void RecordImmediate(const SweptContact& contact) final;

    // The earliest fraction held.
    float& fraction;

protected:
    EarliestContactSink(float& held, float thickness);
    // replace: the contact is earlier than everything held so far.
    virtual void Write(bool replace, const SweptContact& contact) = 0;

private:
    void Keep(float at, const SweptContact& contact);
};

// One static shape: up to four contacts in one record, all at the earliest
// fraction of the call (a fifth at that fraction overwrites the fourth).
class StaticRecordSink final : public EarliestContactSink
{
public:
    StaticRecordSink(ContactRecord& record, float thickness);

    // Set before each shape of the moving object is swept.
    ShapeKind own = ShapeKind::LineSegment;
    std::uint32_t ownId = 0;

private:
    void Write(bool replace, const SweptContact& contact) override;

    float earliest_ = kNoFraction;
    ContactRecord& record_;
};

// The contact records of one object inside its current pair record, for one
// test call: one record per contact, in the array of the kind of shape the
// object touched.
class PairRecordSink final : public EarliestContactSink
{
public:
    // `fraction` is the object's fraction of the sub-step, shared by the tests
    // of the sub-step; `touched` the kind of the other object's shapes and
    // `own` that of this object's shapes in this test.
    PairRecordSink(DGEO_C& pair, ShapeKind touched, ShapeKind own, float& fraction, float thickness);

    // Copies the contact this call wrote last into the other object's current
    // record of the kind of this object's own shapes (the receiver touched
    // them), seen from the other object. Only after this call wrote one.
    void MirrorInto(DGEO_C& receiver) const;
    // Withdraws from the other object's pair record what this object handed
    // it earlier in the sub-step, when this call replaced the contact those
    // copies were made of with an earlier one.
    void WithdrawReplacedFrom(DGEO_C& receiver) const;
    // Moves past the last contact this call wrote; nothing when it wrote none.
    void Advance();

    DGEO_C& pair;
    const ShapeKind touched;
    const ShapeKind own;
    // Set before each pair of shapes is swept.
    std::uint32_t ownId = 0;
    std::uint32_t otherId = 0;
    // The entry at the current index of the touched kind holds a contact this
    // call wrote. Counts are advanced only past such entries, so every entry
    // below a count was written in this frame.
    bool wrote = false;
    // This call found a contact earlier than every one held before it.
    bool replaced = false;

private:
    void Write(bool replace, const SweptContact& contact) override;
};

// End of a test call between two moving objects that both moved: a contact
// found by one object alone is handed to the other, which then counts it at
// the end of the sub-step when it was not heading towards the first itself;
// then both counts move past what this call wrote.
void ClosePairTest(PairRecordSink& a, PairRecordSink& b);

} // namespace Collision2D
