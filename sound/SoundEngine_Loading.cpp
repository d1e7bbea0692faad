// The sound-data side of the engine: the decoder table, the three loaders,
// the cache and freeing.
#include "sound/SoundEngine.h"

#include "core/NativePath.h"
#include "core/ReportOnce.h"
#include "sound/SoundData.h"
#include "sound/VorbisFileTable.h"

#include <string>

namespace {

// LoadAuto's streamed sounds: two buffers of half a second.
constexpr float autoStreamSeconds = 0.5f;
constexpr unsigned autoStreamBuffers = 2;

// Names a sound that did not load, once per name and reason: levels ask for
// their sounds again at every visit.
void ReportNotLoaded(const Core::String& name, const std::string& why)
{
    Core::ReportOnce("Sound \"" + Core::NativePath(name) + "\" not loaded: " + why + ".");
}

// Why Open or DecodeWhole of data answered result.
std::string OpenFailure(const SoundData& data, const Core::String& name, int result)
{
    if (SoundData::DetectContainer(name) < 0)
        return "its name ends in neither WAV nor OGG";
    switch (result) {
    case SoundData::CannotOpen:
    case SoundData::TooLarge:
        return data.GetOpenError().message;
    case SoundData::NoDecoder:
        return "no Ogg Vorbis decoder is bound";
    default:
        return "it is damaged or of a sample format that does not play";
    }
}

// Opens (or, when whole, decodes) the file into data; false, with the line
// on stderr, when that fails.
bool OpenOrReport(SoundData& data, const Core::String& name, bool whole)
{
    const int result = whole ? data.DecodeWhole(name) : data.Open(name);
    if (result == SoundData::Success)
        return true;
    ReportNotLoaded(name, OpenFailure(data, name, result));
    return false;
}

// The buffers of an opened sound; false, with the line on stderr, when they
// could not be made (OpenAL refused them, or a streamed chunk of the asked
// length holds no whole frame).
bool BuffersOrReport(bool made, const Core::String& name)
{
    if (!made)
        ReportNotLoaded(name, "its OpenAL buffers could not be made as asked");
    return made;
}

} // namespace

void SoundEngine::BindVorbisFile()
{
    VorbisFileTable& table = GetVorbisFileTable();
    if (table.bound)
        return;
    table.ov_clear = &::ov_clear;
    table.ov_read = &::ov_read;
    table.ov_raw_seek = &::ov_raw_seek;
    table.ov_pcm_total = &::ov_pcm_total;
    table.ov_time_total = &::ov_time_total;
    table.ov_info = &::ov_info;
    table.ov_open_callbacks = &::ov_open_callbacks;
    table.callbacks = {&SoundData::ReadCallback, &SoundData::SeekCallback, &SoundData::CloseCallback,
                       &SoundData::TellCallback};
    table.bound = true;
}

void SoundEngine::UnbindVorbisFile()
{
    GetVorbisFileTable() = VorbisFileTable{};
}

SoundData* SoundEngine::LoadStatic(const Core::String& name, float split)
{
    // Without a device no sound can play, which the game has said once.
    if (!initialised)
        return nullptr;
    std::unique_ptr<SoundData> data(new SoundData());
    if (!OpenOrReport(*data, name, true) || !BuffersOrReport(data->CreateStaticBuffers(split), name))
        return nullptr;
    SoundData* loaded = data.get();
    dataList.push_back(std::move(data));
    cache.push_back({name, loaded->GetSplit(), loaded});
    return loaded;
}

SoundData* SoundEngine::LoadStreamed(const Core::String& name, float seconds, unsigned count)
{
    if (!initialised)
        return nullptr;
    std::unique_ptr<SoundData> data(new SoundData());
    if (!OpenOrReport(*data, name, false) || !BuffersOrReport(data->CreateStreamBuffers(seconds, count), name))
        return nullptr;
    dataList.push_back(std::move(data));
    return dataList.back().get();
}

SoundData* SoundEngine::LoadAuto(const Core::String& name, unsigned threshold)
{
    if (!initialised)
        return nullptr;
    std::uint32_t size = 0;
    {
        SoundData probe;
        if (!OpenOrReport(probe, name, false))
            return nullptr;
        size = probe.GetDataSize();
    }
    if (size < threshold)
        return LoadStatic(name, 0.0f);
    return LoadStreamed(name, autoStreamSeconds, autoStreamBuffers);
}

SoundData* SoundEngine::FindCached(const Core::String& name, float split) const
{
    for (const CacheEntry& entry : cache) {
        if (entry.name == name && entry.split == split)
            return entry.data;
    }
    return nullptr;
}

void SoundEngine::FreeAllSoundData()
{
    if (!PAL::ThreadManager::LockMutex(sourcesMutex))
        return;
    DeleteSoundData();
    PAL::ThreadManager::UnlockMutex(sourcesMutex);
}

void SoundEngine::DeleteSoundData()
{
    // A source still playing the data would have its buffers deleted under
    // it, and the update thread would read a freed stream.
    for (SoundSource& source : sources) {
        if (source.data != nullptr)
            source.Detach();
    }
    cache.clear();
    dataList.clear();
}
