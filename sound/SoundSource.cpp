/*
 * Wraps one OpenAL source for the engine. Create generates it, Attach binds a single buffer for
 * static data or queues every buffer otherwise, and Detach and Destroy undo that. Stop, Rewind and
 * Play change the playing flag only after OpenAL accepts the call, and a streamed source is
 * rewound on each stop so its queue restarts from the beginning. The engine calls the private
 * operations under its sources mutex, while the public setters take the OpenAL error lock
 * themselves and keep a value only when OpenAL took it.
 */
#include "sound/SoundSource.h"

#include "sound/OpenALError.h"
#include "sound/SoundData.h"

#include <cmath>
#include <vector>

namespace {

// Source ids are unique for the whole process; the first is 1.
std::atomic<int> sourceCounter{0};

} // namespace

bool SoundSource::Create(bool isRelative, bool loop)
{
    // Refused so a second call cannot overwrite the generated name.
    if (created)
        return false;
    ClearOpenALError();
    alGenSources(1, &name);
    if (!OpenALSucceeded()) {
        name = 0;
        return false;
    }
    alSourcei(name, AL_SOURCE_RELATIVE, isRelative ? AL_TRUE : AL_FALSE);
    // A failure after generation deletes the source again, leaving name 0.
    if (!OpenALSucceeded() || !SetLooping(loop)) {
        alDeleteSources(1, &name);
        name = 0;
        return false;
    }
    relative = isRelative;
    // The id is taken only on success, so failed creates use none.
    id = ++sourceCounter;
    created = true;
    return true;
}

bool SoundSource::Attach(SoundData* newData)
{
    if (newData == nullptr)
        return Detach();
    // Stopped before the buffers change, as OpenAL does not let a playing source's buffer be
    // replaced.
    Stop();
    if (data != nullptr && !Detach())
        return false;
    const std::vector<ALuint>& buffers = newData->GetBuffers();
    // Refused after the old data was already detached, so the source is left empty.
    if (buffers.empty())
        return false;
    ClearOpenALError();
    if (buffers.size() == 1) {
        alSourcei(name, AL_BUFFER, static_cast<ALint>(buffers[0]));
        if (!OpenALSucceeded())
            return false;
        kind = SoundSourceStatic;
        // kind is set first because SetLooping calls OpenAL only for static sources; this applies
        // the kept looping flag to the new buffer.
        if (!SetLooping(looping)) {
            kind = SoundSourceNone;
            return false;
        }
        data = newData;
        return true;
    }
    // The update thread loops queued kinds; OpenAL's looping would replay
    // the queue and never report a buffer as processed.
    alSourcei(name, AL_LOOPING, AL_FALSE);
    data = newData;
    QueueAllBuffers();
    if (!OpenALSucceeded()) {
        data = nullptr;
        return false;
    }
    // Example: two buffers with split 0.25 give intro-then-loop; two buffers with split 0, or
    // three buffers, give streamed.
    kind = buffers.size() == 2 && newData->GetSplit() != 0.0f ? SoundSourceIntroThenLoop : SoundSourceStreamed;
    return true;
}

bool SoundSource::Detach()
{
    Stop();
    kind = SoundSourceNone;
    ClearOpenALError();
    // Buffer 0 clears a single buffer or the whole queue.
    alSourcei(name, AL_BUFFER, 0);
    if (!OpenALSucceeded())
        return false;
    data = nullptr;
    return true;
}

bool SoundSource::Destroy()
{
    if (name == 0)
        return false;
    // Deletion is tried even when detaching failed, and the source counts as gone either way; true
    // only when both steps worked.
    const bool detached = Detach();
    ClearOpenALError();
    alDeleteSources(1, &name);
    const bool deleted = OpenALSucceeded();
    name = 0;
    created = false;
    return detached && deleted;
}

