// Sound files from outside: the input written as a ".wav" and as an ".ogg"
// file, each decoded whole.
#include "sound/SoundData.h"
#include "sound/SoundEngine.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// One folder per process, removed at exit.
struct InputFolder {
    InputFolder()
        : path(std::filesystem::temp_directory_path() / ("kel-fuzz-sound-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~InputFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const InputFolder folder;
    SoundEngine::BindVorbisFile();
    for (const char* name : {"input.wav", "input.ogg"}) {
        const std::string file = (folder.path / name).string();
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr)
            return 0;
        std::fwrite(data, 1, size, out);
        std::fclose(out);
        SoundData sound;
        sound.DecodeWhole(file);
    }
    return 0;
}
