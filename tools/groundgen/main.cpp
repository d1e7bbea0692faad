#include <cstdio>
#include <exception>

#include "tools/groundgen/Ground.h"

// groundgen <output folder> <overrides folder>: writes the static collision
// files of every level beside the game.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: groundgen <output folder> <overrides folder>\n");
        return 2;
    }
    try {
        GroundGen::WriteCollisionFiles(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "groundgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
