#include "game/data/generated/MedalTimeSource.h"
#include "tools/resgen/GameIcon.h"
#include "tools/resgen/Images.h"
#include "tools/resgen/Sounds.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

// resgen <output folder> <medal times> <face> <ground overrides folder>:
// writes the game's generated resources below the output folder (the
// executables' folder): the sprite images, with the ground the override files
// add drawn on the tracks' maps, the sounds, the window icon and the
// medal-time file.
int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: resgen <output folder> <medal times> <font face> <ground overrides folder>\n";
        return 2;
    }
    const std::string output = argv[1];
    const std::string medalTimes = argv[2];
    const std::string resources = output + "/Resources";
    try {
        std::ifstream in(medalTimes, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + medalTimes);
        const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string medalFile = MedalTimesFile(source, medalTimes);

        Canvas::WriteBytes(Resgen::EncodeGameIcon(), resources + "/GameIcon/GameIcon.ico");
        Resgen::WriteImages(resources + "/Animations", argv[3], argv[4]);
        Resgen::WriteSounds(resources);
        Canvas::WriteBytes({reinterpret_cast<const std::uint8_t*>(medalFile.data()), medalFile.size()},
                           output + "/Saves/level.txt");
    } catch (const std::exception& error) {
        std::cerr << "resgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
