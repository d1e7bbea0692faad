/*
 * Test helpers for swept collision checks. FillWithSentinels marks every collision result slot of
 * a dynamic object with NaN before a test runs. ResultsAreSound then walks the static circle,
 * static segment and pair records below their counts, and returns at the first field left
 * non-finite or out of range as a gtest failure naming the record. ContactFault and PoseFault hold
 * the per-record rules that static and pair records share. LineImpactTime and CircleImpactTime
 * compute exact impact times of a straight translation in double, to compare with what the engine
 * reports.
 */
#include "tests/collision/SweptTestSupport.h"

#include "math/FiniteValues.h"

#include <algorithm>

namespace KelTest {

namespace {

using namespace Collision2D;
using Math::IsFinite;

// Quiet NaN is not finite, so IsFinite and std::isfinite in the checks below reject any field
// still holding it, and no written finite value can match it.
constexpr float kSentinel = std::numeric_limits<float>::quiet_NaN();

void Fill(ContactRecord& record)
{
    // All kContactSlots slots are marked, not just the ones below the point count a test later
    // writes.
    for (int k = 0; k < kContactSlots; ++k) {
        record.contactPoint[k] = {kSentinel, kSentinel};
        record.normal[k] = {kSentinel, kSentinel};
    }
    record.penetrationDistance = kSentinel;
    record.contactPosition = {kSentinel, kSentinel};
    record.contactOrientation = kSentinel;
}

// Distance from p to the segment a-b.
float DistanceToPath(const Math::Vector2D& p, const Math::Vector2D& a, const Math::Vector2D& b)
{
    const Math::Vector2D d = b - a;
    const float squared = Math::Dot(d, d);
    // t is the projection of p onto the segment as a fraction of its length, clamped to [0, 1] so
    // the nearest point stays between a and b; a zero-length segment takes t = 0, the distance to
    // a. Example: p = (1, 1), a = (0, 0), b = (2, 0): d = (2, 0), squared = 4, Dot = 2, t = 0.5,
    // nearest point (1, 0), distance 1.
    const float t = squared > 0.0f ? std::clamp(Math::Dot(p - a, d) / squared, 0.0f, 1.0f) : 0.0f;
    return (p - (a + d * t)).Length();
}

// Checks one contact record's points, normals and depth; an empty string
// when they are sound.
std::string ContactFault(const ContactRecord& record, int maximumPoints)
{
    const int points = record.numberOfIntersectedPoints;
    // A record its count covers must hold at least one point and no more than the caller's limit:
    // kContactSlots for static records, 2 for pair contacts.
    if (points < 1 || points > maximumPoints)
        return "point count " + std::to_string(points);
    for (int k = 0; k < points; ++k) {
        if (!IsFinite(record.contactPoint[k]))
            return "point " + std::to_string(k) + " not finite";
        if (!IsFinite(record.normal[k]))
            return "normal " + std::to_string(k) + " not finite";
        const float length = record.normal[k].Length();
        // Normals more than 1e-5 from unit length fail, except those shorter than 0.0005, which
        // pass as the near-zero normals of degenerate shapes; a NaN length was already stopped by
        // the IsFinite check above.
        if (std::fabs(length - 1.0f) > 1e-5f && length >= 0.0005f)
            return "normal " + std::to_string(k) + " of length " + std::to_string(length);
    }
    // Depth must be finite and not negative; the sentinel NaN fails the first half of the test.
    if (!std::isfinite(record.penetrationDistance) || record.penetrationDistance < 0.0f)
        return "depth " + std::to_string(record.penetrationDistance);
    return {};
}

// Takes any record with contactPosition and contactOrientation, so static records and pair records
// both go through it.
std::string PoseFault(const COLLISION_C& record, const DynamicObject& object)
{
    if (!IsFinite(record.contactPosition) || !std::isfinite(record.contactOrientation))
        return "contact pose not finite";
    // The contact position must lie within 1e-3 of the segment from the object's oldPosition to
    // its position, the straight path it swept this frame.
    const float off = DistanceToPath(record.contactPosition, object.oldPosition, object.position);
    if (off > 1e-3f)
        return "contact position " + std::to_string(off) + " off the path";
    return {};
}

template <typename Record>
void FillAll(RecordArray<Record>& array)
{
    // Marks every stored entry, whatever the array's count says.
    for (Record& record : array.entries)
        Fill(record);
}

} // namespace

void FillWithSentinels(DynamicObject& object)
{
    CollisionResults& results = object.collisionResults;
    FillAll(results.circles);
    FillAll(results.lineSegments);
    // Pair records carry their own pose and depth besides the nested circle and segment contact
    // arrays, so each level is marked.
    for (DGEO_C& pair : results.geometries.entries) {
        pair.contactPosition = {kSentinel, kSentinel};
        pair.contactOrientation = kSentinel;
        pair.penetrationDistance = kSentinel;
        for (LNS_C& record : pair.lineSegments)
            Fill(record);
        for (CIR_C& record : pair.circles)
            Fill(record);
    }
}

::testing::AssertionResult ResultsAreSound(const DynamicObject& object)
{
    const CollisionResults& results = object.collisionResults;
    // Builds a failure reading "where: fault"; every check below returns at the first fault found.
    const auto fail = [](const std::string& where, const std::string& fault) {
        return ::testing::AssertionFailure() << where << ": " << fault;
    };
    const RecordArray<CIR_C>& circles = results.circles;
    const RecordArray<LNS_C>& segments = results.lineSegments;
    for (std::int32_t i = 0; i < circles.count; ++i) {
        // Both checks run before either is tested; for one record a contact fault is reported
        // ahead of a pose fault.
        for (const std::string& fault : {ContactFault(circles[i], kContactSlots), PoseFault(circles[i], object)})
            if (!fault.empty())
                return fail("static circle record " + std::to_string(i), fault);
    }
    for (std::int32_t i = 0; i < segments.count; ++i) {
        for (const std::string& fault : {ContactFault(segments[i], kContactSlots), PoseFault(segments[i], object)})
            if (!fault.empty())
                return fail("static segment record " + std::to_string(i), fault);
    }
    for (std::int32_t i = 0; i < results.geometries.count; ++i) {
        const DGEO_C& pair = results.geometries[i];
        const std::string where = "pair record " + std::to_string(i);
        if (const std::string fault = PoseFault(pair, object); !fault.empty())
            return fail(where, fault);
        // A pair record with neither circle nor segment contacts fails, since nothing in it
        // describes a contact.
        if (pair.currentCirclesNumber + pair.currentLineSegmentsNumber == 0)
            return fail(where, "no contact record");
        // Counts must stay strictly below the buffer sizes; this runs before the loops below,
        // which index the nested arrays up to these counts.
        if (pair.currentCirclesNumber >= pair.buffer_Circles
            || pair.currentLineSegmentsNumber >= pair.buffer_LineSegments)
            return fail(where, "count at its buffer size");
        for (std::int32_t k = 0; k < pair.currentCirclesNumber; ++k) {
            // Pair contacts may hold at most 2 points, fewer than static records allow.
            if (const std::string fault = ContactFault(pair.circles[static_cast<std::size_t>(k)], 2); !fault.empty())
                return fail(where + " circle contact " + std::to_string(k), fault);
        }
        for (std::int32_t k = 0; k < pair.currentLineSegmentsNumber; ++k) {
            if (const std::string fault = ContactFault(pair.lineSegments[static_cast<std::size_t>(k)], 2);
                !fault.empty())
                return fail(where + " segment contact " + std::to_string(k), fault);
        }
    }
    // The top-level counts face the same strict bound as the pair buffers: a count equal to its
    // buffer size fails.
    for (const auto& [count, size] : {std::pair{circles.count, circles.bufferSize},
                                      std::pair{segments.count, segments.bufferSize},
                                      std::pair{results.geometries.count, results.geometries.bufferSize}}) {
        if (count >= size)
            return ::testing::AssertionFailure() << "a count reached its buffer size";
    }
    return ::testing::AssertionSuccess();
}

float LineImpactTime(Math::Vector2D p0, Math::Vector2D d, Math::Vector2D onLine, Math::Vector2D n, float reach)
{
    // Height of the point (or of the circle's nearest point) above the line,
    // and how fast it sinks.
    const double height = static_cast<double>(Math::Dot(p0 - onLine, n)) - reach;
    const double sinking = -static_cast<double>(Math::Dot(d, n));
    // No impact when the start is already behind the line (height < 0), when the motion is
    // parallel or away (sinking <= 0), or when the line is farther than one frame's motion (height
    // > sinking, so t > 1). Example: p0 = (0, 5), onLine = (0, 0), n = (0, 1), reach 1, d = (0,
    // -8): height 4, sinking 8, time 0.5.
    if (height < 0.0 || sinking <= 0.0 || height > sinking)
        return kSentinel;
    return static_cast<float>(height / sinking);
}

float CircleImpactTime(Math::Vector2D c0, Math::Vector2D d, Math::Vector2D z, float reach)
{
    // |c0 + t d - z| = reach: a t^2 + b t + c = 0, the smaller root.
    const double ox = static_cast<double>(c0.x) - z.x;
    const double oy = static_cast<double>(c0.y) - z.y;
    const double a = static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y;
    const double b = 2.0 * (ox * d.x + oy * d.y);
    const double c = ox * ox + oy * oy - static_cast<double>(reach) * reach;
    const double discriminant = b * b - 4.0 * a * c;
    // No impact for a zero translation (a = 0), for a start already within reach (c < 0), or for a
    // path that never comes within reach (negative discriminant).
    if (a == 0.0 || c < 0.0 || discriminant < 0.0)
        return kSentinel;
    // The smaller root is the first touch. Example: c0 = (0, 0), d = (10, 0), z = (8, 0), reach 3:
    // ox = -8, a = 100, b = -160, c = 55, discriminant 3600, t = (160 - 60) / 200 = 0.5, when the
    // centre at (5, 0) is 3 from z.
    const double t = (-b - std::sqrt(discriminant)) / (2.0 * a);
    // A first touch outside the frame's 0 to 1 counts as no impact.
    if (t < 0.0 || t > 1.0)
        return kSentinel;
    return static_cast<float>(t);
}

} // namespace KelTest
