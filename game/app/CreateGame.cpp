/*
 * Builds the game's application: full screen at 800 x 600 and 60 Hz, with vertical sync and no
 * multisampling.
 */
#include "game/app/CreateGame.h"

#include "engine/ApplicationParameters.h"
#include "game/app/MyLevelFactory.h"
#include "game/common/DunehopClass.h"

Core::SmartPointer<Engine::Application> CreateGame(const char*)
{
    Engine::ApplicationParameters parameters;
    parameters.width = 800;
    parameters.height = 600;
    parameters.refreshRate = 60;
    parameters.multisampleCount = 0;
    parameters.fullScreen = true;
    parameters.verticalSync = true;
    // The level factory is created here and passed by raw pointer to the game object.
    return Core::SmartPointer<Engine::Application>(new DunehopClass(new MyLevelFactory(), parameters, 0));
}
