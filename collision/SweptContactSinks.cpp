#include "collision/SweptContactSinks.h"

#include <algorithm>

namespace Collision2D {

StaticRecordSink::StaticRecordSink(ContactRecord& record, float thickness)
    : record_(record)
{
    runningMinimum = thickness;
}

void StaticRecordSink::Record(float at, const SweptContact& contact)
{
    hit = true;
    if (fraction < at)
        return;
    const bool replace = fraction > at;
    if (replace)
        fraction = at;
    Write(replace, contact);
}

void StaticRecordSink::RecordImmediate(const SweptContact& contact)
{
    hit = true;
    const bool replace = fraction > 1.0f;
    if (replace)
        fraction = 1.0f;
    Write(replace, contact);
}

void StaticRecordSink::Write(bool replace, const SweptContact& contact)
{
    if (replace)
        record_.numberOfIntersectedPoints = 0;
    AppendStaticContacts(record_, contact.points, contact.pointCount, contact.normal, own, ownId);
    record_.penetrationDistance = std::max(contact.depth, 0.0f);
}

PairRecordSink::PairRecordSink(DGEO_C& pair, ShapeKind touched, ShapeKind own, float& fraction, float thickness)
    : pair(pair)
    , touched(touched)
    , own(own)
    , fraction(fraction)
{
    runningMinimum = thickness;
}

void PairRecordSink::Record(float at, const SweptContact& contact)
{
    hit = true;
    if (fraction < at)
        return;
    const bool replace = fraction > at;
    if (replace)
        fraction = at;
    Write(replace, contact);
}

void PairRecordSink::RecordImmediate(const SweptContact& contact)
{
    hit = true;
    const bool replace = fraction > 1.0f;
    if (replace)
        fraction = 1.0f;
    Write(replace, contact);
}

void PairRecordSink::Write(bool replace, const SweptContact& contact)
{
    if (replace) {
        // An earlier contact: everything held so far is later, of either kind.
        pair.currentCirclesNumber = 0;
        pair.currentLineSegmentsNumber = 0;
        wrote = false;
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
    HandOverUnapproached(a, b);
    HandOverUnapproached(b, a);
    HandOverAndAdvance(b, a);
    HandOverAndAdvance(a, b);
}

} // namespace Collision2D
