#pragma once

#include "engine/RunApplication.h"

#include <ostream>

// The program: every class registered, then the application of creator run
// with the arguments after the program name joined by blanks as its command
// line. An exception that ends the run is reported on errors as one line,
// and the result is then 1.
int RunGame(int argc, const char* const* argv, Engine::ApplicationCreator creator, std::ostream& errors);
