/*
 * Runs the game with the process arguments, reporting failures to standard error.
 */
#include "game/app/CreateGame.h"
#include "game/app/RunGame.h"

#include <iostream>

int main(int argc, char** argv)
{
    return RunGame(argc, argv, CreateGame, std::cerr);
}
