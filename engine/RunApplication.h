#pragma once

#include "core/SmartPointer.h"
#include "engine/Application.h"

namespace Engine {

// Makes the program's application from the command line. The game supplies
// it: the engine cannot name the game's classes.
using ApplicationCreator = Core::SmartPointer<Application> (*)(const char* commandLine);

// The whole program run: starts the core and the math library, creates the
// application, runs the main loop until the quit request, shuts the
// application down and releases it, then stops math and core. An exception
// from the creator or the loop unwinds the same steps in the same order and
// leaves the function. Returns 0.
int RunApplication(const char* commandLine, ApplicationCreator creator);

} // namespace Engine
