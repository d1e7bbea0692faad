#include "collision/SweptContactSinks.h"

#include <algorithm>

namespace Collision2D {

EarliestContactSink::EarliestContactSink(float& held, float thickness)
    : fraction(held)
{
    runningMinimum = thickness;
}

void EarliestContactSink::Record(float at, const SweptContact& contact)
{
    hit = true;
    if (fraction < at)
        return;
    Keep(at, contact);
}

void EarliestContactSink::RecordImmediate(const SweptContact& contact)
{
    hit = true;
    Keep(1.0f, contact);
}

void EarliestContactSink::Keep(float at, const SweptContact& contact)
{
    const bool replace = fraction > at;
    if (replace)
        fraction = at;
    Write(replace, contact);
}

// The base holds a reference to earliest_ before it is initialised; it is
// only read once construction is over.
StaticRecordSink::StaticRecordSink(ContactRecord& record, float thickness)
    : EarliestContactSink(earliest_, thickness)
    , record_(record)
{
}

void StaticRecordSink::Write(bool replace, const SweptContact& contact)
{
    if (replace)
        record_.numberOfIntersectedPoints = 0;
    AppendStaticContacts(record_, contact.points, contact.pointCount, contact.normal, own, ownId);
    record_.penetrationDistance = std::max(contact.depth, 0.0f);
}

PairRecordSink::PairRecordSink(DGEO_C& pair, ShapeKind touched, ShapeKind own, float& fraction, float thickness)
    : EarliestContactSink(fraction, thickness)
    , pair(pair)
    , touched(touched)
    , own(own)
{
}

void PairRecordSink::Write(bool replace, const SweptContact& contact)
{
    if (replace) {
        // An earlier contact: everything held so far is later, of either kind.
        pair.currentCirclesNumber = 0;
        pair.currentLineSegmentsNumber = 0;
        wrote = false;
        replaced = true;
    } else if (wrote) {
        AdvanceContact(pair, touched);
    }
    WritePairContact(CurrentContact(pair, touched), contact.points, contact.pointCount, contact.normal,
                     contact.depth, otherId, own, ownId);
    wrote = true;
}

void PairRecordSink::MirrorInto(DGEO_C& receiver) const
{
    MirrorContact(CurrentContact(pair, touched), own, CurrentContact(receiver, own), touched);
}

void PairRecordSink::WithdrawReplacedFrom(DGEO_C& receiver) const
{
    if (replaced)
        DropHandedContacts(receiver);
}

void PairRecordSink::Advance()
{
    if (!wrote)
        return;
    AdvanceContact(pair, touched);
    wrote = false;
}

namespace {

// A contact found by the giver alone: the receiver, which was not heading
// towards the giver, counts it too, at the end of the sub-step.
void HandOverUnapproached(PairRecordSink& giver, PairRecordSink& receiver)
{
    if (!giver.hit || !giver.wrote || receiver.approach || receiver.hit)
        return;
    receiver.hit = true;
    receiver.fraction = 1.0f;
    giver.MirrorInto(receiver.pair);
    receiver.wrote = true;
}

// The giver's contact goes to a receiver without one of its own; then the
// giver moves past it.
void HandOverAndAdvance(PairRecordSink& giver, PairRecordSink& receiver)
{
    if (!giver.hit)
        return;
    if (!receiver.hit && giver.wrote) {
        giver.MirrorInto(receiver.pair);
        AdvanceContact(receiver.pair, receiver.touched);
    }
    giver.Advance();
}

} // namespace

void ClosePairTest(PairRecordSink& a, PairRecordSink& b)
{
    a.WithdrawReplacedFrom(b.pair);
    b.WithdrawReplacedFrom(a.pair);
    HandOverUnapproached(a, b);
    HandOverUnapproached(b, a);
    HandOverAndAdvance(b, a);
    HandOverAndAdvance(a, b);
}

} // namespace Collision2D
