/*
 * Registers the game's classes, then hands the engine the arguments joined by single spaces,
 * together with the game factory; a std::exception from either step becomes a message and exit
 * code 1.
 */
#include "engine/RunApplication.h"
#include "game/CreateGame.h"
#include "game/RegisterAllClasses.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    try {
        RegisterAllClasses();
        std::string commandLine;
        for (int i = 1; i < argc; ++i)
            commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
        return Engine::RunApplication(commandLine.c_str(), CreateGame);
    } catch (const std::exception& error) {
        // Without this the failure would abort the process with no word.
        std::cerr << "dunehop: " << error.what() << '\n';
        return 1;
    }
}
