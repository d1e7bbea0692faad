/*
 * Runs the engine's device and source side. Construction lists OpenAL's devices and picks the
 * default. Init opens a device and context, starts the update thread and creates the first source,
 * and Teardown undoes all of that whether Init finished or failed part way. Sources live in a
 * std::list guarded by the sources mutex, which the update thread also takes for each pass, so
 * acquire, release, play, stop and rewind lock it around their multi-step OpenAL work. Pause and
 * the listener setters skip that mutex and only clear and read the error flag under
 * OpenALErrorLock.
 */
#include "sound/SoundEngine.h"

#include "sound/OpenALError.h"
#include "sound/QuietSoundLibraries.h"
#include "sound/SoundData.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// SetDistanceModel's index to OpenAL's model.
constexpr ALenum distanceModels[] = {
    AL_NONE,
    AL_INVERSE_DISTANCE,
    AL_INVERSE_DISTANCE_CLAMPED,
    AL_LINEAR_DISTANCE,
    AL_LINEAR_DISTANCE_CLAMPED,
    AL_EXPONENT_DISTANCE,
    AL_EXPONENT_DISTANCE_CLAMPED,
};

Core::String ReadString(ALenum parameter)
{
    const ALchar* text = alGetString(parameter);
    // A null answer from alGetString becomes an empty string rather than being handed to the
    // String constructor.
    return text != nullptr ? Core::String(text) : Core::String();
}

// Quiets the sound libraries before OpenAL is first asked anything.
const char* QuietDeviceList()
{
    QuietSoundLibraries();
    // A null device asks for the whole list: names each ended by a zero and closed by an empty
    // name, the form ParseDeviceNames reads.
    return alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
}

} // namespace

// Braces: the list goes first, before OpenAL is asked anything else.
SoundEngine::SoundEngine()
    : SoundEngine{QuietDeviceList(), alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER)}
{
}

// Only records the names and the default index; nothing opens until Init, so an empty list leaves
// deviceNames empty and Init then fails.
SoundEngine::SoundEngine(const char* deviceList, const char* defaultName)
{
    defaultDevice = ParseDeviceNames(deviceList, defaultName, deviceNames);
    BindVorbisFile();
}

SoundEngine::~SoundEngine()
{
    Shutdown();
    UnbindVorbisFile();
}

// Example: list "A\0B\0A\0\0" with defaultName "A" gives names {A, B, A} and 2, because the loop
// keeps the last match; defaultName "C" or null gives 0.
int SoundEngine::ParseDeviceNames(const char* list, const char* defaultName, std::vector<Core::String>& names)
{
    names.clear();
    // Each step skips a name and its zero; the closing empty name ends the loop, and a null list
    // leaves names empty.
    for (const char* name = list; name != nullptr && *name != '\0'; name += std::strlen(name) + 1)
        names.emplace_back(name);
    // 0 is also answered for an empty list, so Init checks the count before indexing.
    int index = 0;
    for (std::size_t i = 0; defaultName != nullptr && i < names.size(); ++i) {
        if (names[i] == defaultName)
            index = static_cast<int>(i);
    }
    return index;
}

bool SoundEngine::Init(int deviceIndex, int periodMs)
{
    // A second call is refused, leaving the open device, context and thread as they are.
    if (initialised)
        return false;
    // Stored before the thread starts, because UpdateThread reads period once on entry.
    period = periodMs;
    // The thread starts before any device opens; every failure below goes through Teardown, which
    // stops it again.
    if (!StartUpdateThread())
        return false;

    // Without any device there is no name to open, not even a default one.
    const int count = static_cast<int>(deviceNames.size());
    if (count != 0) {
        // An index outside the list, such as -1, or 5 with three names, falls back to
        // defaultDevice.
        const int chosen = deviceIndex >= 0 && deviceIndex < count ? deviceIndex : defaultDevice;
        device = alcOpenDevice(deviceNames[static_cast<std::size_t>(chosen)].c_str());
    }
    if (device != nullptr)
        context = alcCreateContext(device, nullptr);
    // Covers a device that did not open, where context stays null, as well as a context that could
    // not be made current.
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        Teardown();
        return false;
    }

    // The first source is relative and not looping; its list node keeps the address that
    // firstSource holds. If the lock is not taken, no first source is made and Init goes on.
    if (PAL::ThreadManager::LockMutex(sourcesMutex)) {
        sources.emplace_back();
        const bool created = sources.back().Create(true, false);
        if (created)
            firstSource = &sources.back();
        else
            sources.pop_back();
        // Unlocked before Teardown, which destroys this mutex in StopUpdateThread.
        PAL::ThreadManager::UnlockMutex(sourcesMutex);
        if (!created) {
            Teardown();
            return false;
        }
    }

    bool queried = false;
    {
        // The error lock keeps the clear, the query and the check together, so another thread's
        // OpenAL error is not read as this query's.
        const OpenALErrorLock errorLock;
        ClearOpenALError();
        alGetFloatv(AL_SPEED_OF_SOUND, &speedOfSound);
        queried = OpenALSucceeded();
    }
    // Applies the stored model to the new context: 2, inverse clamped, unless set earlier.
    if (!queried || !SetDistanceModel(distanceModel)) {
        Teardown();
        return false;
    }
    vendor = ReadString(AL_VENDOR);
    version = ReadString(AL_VERSION);
    renderer = ReadString(AL_RENDERER);
    initialised = true;
    return true;
}

