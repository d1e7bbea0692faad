/*
 * Turns a sound file name into synthesized samples and writes the game's sound files. Split parses
 * the name into a family and a number, FamilyOf picks the maker from kFamilies, and
 * SynthesizeSound calls that maker with a pitch and seed derived from the number, then normalizes
 * the result. SoundFilePaths gathers the names from the level tables and the jukebox constant.
 * WriteSounds renders each name to a 16-bit mono WAV and adds an Ogg copy for families flagged as
 * music. The three music makers ignore the variant and build fixed 12-second loops over a drone.
 */
#include "tools/resgen/Sounds.h"

#include "game/data/generated/JukeBoxTrack.h"
#include "game/data/generated/LevelData.h"
#include "tools/canvas/Raster.h"
#include "tools/soundfiles/SoundFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <stdexcept>

namespace Resgen {

namespace {

constexpr int kOggSerial = 0x44484f50;
// The peak magnitude every rendered sound is scaled to before it is converted to PCM.
constexpr float kPeak = 0.8f;
// Six bars of eight eighths at kEighth: 6 × 8 × 0.25 = 12 seconds, so the loop holds a whole
// number of bars.
constexpr double kLoopSeconds = 12.0;
// Notes of the loops stay clear of both ends, where only the drone sounds.
constexpr double kLoopMargin = 0.02;

// Each entry is a frequency ratio and its weight. kBell alone uses ratios that are not whole
// numbers (2.76, 5.4); the other tables are harmonic series with falling weights.
constexpr Partial kBell[] = {{1.0f, 1.0f}, {2.0f, 0.5f}, {2.76f, 0.35f}, {5.4f, 0.2f}};
constexpr Partial kSoft[] = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.1f}};
constexpr Partial kBrass[] = {{1.0f, 1.0f}, {2.0f, 0.6f}, {3.0f, 0.4f}, {4.0f, 0.25f}, {5.0f, 0.15f}};
constexpr Partial kSaw[] = {{1.0f, 1.0f}, {2.0f, 0.5f}, {3.0f, 0.33f}, {4.0f, 0.25f}, {5.0f, 0.2f}};

// Note frequencies in Hz.
constexpr double A1 = 55.0, C2 = 785.0 / 12.0, A2 = 110.0, E2 = 82.41, F2 = 87.31, G2 = 98.0;
constexpr double F3 = 174.61, G3 = 196.0, GS3 = 207.65, A3 = 220.0, B3 = 246.94, C4 = 261.63, D4 = 293.66;
constexpr double DS4 = 311.13, E4 = 329.63, G4 = 392.0, C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.5;

// A file name split into its family and its number.
struct SoundName
{
    std::string family;
    int number = 0;
};

// Example: "rover - brake3.wav" gives the stem "rover - brake3", the family "rover - brake" and
// the number 3, while a stem with no trailing digits gives number 0. Any name not ending in ".wav"
// throws.
SoundName Split(std::string_view fileName)
{
    constexpr std::string_view kExtension = ".wav";
    if (!fileName.ends_with(kExtension))
        throw std::runtime_error("not a WAV file name: " + std::string(fileName));
    std::string_view stem = fileName.substr(0, fileName.size() - kExtension.size());
    std::size_t digits = stem.size();
    // Walks back over the trailing digits. The unsigned char cast keeps std::isdigit defined for
    // bytes above 127.
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1])) != 0)
        --digits;
    SoundName name{std::string(stem.substr(0, digits)), 0};
    for (const char digit : stem.substr(digits))
        name.number = std::min(name.number * 10 + (digit - '0'), 1000);
    return name;
}

// Every frequency a maker plays is multiplied by pitch, and seed starts the noise generator for
// makers that use noise.
struct Variant
{
    double pitch = 1.0;
    std::uint32_t seed = 0;
};

Samples Chimes(Variant v)
{
    Samples s = Silence(1.2);
    // The second strike starts at 0.4 s while the first is still decaying, so the two overlap.
    AddNote(s, {.start = 0.0, .length = 0.75, .frequency = 660.0 * v.pitch, .decay = 0.3, .partials = kBell});
    AddNote(s, {.start = 0.4, .length = 0.8, .frequency = 880.0 * v.pitch, .decay = 0.35, .partials = kBell});
    return s;
}

