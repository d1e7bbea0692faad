// The sound-data side of the engine: the decoder table, the three loaders,
// the cache and freeing.
#include "sound/SoundEngine.h"

#include "sound/SoundData.h"
#include "sound/VorbisFileTable.h"

namespace {

// LoadAuto's streamed sounds: two buffers of half a second.
constexpr float autoStreamSeconds = 0.5f;
constexpr unsigned autoStreamBuffers = 2;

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
    std::unique_ptr<SoundData> data(new SoundData());
    if (data->DecodeWhole(name) != SoundData::Success || !data->CreateStaticBuffers(split))
        return nullptr;
    SoundData* loaded = data.get();
    dataList.push_back(std::move(data));
    cache.push_back({name, loaded->GetSplit(), loaded});
    return loaded;
}

SoundData* SoundEngine::LoadStreamed(const Core::String& name, float seconds, unsigned count)
{
    std::unique_ptr<SoundData> data(new SoundData());
    if (data->Open(name) != SoundData::Success || !data->CreateStreamBuffers(seconds, count))
        return nullptr;
    dataList.push_back(std::move(data));
    return dataList.back().get();
}

SoundData* SoundEngine::LoadAuto(const Core::String& name, unsigned threshold)
{
    std::uint32_t size = 0;
    {
        SoundData probe;
        if (probe.Open(name) != SoundData::Success)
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
