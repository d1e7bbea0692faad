// Generates the GUI's skins, overlays and cursor: guigen <resources folder>.
#include "tools/guigen/GuiFiles.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    try {
        GuiGen::WriteGuiFiles(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "guigen: %s\n", error.what());
        return 1;
    }
    return 0;
}