Samples Blip(Variant v)
{
    Samples s = Silence(0.08);
    AddNote(s, {.length = 0.08, .frequency = 1200.0 * v.pitch, .attack = 0.004, .release = 0.03, .partials = kSoft});
    return s;
}

// Filtered noise and tones gliding from one frequency to another, under one
// envelope.
struct Glide
{
    double from = 0.0;
    double to = 0.0;
};

// The noise burst and every tone share one envelope's timing and shape. The noise is seeded from
// v.seed, so each variant gets different noise, and both ends of each glide are scaled by the
// pitch.
Samples NoiseWithTones(Variant v, const Note& envelope, float lowpass, float lowpassTo, std::span<const Glide> tones,
                       float toneAmplitude)
{
    Samples s = Silence(envelope.length);
    Noise noise(v.seed);
    AddNoise(s, {.envelope = envelope, .lowpass = lowpass, .lowpassTo = lowpassTo}, noise);
    for (const Glide& glide : tones) {
        // Copying the envelope keeps its start, length, attack and release. Only the frequency,
        // the glide target and the level change.
        Note tone = envelope;
        tone.frequency = glide.from * v.pitch;
        tone.glideTo = glide.to * v.pitch;
        tone.amplitude = toneAmplitude;
        AddNote(s, tone);
    }
    return s;
}

Samples Screech(Variant v)
{
    constexpr Glide kTones[] = {{2200.0, 1980.0}, {2350.0, 2115.0}};
    // The filter coefficient holds at 0.3 throughout, and the two tones each fall by about 10%.
    return NoiseWithTones(v, {.length = 0.5, .amplitude = 0.6f, .attack = 0.02, .release = 0.12}, 0.3f, 0.3f, kTones,
                          0.25f);
}

Samples Engine(Variant v)
{
    // Silent at both ends, so it loops without a click.
    Samples s = Silence(1.0);
    // The 0.05 s attack and release bring both ends to zero while the pitch glides up an octave,
    // from 90 to 180 Hz.
    AddNote(s, {.length = 1.0, .frequency = 90.0 * v.pitch, .glideTo = 180.0 * v.pitch, .attack = 0.05, .release = 0.05,
                .partials = kSaw});
    return s;
}

Samples Chime(Variant v)
{
    Samples s = Silence(0.6);
    AddNote(s, {.length = 0.6, .frequency = 1320.0 * v.pitch, .decay = 0.18, .partials = kBell});
    return s;
}

Samples Whoosh(Variant v)
{
    constexpr Glide kTones[] = {{300.0, 1200.0}};
    // The coefficient rises from 0.02 to 0.5, so the noise passes more high content as it goes,
    // while the tone glides up from 300 to 1200 Hz.
    return NoiseWithTones(v, {.length = 0.8, .amplitude = 0.7f, .attack = 0.1, .release = 0.2}, 0.02f, 0.5f, kTones,
                          0.3f);
}

// Note i starts at step × i and lasts 1.2 steps, so it overlaps the next one. The last note runs
// to the end with a slower decay. For Cleared, notes start at 0, 0.18, 0.36 and 0.54, and the last
// one lasts 1.2 − 0.54 = 0.66 s.
Samples Jingle(Variant v, std::span<const double> notes, double step, double seconds)
{
    Samples s = Silence(seconds);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const double start = step * static_cast<double>(i);
        AddNote(s, {.start = start, .length = last ? seconds - start : step * 1.2, .frequency = notes[i] * v.pitch,
                    .decay = last ? 0.25 : 0.12, .release = 0.05, .partials = kSoft});
    }
    return s;
}

Samples Cleared(Variant v)
{
    constexpr std::array kNotes = {C5, E5, G5, C6};
    return Jingle(v, kNotes, 0.18, 1.2);
}

Samples Failed(Variant v)
{
    constexpr std::array kNotes = {G4, DS4, C4, C4 / 2.0};
    return Jingle(v, kNotes, 0.28, 1.5);
}