// Does nothing before a successful Init; a failed Init has already torn down.
void SoundEngine::Shutdown()
{
    if (initialised)
        Teardown();
}

bool SoundEngine::StartUpdateThread()
{
    // The thread needs all three objects; if any is null no thread is made and StopUpdateThread is
    // handed the partial set.
    sourcesMutex = threadManager.CreateMutex(0);
    shutdownMutex = threadManager.CreateMutex(0);
    shutdownCondition = threadManager.CreateCondition();
    // Reset so the stop wait cannot pass on a flag left by an earlier thread.
    threadLeft = false;
    if (sourcesMutex != nullptr && shutdownMutex != nullptr && shutdownCondition != nullptr)
        updateThread = threadManager.CreateThread(&SoundEngine::UpdateThread, nullptr, this,
                                                  PAL::ThreadManager::GetPriorityLevels().normal, false);
    if (updateThread != nullptr)
        return true;
    StopUpdateThread();
    return false;
}

void SoundEngine::StopUpdateThread()
{
    if (updateThread != nullptr) {
        // Holding the shutdown mutex from before the stop request means the
        // thread's signal cannot come before the wait; the predicate covers
        // a wake-up that is not that signal.
        PAL::ThreadManager::LockMutex(shutdownMutex);
        // The thread's exit is detected through threadLeft, which it sets under shutdownMutex as
        // it leaves.
        threadManager.StopThread(updateThread, false);
        PAL::ThreadManager::WaitCondition(shutdownCondition, shutdownMutex, [this] { return threadLeft; });
        PAL::ThreadManager::UnlockMutex(shutdownMutex);
        updateThread = nullptr;
    }
    // Reached after a stop and from a failed StartUpdateThread; nulling the pointers lets a later
    // call skip the thread and pass nulls here.
    threadManager.DestroyMutex(sourcesMutex);
    threadManager.DestroyMutex(shutdownMutex);
    threadManager.DestroyCondition(shutdownCondition);
    sourcesMutex = nullptr;
    shutdownMutex = nullptr;
    shutdownCondition = nullptr;
}

void SoundEngine::Teardown()
{
    // Stopped first so no update pass touches sources or buffers while they are deleted below.
    StopUpdateThread();
    // Sources and buffers are deleted while their context is still current,
    // or OpenAL cannot delete them and reports them leaked on close.
    if (context != nullptr)
        alcMakeContextCurrent(context);
    // Destroying the sources detaches their buffers before DeleteSoundData frees the data that
    // owns those buffers.
    DestroySources();
    DeleteSoundData();
    vendor.clear();
    version.clear();
    renderer.clear();
    speedOfSound = 0.0f;
    if (context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device != nullptr)
        alcCloseDevice(device);
    // Nulled after both checks so Init can run again on this engine.
    context = nullptr;
    device = nullptr;
    initialised = false;
}

void SoundEngine::DestroySources()
{
    for (SoundSource& source : sources)
        source.Destroy();
    sources.clear();
    // firstSource pointed into the list, so it is cleared with it.
    firstSource = nullptr;
}

