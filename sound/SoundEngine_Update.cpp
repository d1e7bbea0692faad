// The update thread: keeps streamed and intro-then-loop sources fed and
// notices sources that have ended. A pass allocates nothing unless a stream
// ends and is rewound.
#include "sound/SoundEngine.h"

#include "sound/OpenALError.h"
#include "sound/SoundData.h"

#include <algorithm>

void SoundEngine::UpdateThread(PAL::Thread* thread)
{
    auto* engine = static_cast<SoundEngine*>(thread->GetUserData());
    const auto period = static_cast<unsigned>(std::max(engine->period, 1));
    while (thread->IsRunning()) {
        if (PAL::ThreadManager::LockMutex(engine->sourcesMutex)) {
            {
                const OpenALErrorLock errorLock;
                engine->UpdatePass();
            }
            PAL::ThreadManager::UnlockMutex(engine->sourcesMutex);
        }
        PAL::ThreadManager::Sleep(period, thread);
    }
    PAL::ThreadManager::LockMutex(engine->shutdownMutex);
    engine->threadLeft = true;
    PAL::ThreadManager::SignalCondition(engine->shutdownCondition, false);
    PAL::ThreadManager::UnlockMutex(engine->shutdownMutex);
}

void SoundEngine::UpdatePass()
{
    for (SoundSource& source : sources) {
        if (!source.playing)
            continue;
        switch (source.kind) {
        case SoundSourceStatic:
            UpdateStatic(source);
            break;
        case SoundSourceIntroThenLoop:
            UpdateIntroThenLoop(source);
            break;
        case SoundSourceStreamed:
            UpdateStreamed(source);
            break;
        case SoundSourceNone:
            break;
        }
    }
}

void SoundEngine::UpdateStatic(SoundSource& source)
{
    if (source.IsPlayingOrPaused())
        return;
    ClearOpenALError();
    alSourceStop(source.name);
    if (OpenALSucceeded())
        source.playing = false;
}

void SoundEngine::UpdateIntroThenLoop(SoundSource& source)
{
    // Without looping the intro and the loop part simply play once.
    if (!source.looping)
        return;
    ALint processed = 0;
    alGetSourcei(source.name, AL_BUFFERS_PROCESSED, &processed);
    ALuint unqueued[2] = {};
    if (processed == 1) {
        // The intro is done and the loop part plays: let OpenAL repeat it.
        alSourceUnqueueBuffers(source.name, 1, unqueued);
        alSourcei(source.name, AL_LOOPING, AL_TRUE);
    } else if (processed == 2) {
        // Both ran out before a pass saw the switch: start the loop part.
        alSourceUnqueueBuffers(source.name, 2, unqueued);
        const ALuint loopPart = source.data->GetBuffers()[1];
        alSourceQueueBuffers(source.name, 1, &loopPart);
        alSourcei(source.name, AL_LOOPING, AL_TRUE);
        source.Play();
    }
}

void SoundEngine::UpdateStreamed(SoundSource& source)
{
    SoundData& data = *source.data;
    ALint processed = 0;
    alGetSourcei(source.name, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        ClearOpenALError();
        alSourceUnqueueBuffers(source.name, 1, &buffer);
        if (!OpenALSucceeded())
            break;
        long bytes = data.FillBuffer(buffer);
        if (bytes == 0 && source.looping) {
            data.Rewind();
            bytes = data.FillBuffer(buffer);
        }
        // A buffer that got nothing stays out of the queue.
        if (bytes > 0)
            alSourceQueueBuffers(source.name, 1, &buffer);
    }
    if (source.IsPlayingOrPaused())
        return;

    ALint queued = 0;
    alGetSourcei(source.name, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) {
        // Starved: the refills came after the queue ran dry.
        source.Play();
    } else if (source.looping) {
        data.Rewind();
        source.RefillAndQueueAll();
        source.Play();
    } else {
        // The stream has ended: queue the buffers again so the source can
        // be rewound and refilled from the start, ready to play again. The
        // main thread reads the flag without the lock: it is cleared only
        // once the source is ready.
        source.QueueAllBuffers();
        ClearOpenALError();
        alSourceStop(source.name);
        if (OpenALSucceeded()) {
            source.Rewind();
            source.playing = false;
        }
    }
}