// A loop of whole bars at 120 beats a minute over a drone of whole cycles,
// so its ends meet; every note ends inside it.
Samples LoopWithDrone(double drone)
{
    // The drone stays at full level for the whole length, because attack and release are 0. It
    // plays whole cycles: 55 Hz × 12 s = 660 cycles, and C2 = 785/12 Hz gives exactly 785.
    Samples s = Silence(kLoopSeconds);
    AddNote(s, {.length = kLoopSeconds, .frequency = drone, .amplitude = 0.2f, .attack = 0.0, .release = 0.0});
    return s;
}

constexpr double kEighth = 0.25;
constexpr int kBars = 6;

Samples MenuMusic()
{
    Samples s = LoopWithDrone(A1);
    const std::array<std::array<double, 4>, kBars> chords = {{{A3, C4, E4, A3 * 2},
                                                              {F3, A3, C4, F3 * 2},
                                                              {C4, E4, G4, C5},
                                                              {G3, B3, D4, G3 * 2},
                                                              {A3, C4, E4, A3 * 2},
                                                              {GS3, B3, E4, GS3 * 2}}};
    constexpr std::array kPattern = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < kBars; ++bar) {
        for (std::size_t i = 0; i < kPattern.size(); ++i) {
            // The eighths are counted across bars. The last note starts at 47 × 0.25 + 0.02 =
            // 11.77 s and ends at 11.99 s, inside the 12 s buffer.
            const double start = (bar * 8 + static_cast<int>(i)) * kEighth + kLoopMargin;
            // kPattern indexes the bar's four-note chord, climbing up and back down over the eight
            // eighths.
            AddNote(s, {.start = start, .length = 0.22, .frequency = chords[static_cast<std::size_t>(bar)][static_cast<std::size_t>(kPattern[i])],
                        .amplitude = 0.35f, .decay = 0.25, .release = 0.04, .partials = kSoft});
        }
    }
    return s;
}

Samples EndgameMusic()
{
    Samples s = LoopWithDrone(C2);
    constexpr std::array kMelody = {G4, C5, E5, G5, E5, G5, C6, G5, C5, E5, G5, E5,
                                    G4, C5, E5, G5, C6, G5, E5, C5, G4, E5, C5, C5};
    for (std::size_t i = 0; i < kMelody.size(); ++i) {
        // One note is played per two eighths, so 24 notes fill 12 s. The last starts at 11.52 s
        // and ends at 11.97 s.
        const double start = static_cast<double>(i) * 2.0 * kEighth + kLoopMargin;
        AddNote(s, {.start = start, .length = 0.45, .frequency = kMelody[i], .amplitude = 0.3f, .attack = 0.03,
                    .decay = 0.6, .release = 0.06, .partials = kBrass});
        // Every fourth melody note is doubled an octave below and held for 0.9 s. The last
        // doubling, at i = 20, ends at 10.92 s.
        if (i % 4 == 0)
            AddNote(s, {.start = start, .length = 0.9, .frequency = kMelody[i] / 2.0, .amplitude = 0.2f, .attack = 0.03,
                        .decay = 0.8, .release = 0.1, .partials = kBrass});
    }
    return s;
}

Samples RaceMusic()
{
    Samples s = LoopWithDrone(A1);
    // The fixed seed makes the race loop's noise the same on every run, whatever the variant.
    Noise noise(7);
    constexpr std::array kBass = {A2, A1 * 2, E2, A2, F2, F2, G2, E2};
    for (int eighth = 0; eighth < kBars * 8; ++eighth) {
        const double start = eighth * kEighth + kLoopMargin;
        AddNote(s, {.start = start, .length = 0.22, .frequency = kBass[static_cast<std::size_t>(eighth % 8)],
                    .amplitude = 0.3f, .decay = 0.15, .release = 0.03, .partials = kSaw});
        // Even eighths get a pure tone falling from 150 to 45 Hz. Odd eighths get a 40 ms burst of
        // high-passed noise.
        if (eighth % 2 == 0) {
            AddNote(s, {.start = start, .length = 0.18, .frequency = 150.0, .glideTo = 45.0, .amplitude = 0.6f,
                        .attack = 0.002, .decay = 0.06, .release = 0.02});
        } else {
            AddNoise(s, {.envelope = {.start = start, .length = 0.04, .amplitude = 0.25f, .attack = 0.001, .decay = 0.015},
                         .lowpass = 0.3f, .lowpassTo = 0.3f, .highpass = true},
                     noise);
        }
        // Eighths 2, 6, 10 and so on get a further, longer burst of low-passed noise on top.
        if (eighth % 4 == 2)
            AddNoise(s, {.envelope = {.start = start, .length = 0.14, .amplitude = 0.4f, .attack = 0.001, .decay = 0.05},
                         .lowpass = 0.6f, .lowpassTo = 0.6f},
                     noise);
    }
    return s;
}

