#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Sound synthesis for the generated effects and music: notes of summed
// partials under an envelope, and filtered noise. Mono, at kSampleRate.
namespace Resgen {

inline constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;

// seconds of silence.
Samples Silence(double seconds);

struct Partial
{
    float ratio = 1.0f; // of the note's frequency
    float amplitude = 1.0f;
};

inline constexpr Partial kPureTone[] = {{1.0f, 1.0f}};

// A note. Its envelope rises over attack, decays exponentially with the
// decay time (0: no decay) and falls linearly to zero over the last release
// seconds, so it ends silent; attack and release 0 keep it at full level.
struct Note
{
    double start = 0.0;
    double length = 0.0;
    double frequency = 440.0;
    // The frequency the note glides to by its end; 0 for none.
    double glideTo = 0.0;
    float amplitude = 1.0f;
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.02;
    std::span<const Partial> partials = kPureTone;
};

// Adds the note where it falls inside the samples.
void AddNote(Samples& samples, const Note& note);

// The same noise for the same seed.
class Noise
{
public:
    explicit Noise(std::uint32_t seed);
    // Uniform in -1..1.
    float Next();

private:
    std::uint32_t state_;
};

// Adds noise under a note's envelope (frequency ignored), low-passed by a
// one-pole filter whose coefficient glides from lowpass to lowpassTo (1:
// unfiltered); highpass keeps what the filter removes instead.
struct NoiseBurst
{
    Note envelope;
    float lowpass = 1.0f;
    float lowpassTo = 1.0f;
    bool highpass = false;
};
void AddNoise(Samples& samples, const NoiseBurst& burst, Noise& noise);

// Scales the samples so their largest magnitude is peak.
void Normalize(Samples& samples, float peak);

} // namespace Resgen
