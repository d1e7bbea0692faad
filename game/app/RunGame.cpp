/*
 * Turns argv into one command line and runs the application inside a single try, so registration
 * failures are reported too; exceptions not derived from std::exception pass through.
 */
#include "game/app/RunGame.h"

#include "game/app/RegisterAllClasses.h"

#include <exception>
#include <string>

int RunGame(int argc, const char* const* argv, Engine::ApplicationCreator creator, std::ostream& errors)
{
    try {
        RegisterAllClasses();
        std::string commandLine;
        // {"dunehop", "-a", "b"} gives "-a b".
        for (int i = 1; i < argc; ++i)
            commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
        return Engine::RunApplication(commandLine.c_str(), creator);
    } catch (const std::exception& error) {
        // Uncaught, it would abort the process without a word.
        errors << "dunehop: " << error.what() << '\n';
        return 1;
    }
}