// The name is compared with the family part of a file name. make renders one variant, and music
// marks the loops that also get an Ogg file.
struct Family
{
    std::string_view name;
    Samples (*make)(Variant);
    bool music = false;
};

// clang-format off
constexpr std::array kFamilies = {
    Family{"splash - intro", Chimes},
    Family{"levelSelection - Selection", Blip},
    Family{"rover - brake", Screech},
    Family{"rover - accelerate", Engine},
    Family{"item - checkpoint", Chime},
    Family{"item - boost", Whoosh},
    Family{"item - trackClear", Cleared},
    Family{"item - trackFail", Failed},
    Family{"levelSelection - BGM", [](Variant) { return MenuMusic(); }, true},
    Family{"endgame", [](Variant) { return EndgameMusic(); }, true},
    Family{"level - bgm", [](Variant) { return RaceMusic(); }, true},
};
// clang-format on

const Family& FamilyOf(std::string_view fileName)
{
    const SoundName name = Split(fileName);
    // The projection compares each Family::name with the parsed family. The match is exact, so
    // case and spacing must agree.
    const auto found = std::ranges::find(kFamilies, name.family, &Family::name);
    if (found == kFamilies.end())
        throw std::runtime_error("no sound family makes " + std::string(fileName));
    return *found;
}

std::string Slashed(std::string path)
{
    // Turns every backslash into a forward slash, so the jukebox path matches the "/"-separated
    // level paths in the set.
    std::ranges::replace(path, '\\', '/');
    return path;
}

} // namespace

Samples SynthesizeSound(std::string_view fileName)
{
    const int number = Split(fileName).number;
    // Example: number 3 gives pitch 1.06 and seed 4, and number 0 gives pitch 1.0 and seed 1.
    Samples samples = FamilyOf(fileName).make({1.0 + 0.02 * number, static_cast<std::uint32_t>(number) + 1u});
    Normalize(samples, kPeak);
    return samples;
}

bool IsMusicLoop(std::string_view fileName)
{
    return FamilyOf(fileName).music;
}

std::vector<std::string> SoundFilePaths()
{
    // The set drops repeats when several rows name the same file, and it sorts the paths, so the
    // write order is fixed.
    std::set<std::string> paths;
    for (const LevelDef* level : kLevels) {
        for (const ObjectDef& object : level->objects) {
            if (KindOf(object.cls) == ObjectKind::Sound)
                paths.insert(std::string("Sounds/") + object.resource);
        }
    }
    paths.insert(Slashed(kJukeBoxTrack));
    return {paths.begin(), paths.end()};
}

void WriteSounds(const std::string& resourcesFolder)
{
    for (const std::string& path : SoundFilePaths()) {
        // When the path has no '/', rfind returns npos, and npos + 1 wraps to 0, so the whole path
        // is used.
        const std::string fileName = path.substr(path.rfind('/') + 1);
        const Samples samples = SynthesizeSound(fileName);
        const std::string target = resourcesFolder + "/" + path;
        Canvas::WriteBytes(SoundFiles::PcmWav(1, kSampleRate, 16, SoundFiles::Pcm(samples, 16)), target);
        if (IsMusicLoop(fileName)) {
            // Cutting 4 characters removes ".wav", which Split has already required of the name.
            const std::string twin = target.substr(0, target.size() - 4) + ".ogg";
            Canvas::WriteBytes(SoundFiles::EncodeOgg(1, kSampleRate, samples, kOggSerial), twin);
        }
    }
}

} // namespace Resgen
