#pragma once

#include <cstdint>

namespace Physics2D {

// 2 pi as a float: the angular speed of every body is bounded by scale times
// this many radians per second.
inline constexpr float kFullTurn = 6.2831855f;

// Sweeps of the constraint solver after construction.
inline constexpr std::uint32_t kDefaultIterations = 75;
// Fewest sweeps the engine's accuracy setting accepts.
inline constexpr std::uint32_t kMinimumIterations = 10;
// Most sweeps accepted from a caller, a script or a stream: more would stall a
// frame for seconds.
inline constexpr std::uint32_t kMaximumIterations = 100000;
// Share of the previous solve's row values a warm-started solve begins from.
inline constexpr float kWarmStartFactor = 0.9f;

// Largest step one update performs; the rest of a long frame is dropped.
inline constexpr float kDefaultMaximumSimulationStep = 0.02f;
// Velocity components at or below it in size are shown as 0 after integration.
inline constexpr float kDefaultEpsilon = 1e-10f;

// Approach speed along a contact's normal, in velocity units before the scale
// (metres per second at 50 px to the metre), at or below which the contact
// gives no bounce. A body resting under a steady force gains a little approach
// speed every step; bouncing that back would keep it hopping for ever.
inline constexpr float kRestitutionThreshold = 1.0f;
// Depth the position correction leaves in a contact, in world units. A body
// corrected to just touch is not found touching in the next frame, falls for
// that frame and lands again; left this deep it is found resting and keeps its
// contact. Well below the depth up to which the collision tests still record
// an overlap.
inline constexpr float kContactSlop = 0.1f;

// Contacts of the previous frame retained by one post-collision merge, and per
// new contact.
inline constexpr std::uint32_t kMaxRetainedContacts = 500;
inline constexpr std::uint32_t kMaxRetainedPerContact = 25;

// First field of an engine's stream; not checked when read.
inline constexpr std::uint32_t kEngineStreamMarker = 245;

// Weight of the fourth-order Runge-Kutta sum: the float 0.166667, slightly more
// than a sixth, kept so that results match saved runs.
inline constexpr float kRungeKuttaWeight = 0.166667f;

// Degrees inside a nail's angle limit at which its limit row already applies.
inline constexpr float kAngleLimitMargin = 0.01f;
// Relative angles of a nail are reduced to (-360, 360) degrees.
inline constexpr float kFullTurnDegrees = 360.0f;

} // namespace Physics2D
