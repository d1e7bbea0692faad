// leveldump <index> [--client]: builds one level in a headless game and
// prints what it holds, read back from its objects and the engines.

#include "core/Core.h"
#include "core/SmartPointer.h"
#include "engine/ApplicationParameters.h"
#include "framework/Level.h"
#include "game/app/MyLevelFactory.h"
#include "game/app/RegisterAllClasses.h"
#include "game/common/DunehopClass.h"
#include "tools/leveldump/LevelDump.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

bool ParseIndex(const char* text, unsigned& index)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Empty text, trailing characters, or an index at or past kLevelsCount are refused. A leading
    // minus makes strtoul wrap to a huge value, which the range check then rejects.
    if (*text == '\0' || *end != '\0' || value >= static_cast<unsigned long>(MyLevelFactory::kLevelsCount))
        return false;
    index = static_cast<unsigned>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned index = 0;
    // --client is recognised only as the second of exactly two arguments.
    const bool client = argc == 3 && std::strcmp(argv[2], "--client") == 0;
    if ((argc != 2 && !client) || !ParseIndex(argv[1], index)) {
        std::cerr << "usage: leveldump <level index 0 to " << MyLevelFactory::kLevelsCount - 1 << "> [--client]\n";
        return 2;
    }
    // Silent whatever the machine has.
    setenv("ALSOFT_DRIVERS", "null", 1);

    Core::StartupScope core;
    RegisterAllClasses();
    Engine::ApplicationParameters parameters;
    parameters.fullScreen = false;
    parameters.verticalSync = false;
    // The client factory reports IsSimulating as false, so the dump shows the level without
    // collision objects, bodies, forces or joints.
    MyLevelFactory* factory = client ? new ClientLevelFactory() : new MyLevelFactory();
    const Core::SmartPointer<DunehopClass> game = new DunehopClass(factory, parameters, index);
    {
        // The inner block releases the level's smart pointer before Shutdown, while the game and
        // its engines still exist.
        const Core::SmartPointer<Kelvane::Level> level = factory->CreateLevel(static_cast<int>(index));
        WriteLevelDump(std::cout, *level, index);
    }
    // Shutdown runs while the game's smart pointer still holds it.
    game->Shutdown();
    return 0;
}
