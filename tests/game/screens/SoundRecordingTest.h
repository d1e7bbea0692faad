#pragma once

#include "framework/Game.h"
#include "game/common/NamedSounds.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace KelTest {

// A game test over Base that records the named sounds' actions from
// RecordSounds() to its end.
template <class Base>
class SoundRecordingTest : public Base
{
protected:
    void RecordSounds()
    {
        SetNamedSoundObserver(
            [this](const std::string& name, NamedSoundAction action) { sounds_.emplace_back(name, action); });
    }
    void TearDown() override
    {
        SetNamedSoundObserver({});
        Base::TearDown();
    }

    int Count(const std::string& name, NamedSoundAction action) const
    {
        return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), std::make_pair(name, action)));
    }
    int Restarts(const std::string& name) const { return Count(name, NamedSoundAction::kRestart); }
    // The level change requested, as an index; -1 for none.
    int RequestedLevel() const
    {
        return this->Game().IsLevelChangeRequested() ? static_cast<int>(this->Game().GetRequestedLevelIndex()) : -1;
    }

    std::vector<std::pair<std::string, NamedSoundAction>> sounds_;
};

} // namespace KelTest
