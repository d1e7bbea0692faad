#include "game/CreateGame.h"
#include "game/RunGame.h"

#include <iostream>

int main(int argc, char** argv)
{
    return RunGame(argc, argv, CreateGame, std::cerr);
}