SoundSource* SoundEngine::AcquireSource(SoundData* data, bool relative, bool loop)
{
    // A failed lock answers null, as null data does.
    if (data == nullptr || !PAL::ThreadManager::LockMutex(sourcesMutex))
        return nullptr;
    // The node is added before Create so the source already has its final address; on failure it
    // is removed before unlocking, so the update thread never sees it half made.
    sources.emplace_back();
    SoundSource* source = &sources.back();
    if (!source->Create(relative, loop) || !source->Attach(data)) {
        source->Destroy();
        sources.pop_back();
        source = nullptr;
    }
    PAL::ThreadManager::UnlockMutex(sourcesMutex);
    return source;
}

bool SoundEngine::ReleaseSource(SoundSource* source)
{
    if (source == nullptr || !PAL::ThreadManager::LockMutex(sourcesMutex))
        return false;
    // Matched by address, so a pointer from another engine or one already released is not found
    // and false is answered.
    const auto found =
        std::find_if(sources.begin(), sources.end(), [source](const SoundSource& listed) { return &listed == source; });
    const bool listed = found != sources.end();
    if (listed) {
        found->Destroy();
        // Clears firstSource rather than leave it pointing at the erased node.
        if (source == firstSource)
            firstSource = nullptr;
        sources.erase(found);
    }
    PAL::ThreadManager::UnlockMutex(sourcesMutex);
    return listed;
}

bool SoundEngine::Play(SoundSource* source)
{
    if (source == nullptr || !PAL::ThreadManager::LockMutex(sourcesMutex))
        return false;
    ALint state = 0;
    // Example: a paused source reports AL_PAUSED, so Play runs and it resumes; a playing one
    // answers false without a call. A failed state query still tries to play.
    const bool started = (!source->QueryState(state) || state != AL_PLAYING) && source->Play();
    PAL::ThreadManager::UnlockMutex(sourcesMutex);
    return started;
}

bool SoundEngine::Stop(SoundSource* source)
{
    if (source == nullptr || !PAL::ThreadManager::LockMutex(sourcesMutex))
        return false;
    const bool stopped = source->Stop();
    PAL::ThreadManager::UnlockMutex(sourcesMutex);
    return stopped;
}

bool SoundEngine::Pause(SoundSource* source)
{
    if (source == nullptr)
        return false;
    // One OpenAL call with no sources mutex; the playing flag is untouched, so IsActive stays true
    // while paused.
    const OpenALErrorLock errorLock;
    ClearOpenALError();
    alSourcePause(source->GetName());
    return OpenALSucceeded();
}

bool SoundEngine::Rewind(SoundSource* source)
{
    if (source == nullptr || !PAL::ThreadManager::LockMutex(sourcesMutex))
        return false;
    const bool rewound = source->Rewind();
    PAL::ThreadManager::UnlockMutex(sourcesMutex);
    return rewound;
}

bool SoundEngine::IsPlaying(SoundSource* source) const
{
    const OpenALErrorLock errorLock;
    ALint state = 0;
    // The error lock is needed because QueryState clears and reads OpenAL's error flag; null
    // answers false before any call.
    return source != nullptr && source->QueryState(state) && state == AL_PLAYING;
}

bool SoundEngine::IsActive(SoundSource* source) const
{
    return source != nullptr && source->IsActive();
}

void SoundEngine::StopAndFreeAll()
{
    if (!PAL::ThreadManager::LockMutex(sourcesMutex))
        return;
    // Unlike Teardown, the device, context and thread stay, so sources can be acquired again;
    // firstSource becomes null.
    DestroySources();
    DeleteSoundData();
    PAL::ThreadManager::UnlockMutex(sourcesMutex);
}

bool SoundEngine::SetListenerPosition(const Math::Vector3D& position)
{
    const OpenALErrorLock errorLock;
    ClearOpenALError();
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    if (!OpenALSucceeded())
        return false;
    // Stored only after OpenAL accepted it, so the getter never reports a refused value.
    listenerPosition = position;
    return true;
}

bool SoundEngine::SetListenerGain(float gain)
{
    const OpenALErrorLock errorLock;
    ClearOpenALError();
    alListenerf(AL_GAIN, gain);
    if (!OpenALSucceeded())
        return false;
    listenerGain = gain;
    return true;
}

bool SoundEngine::SetDistanceModel(unsigned index)
{
    // An index past the table, such as 9, makes no OpenAL call yet is stored and answered true;
    // Init later applies the stored index to a new context.
    if (index < std::size(distanceModels)) {
        const OpenALErrorLock errorLock;
        ClearOpenALError();
        alDistanceModel(distanceModels[index]);
        if (!OpenALSucceeded())
            return false;
    }
    distanceModel = index;
    return true;
}
