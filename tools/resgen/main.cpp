#include "tools/resgen/GameIcon.h"

#include <exception>
#include <iostream>
#include <string>

// resgen <resources folder>: writes the game's generated resources there.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: resgen <resources folder>\n";
        return 2;
    }
    try {
        Canvas::WriteBytes(Resgen::EncodeGameIcon(), std::string(argv[1]) + "/GameIcon/GameIcon.ico");
    } catch (const std::exception& error) {
        std::cerr << "resgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
