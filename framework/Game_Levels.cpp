/*
 * Level changes happen in two steps. The Go and Restart calls only check an index and store it as
 * a pending request. ProcessLevelChange later tears the running game down and builds that level
 * through the level factory. Requests overwrite one another, so the last one made before
 * processing wins.
 */
#include "framework/Game.h"

#include "collision/CollisionEngine.h"
#include "framework/GameObject.h"
#include "framework/Level.h"
#include "gui/HUD.h"
#include "sound/SoundEngine.h"

namespace Kelvane {

unsigned Game::GetLevelsCount() const
{
    return levelFactory_ ? static_cast<unsigned>(levelFactory_->GetLevelsCount()) : 0;
}

void Game::RequestLevel(unsigned index)
{
    // Out-of-range requests are ignored: with 3 levels, GoToNextLevel from index 2 asks for 3, and
    // nothing changes.
    if (index >= GetLevelsCount())
        return;
    requestedLevelIndex_ = index;
    levelChange_ = true;
}

unsigned Game::GoToLevel(const std::string& name)
{
    int index = 0;
    if (levelFactory_ && levelFactory_->GetLevelIndex(name, index))
        RequestLevel(static_cast<unsigned>(index));
    // The count is returned whether or not the name was found.
    return GetLevelsCount();
}

unsigned Game::GoToLevel(unsigned index)
{
    RequestLevel(index);
    return GetLevelsCount();
}

unsigned Game::GoToNextLevel()
{
    RequestLevel(currentLevelIndex_ + 1);
    return GetLevelsCount();
}

unsigned Game::RestartLevel()
{
    RequestLevel(currentLevelIndex_);
    return GetLevelsCount();
}

void Game::GoToPreviousLevel()
{
    // This check stops index 0 from wrapping round to the largest unsigned value.
    if (currentLevelIndex_ != 0)
        RequestLevel(currentLevelIndex_ - 1);
}

void Game::GoToLastLevel()
{
    if (GetLevelsCount() != 0)
        RequestLevel(GetLevelsCount() - 1);
}

void Game::GoToFirstLevel()
{
    RequestLevel(0);
}

void Game::GoToStartingLevel()
{
    RequestLevel(startingLevelIndex_);
}

void Game::ProcessLevelChange()
{
    if (!levelChange_)
        return;
    currentLevelIndex_ = requestedLevelIndex_;
    // The old level and the engines are reset before CreateLevel, so the new level starts from
    // empty engines.
    ResetForLoad();
    if (network_->IsNetworkGame())
        network_->ClearNetworkTemplates();
    currentLevel_ = levelFactory_->CreateLevel(static_cast<int>(currentLevelIndex_));
    if (currentLevel_)
        currentLevel_->OnStart();
    // A change the new level's OnStart asked for is dropped here.
    levelChange_ = false;
    if (network_->IsNetworkGame() && !network_->IsServer())
        network_->SendLevelChanged();
    frameStamp_ = GetClockTime();
}

} // namespace Kelvane
