#pragma once

#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Level.h"

#include <string>
#include <vector>

// The first object of that name and class in the current level's layers, as
// the game's classes look them up.
template <typename T>
T* FindInLevel(const std::string& name)
{
    const Kelvane::Level& level = *Kelvane::Game::GetInstance()->GetCurrentLevel();
    for (unsigned i = 0; i < level.GetLayersCount(); ++i) {
        std::vector<Kelvane::GameObject*> named;
        level.GetLayer(i)->GetGameObjectsByName(name, named);
        for (Kelvane::GameObject* object : named) {
            if (auto* found = dynamic_cast<T*>(object))
                return found;
        }
    }
    return nullptr;
}
