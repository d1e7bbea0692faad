#include "game/generated/LevelData.h"

namespace {

// Tracks whose content is not tabled yet: their skeleton without objects.
constexpr LevelDef kLevel6{7, "level6", {}, {}};
constexpr LevelDef kLevel7{8, "level7", {}, {}};
constexpr LevelDef kLevel8{9, "level8", {}, {}};
constexpr LevelDef kLevel9{10, "level9", {}, {}};
constexpr LevelDef kLevel10{11, "level10", {}, {}};

} // namespace

const std::array<const LevelDef*, kLevelCount> kLevels = {
    &kLevelSplash, &kLevelMenu, &kLevel1, &kLevel2, &kLevel3,  &kLevel4,       &kLevel5,
    &kLevel6,      &kLevel7,    &kLevel8, &kLevel9, &kLevel10, &kLevelEndgame,
};