bool SoundSource::Rewind()
{
    ALint state = 0;
    // Read before the stop below, which would turn a playing source to stopped.
    const bool wasPlaying = QueryState(state) && state == AL_PLAYING;
    if (kind == SoundSourceStreamed) {
        ClearOpenALError();
        alSourceStop(name);
        if (!OpenALSucceeded())
            return false;
        ALint processed = 0;
        // Without data, processed stays 0 and no refill is tried.
        if (data != nullptr)
            alGetSourcei(name, AL_BUFFERS_PROCESSED, &processed);
        // Only the buffers OpenAL reports processed are unqueued; the data is rewound first so
        // RefillAndQueueAll fills them from the start.
        if (processed > 0) {
            data->Rewind();
            std::vector<ALuint> unqueued(static_cast<std::size_t>(processed));
            alSourceUnqueueBuffers(name, processed, unqueued.data());
            RefillAndQueueAll();
        }
    }
    ClearOpenALError();
    alSourceRewind(name);
    if (!OpenALSucceeded())
        return false;
    // Restarts only what was playing; a paused or stopped source stays rewound and silent.
    return !wasPlaying || Play();
}

bool SoundSource::Stop()
{
    ClearOpenALError();
    alSourceStop(name);
    if (!OpenALSucceeded())
        return false;
    playing = false;
    // For a streamed source the answer is Rewind's, and since the source is stopped by then,
    // Rewind does not restart it.
    return kind == SoundSourceStreamed ? Rewind() : true;
}

bool SoundSource::Play()
{
    ClearOpenALError();
    alSourcePlay(name);
    if (!OpenALSucceeded())
        return false;
    playing = true;
    return true;
}

bool SoundSource::IsPlayingOrPaused() const
{
    ALint state = 0;
    return QueryState(state) && (state == AL_PLAYING || state == AL_PAUSED);
}

bool SoundSource::QueryState(ALint& state) const
{
    ClearOpenALError();
    alGetSourcei(name, AL_SOURCE_STATE, &state);
    return OpenALSucceeded();
}

bool SoundSource::SetPosition(const Math::Vector3D& value)
{
    const OpenALErrorLock errorLock;
    ClearOpenALError();
    alSource3f(name, AL_POSITION, value.x, value.y, value.z);
    if (!OpenALSucceeded())
        return false;
    position = value;
    return true;
}

bool SoundSource::SetVolume(float value)
{
    if (!SetFloat(AL_GAIN, value))
        return false;
    gain = value;
    return true;
}

bool SoundSource::SetPitch(float value)
{
    if (!SetFloat(AL_PITCH, value))
        return false;
    pitch = value;
    return true;
}

bool SoundSource::SetReferenceDistance(float value)
{
    if (!SetFloat(AL_REFERENCE_DISTANCE, value))
        return false;
    referenceDistance = value;
    return true;
}

bool SoundSource::SetLooping(bool value)
{
    if (kind == SoundSourceStatic) {
        const OpenALErrorLock errorLock;
        ClearOpenALError();
        alSourcei(name, AL_LOOPING, value ? AL_TRUE : AL_FALSE);
        if (!OpenALSucceeded())
            return false;
    }
    looping = value;
    return true;
}

bool SoundSource::SetFloat(ALenum parameter, float value)
{
    // OpenAL takes an infinite gain, pitch or distance; none is a level
    // the game can mean.
    if (!std::isfinite(value))
        return false;
    const OpenALErrorLock errorLock;
    ClearOpenALError();
    alSourcef(name, parameter, value);
    return OpenALSucceeded();
}

void SoundSource::RefillAndQueueAll()
{
    // A buffer that gets no bytes is left out, so near the end of data fewer buffers are queued.
    for (ALuint buffer : data->GetBuffers()) {
        if (data->FillBuffer(buffer) > 0)
            alSourceQueueBuffers(name, 1, &buffer);
    }
}

void SoundSource::QueueAllBuffers()
{
    const std::vector<ALuint>& buffers = data->GetBuffers();
    alSourceQueueBuffers(name, static_cast<ALsizei>(buffers.size()), buffers.data());
}
