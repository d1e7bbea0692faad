#pragma once

#include "core/SmartPointer.h"
#include "engine/Application.h"

// The game's creator for the engine's run function: the game with its level
// factory, started at level 0. The command line is ignored. The reference
// returned is the only one.
Core::SmartPointer<Engine::Application> CreateGame(const char* commandLine);
