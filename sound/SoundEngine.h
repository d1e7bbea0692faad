#pragma once

#include "core/Base.h"
#include "core/String.h"
#include "core/ThreadManager.h"
#include "math/Vector3D.h"
#include "sound/SoundSource.h"

#include <AL/alc.h>

#include <cstddef>
#include <list>
#include <memory>
#include <vector>

class SoundData;

// The only sound output: an OpenAL device and context, the sources that play
// loaded sound data, the listener, and one update thread that keeps streamed
// and intro-then-loop sources going and notices when sources have ended.
//
// Every operation belongs to the main thread. The sources mutex guards the
// source list and every multi-step change of a source's OpenAL state; the
// update thread takes it for a whole pass. Single OpenAL calls (pause, the
// state and listener queries and setters, the loaders) go without it, under
// the lock of OpenAL's one error flag (OpenALErrorLock).
class SoundEngine : public Core::Base {
public:
    // Lists OpenAL's devices and binds the decoder table; opens nothing.
    SoundEngine();
    // The same for a given device list, in ParseDeviceNames's form.
    SoundEngine(const char* deviceList, const char* defaultDevice);
    // Shuts the engine down and unbinds the decoder table.
    ~SoundEngine() override;
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Fills the process-wide decoder table once; later calls do nothing.
    static void BindVorbisFile();
    // Clears it: Ogg Vorbis sounds then fail to open.
    static void UnbindVorbisFile();

    // Reads a list of zero-ended names closed by an empty name (null reads
    // as empty) into names. Answers the position of the last name equal to
    // defaultName, 0 when none is.
    static int ParseDeviceNames(const char* list, const char* defaultName, std::vector<Core::String>& names);

    // Opens the listed device at deviceIndex (the default device when the
    // index is not listed), its context and the update thread, which passes
    // over the sources every periodMs milliseconds. False when already
    // initialised or when any part fails; a failure leaves nothing open.
    bool Init(int deviceIndex, int periodMs);
    // Stops the thread, deletes every source and all sound data, closes the
    // context and the device. Sources are invalid afterwards.
    void Shutdown();

    // A new source in the engine's list playing data; null for null data or
    // on failure.
    SoundSource* AcquireSource(SoundData* data, bool relative, bool loop);
    // Stops, detaches and frees a source of the list; false for any other
    // pointer.
    bool ReleaseSource(SoundSource* source);
    // True only when the source was not playing and now plays (a paused
    // source resumes).
    bool Play(SoundSource* source);
    // Stops it and clears its playing flag; a streamed source is rewound.
    bool Stop(SoundSource* source);
    bool Pause(SoundSource* source);
    bool Rewind(SoundSource* source);
    // OpenAL's state is playing.
    bool IsPlaying(SoundSource* source) const;
    // The engine's playing flag: set by Play, cleared by Stop and by the
    // update thread once the source has ended.
    bool IsActive(SoundSource* source) const;
    // Deletes every source (the first one too) and all sound data.
    void StopAndFreeAll();

    bool SetListenerPosition(const Math::Vector3D& position);
    const Math::Vector3D& GetListenerPosition() const { return listenerPosition; }
    // The master volume; a negative or non-finite gain is refused and not
    // stored. OpenAL refuses these, and a position that is not finite.
    bool SetListenerGain(float gain);
    float GetListenerGain() const { return listenerGain; }
    // 0 none, 1 to 6 inverse, inverse clamped, linear, linear clamped,
    // exponent, exponent clamped. A larger index is stored without a call.
    bool SetDistanceModel(unsigned index);
    unsigned GetDistanceModel() const { return distanceModel; }

    // The whole sound in one buffer (split 0 or less) or in an intro and a
    // loop part split at that fraction of it (clamped to 1); cached under
    // the name and the split as clamped. Null when the file does not load.
    // The three loaders name a file that does not load, with the reason, once
    // on stderr, its path with '/'. Without a device they load nothing and
    // say nothing.
    SoundData* LoadStatic(const Core::String& name, float split);
    // A file kept open that refills max(count, 2) buffers of about the
    // given seconds each. Not cached.
    SoundData* LoadStreamed(const Core::String& name, float seconds, unsigned count);
    // Static when the decoded size is below the threshold, otherwise
    // streamed in two buffers of half a second.
    SoundData* LoadAuto(const Core::String& name, unsigned threshold);
    // The data cached under exactly this name (case matters) and split.
    SoundData* FindCached(const Core::String& name, float split) const;
    // Frees every loaded sound and empties the cache; the sources that
    // played one are stopped and keep no data.
    void FreeAllSoundData();

    bool IsInitialised() const { return initialised; }
    const std::vector<Core::String>& GetDeviceNames() const { return deviceNames; }
    int GetDefaultDeviceIndex() const { return defaultDevice; }
    float GetSpeedOfSound() const { return speedOfSound; }
    const Core::String& GetVendor() const { return vendor; }
    const Core::String& GetVersion() const { return version; }
    const Core::String& GetRenderer() const { return renderer; }
    SoundSource* GetFirstSource() const { return firstSource; }
    std::size_t GetSourceCount() const { return sources.size(); }
    std::size_t GetSoundDataCount() const { return dataList.size(); }
    std::size_t GetCacheSize() const { return cache.size(); }

private:
    struct CacheEntry {
        Core::String name;
        float split;
        SoundData* data;
    };

    static void UpdateThread(PAL::Thread* thread);
    // One visit of every playing source; under the sources mutex.
    void UpdatePass();
    static void UpdateStatic(SoundSource& source);
    static void UpdateIntroThenLoop(SoundSource& source);
    static void UpdateStreamed(SoundSource& source);

    bool StartUpdateThread();
    // Waits until the thread has left and frees the mutexes and condition.
    void StopUpdateThread();
    // Everything Init built, in an order that keeps the context current
    // while sources and buffers are deleted.
    void Teardown();
    void DestroySources();
    void DeleteSoundData();

    // Declared first so it is destroyed last, after everything its thread
    // and mutexes served.
    PAL::ThreadManager threadManager;
    bool initialised = false;
    PAL::Thread* updateThread = nullptr;
    PAL::Mutex* sourcesMutex = nullptr;
    PAL::Mutex* shutdownMutex = nullptr;
    PAL::Condition* shutdownCondition = nullptr;
    bool threadLeft = false; // under the shutdown mutex
    std::vector<Core::String> deviceNames;
    int defaultDevice = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Core::String vendor;
    Core::String version;
    Core::String renderer;
    std::vector<std::unique_ptr<SoundData>> dataList;
    std::vector<CacheEntry> cache;
    Math::Vector3D listenerPosition;
    float listenerGain = 1.0f;
    float speedOfSound = 0.0f;
    unsigned distanceModel = 2;
    SoundSource* firstSource = nullptr;
    // Nodes keep a source's address until it is released.
    std::list<SoundSource> sources;
    int period = 1;
};
