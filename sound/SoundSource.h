#pragma once

#include "math/Vector3D.h"

#include <AL/al.h>

#include <atomic>

class SoundData;

// How a source holds its data.
enum SoundSourceKind : int {
    SoundSourceNone = 0,
    SoundSourceStatic = 1,        // one buffer
    SoundSourceIntroThenLoop = 2, // an intro buffer queued before the loop part
    SoundSourceStreamed = 3,      // a ring of buffers the update thread refills
};

// One OpenAL source and the engine's record of it. The engine keeps sources
// in its list; the setters are single OpenAL calls that keep the value only
// when OpenAL took it, made under the lock of OpenAL's error flag, which the
// update thread holds for its passes.
class SoundSource {
public:
    SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Each setter refuses NaN, infinities and what OpenAL refuses (a
    // negative gain, pitch or distance), keeping the value it had.
    bool SetPosition(const Math::Vector3D& value);
    bool SetVolume(float value);
    float GetVolume() const { return gain; }
    bool SetPitch(float value);
    float GetPitch() const { return pitch; }
    bool SetReferenceDistance(float value);
    // OpenAL loops a static source itself; the update thread loops the
    // other kinds, so for them only the flag changes.
    bool SetLooping(bool value);
    SoundData* GetSoundData() const { return data; }

    SoundSourceKind GetKind() const { return kind; }
    int GetId() const { return id; }
    ALuint GetName() const { return name; }
    const Math::Vector3D& GetPosition() const { return position; }
    float GetReferenceDistance() const { return referenceDistance; }
    bool IsRelative() const { return relative; }
    bool IsLooping() const { return looping; }
    // The engine's own record: set by a successful play, cleared by a stop,
    // a detach, or the update thread when the source has ended.
    bool IsActive() const { return playing; }

private:
    friend class SoundEngine;

    // The engine's operations, made under its sources lock.
    bool Create(bool relative, bool loop);
    // Stops the source and plays data from now on; null detaches.
    bool Attach(SoundData* data);
    bool Detach();
    // Detaches and deletes the OpenAL source.
    bool Destroy();
    // Back to the start; a streamed source is refilled from the start of
    // its data, and a playing source keeps playing.
    bool Rewind();
    // Stops it; a streamed source is rewound (that result is returned).
    bool Stop();
    // alSourcePlay, setting the playing flag when it goes through.
    bool Play();
    bool IsPlayingOrPaused() const;
    // The state of the OpenAL source; false when the query fails.
    bool QueryState(ALint& state) const;
    bool SetFloat(ALenum parameter, float value);
    // Every buffer of the data in order that gets a chunk is queued.
    void RefillAndQueueAll();
    void QueueAllBuffers();

    bool created = false;
    SoundSourceKind kind = SoundSourceNone;
    int id = 0;
    Math::Vector3D position;
    bool relative = false;
    // Written by the main thread, read by the update thread.
    std::atomic<bool> looping{false};
    // Read without the sources lock by the main thread.
    std::atomic<bool> playing{false};
    float gain = 1.0f;
    float pitch = 1.0f;
    float referenceDistance = 0.0f;
    ALuint name = 0;
    SoundData* data = nullptr;
};
