/*
 * Mixes notes and noise bursts additively into a float buffer at kSampleRate. FrameAt turns
 * seconds into frame indices, and ForEachFrame walks the frames a note covers, clipped to the
 * buffer. Envelope gives the gain at each moment for both AddNote and AddNoise. Because both add
 * to what is already in the buffer, Normalize belongs after all the adding.
 */
#include "tools/resgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace Resgen {

namespace {

std::size_t FrameAt(double seconds)
{
    // Rounds to the nearest frame, and negative times count as 0. For example, 0.08 s × 22050 =
    // 1764 frames.
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

// The envelope of the note at t seconds after its start.
double Envelope(const Note& note, double t)
{
    // The three shapes multiply, so a note with an attack, a decay and a release rises, fades and
    // reaches zero at its end.
    double level = 1.0;
    if (note.attack > 0.0)
        level *= std::min(1.0, t / note.attack);
    if (note.decay > 0.0)
        level *= std::exp(-t / note.decay);
    if (note.release > 0.0)
        level *= std::clamp((note.length - t) / note.release, 0.0, 1.0);
    return level;
}

// Calls visit(frame, t) for each frame of the note inside the samples.
template <typename Visit>
void ForEachFrame(Samples& samples, const Note& note, Visit visit)
{
    const std::size_t first = FrameAt(note.start);
    // Frames past the buffer's end are dropped; the buffer never grows.
    const std::size_t end = std::min(samples.size(), FrameAt(note.start + note.length));
    for (std::size_t frame = first; frame < end; ++frame)
        visit(frame, static_cast<double>(frame - first) / kSampleRate);
}

} // namespace

Samples Silence(double seconds)
{
    return Samples(FrameAt(seconds), 0.0f);
}

void AddNote(Samples& samples, const Note& note)
{
    const double glideTo = note.glideTo > 0.0 ? note.glideTo : note.frequency;
    // The phase is accumulated frame by frame, not computed from t, so a glide changes pitch
    // without jumps. For example, gliding from 90 to 180 Hz over 1 s gives 135 Hz at t = 0.5.
    double phase = 0.0;
    ForEachFrame(samples, note, [&](std::size_t frame, double t) {
        double value = 0.0;
        for (const Partial& partial : note.partials)
            value += partial.amplitude * std::sin(phase * partial.ratio);
        samples[frame] += static_cast<float>(value * Envelope(note, t) * note.amplitude);
        const double frequency = note.frequency + (glideTo - note.frequency) * t / note.length;
        phase += 2.0 * std::numbers::pi * frequency / kSampleRate;
    });
}

Noise::Noise(std::uint32_t seed)
    : state_(seed * 2654435761u + 1u)
{
}

float Noise::Next()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits are divided by 2^23 and then shifted down by 1, giving values in [-1, 1).
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void AddNoise(Samples& samples, const NoiseBurst& burst, Noise& noise)
{
    const Note& note = burst.envelope;
    float filtered = 0.0f;
    ForEachFrame(samples, note, [&](std::size_t frame, double t) {
        const float x = noise.Next();
        const float coefficient = burst.lowpass + (burst.lowpassTo - burst.lowpass) * static_cast<float>(t / note.length);
        // A one-pole low-pass whose state carries across frames and starts at 0. A coefficient of
        // 1 passes the noise unchanged.
        filtered += coefficient * (x - filtered);
        const float value = burst.highpass ? x - filtered : filtered;
        samples[frame] += static_cast<float>(value * Envelope(note, t) * note.amplitude);
    });
}

void Normalize(Samples& samples, float peak)
{
    float largest = 0.0f;
    for (const float sample : samples)
        largest = std::max(largest, std::fabs(sample));
    // An all-zero buffer is left as it is, which avoids dividing by zero. For example, a largest
    // magnitude of 2.0 with a peak of 0.8 scales every sample by 0.4.
    if (largest == 0.0f)
        return;
    for (float& sample : samples)
        sample *= peak / largest;
}

} // namespace Resgen
