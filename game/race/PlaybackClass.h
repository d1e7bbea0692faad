#pragma once

#include "core/Object.h"
#include "framework/StepTime.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Core {
class File;
}

namespace Kelvane {
class Sprite;
}

// A ghost file: a little-endian int32 count of floats, then the floats, three
// per sample: the car body's x, y and rotation angle.
// Ten hours of samples at ten a second: no run is longer.
inline constexpr std::int32_t kMaxGhostFloats = 1080000;
// The samples of a ghost file as the game writes it: a count of whole
// samples, at most kMaxGhostFloats floats, and exactly that many finite
// floats after it. Any other file is damaged: no samples, and why (when
// given) says what is wrong with it; a count of 0 is an empty run.
std::vector<float> ReadGhostSamples(Core::File& file, std::string* why = nullptr);
void WriteGhostSamples(Core::File& file, const std::vector<float>& samples);

// The ghost replay of a track: records the car body's pose every interval of
// the run, and moves the level's sprite "ghost" along the samples of the
// track's ghost file in step with the run, fading it out once they end. The
// race level holds it as a member and stores it in its own record.
class PlaybackClass : public Core::Object
{
    KEL_CLASS(PlaybackClass, "PlaybackClass")

    static constexpr int kFirstTrack = 1;
    static constexpr int kLastTrack = 10;

    PlaybackClass() = default;
    // A new, empty replay.
    PlaybackClass(const PlaybackClass& other);

    // Finds "ghost" (hidden far below the track) and "body", and loads the
    // ghost file of tracks 1 to 10; other tracks have none.
    void Start(int trackNumber, float interval);
    // Both runs as they stand, the ghost file's samples with them, so that a
    // load goes on with the same ghost even when the file changed since.
    void Write(Core::File& file) override;
    // A record of the previous version holds nothing of the replay: it stays
    // as built, without a ghost and without recording.
    void Read(Core::File& file) override;
    // After a load whose record held the replay: the sprites and the track's
    // ghost file found again, the ghost file left as it is.
    void GoOnAfterLoad(int trackNumber, float interval);
    // Records a sample when one is due, then places the ghost.
    void Update(float dt);
    void SetStopped(bool stopped) { stopped_ = stopped; }
    // Writes the recorded samples to the track's ghost file; false (with a
    // line on stderr) when it could not, and when the track has none.
    bool Save();
    // A file without a sample is no ghost; one that cannot be read or is
    // damaged is named on stderr with the reason, once.
    void Load(const std::string& relativePath);

    const std::vector<float>& GetRecordedSamples() const { return recorded_; }
    const std::vector<float>& GetLoadedSamples() const { return loaded_; }
    bool IsLoaded() const { return isLoaded_; }
    const std::string& GetPath() const { return path_; }

private:
    void FindObjects(int trackNumber, float interval);
    // The pose of loaded sample index.
    Math::Vector2D LoadedPosition(std::size_t index) const;
    float LoadedAngle(std::size_t index) const;
    std::size_t LoadedSampleCount() const;

    std::vector<float> recorded_;
    std::vector<float> loaded_;
    // Not owned: the level's layers hold them.
    Kelvane::Sprite* ghost_ = nullptr;
    std::string path_;
    float interval_ = 0.0f;
    Kelvane::StepTime timer_;
    bool stopped_ = false;
    Math::Vector2D toPosition_;
    Math::Vector2D fromPosition_;
    bool isLoaded_ = false;
    float fromAngle_ = 0.0f;
    float toAngle_ = 0.0f;
    Kelvane::Sprite* body_ = nullptr;
    std::size_t sampleIndex_ = 0;
    Kelvane::StepTime fadeTime_;
    // Read from a saved game: the sprites are found after the load.
    bool objectsToFind_ = false;
};
