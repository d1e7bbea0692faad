#include "game/generated/LevelData.h"

namespace {

// Tracks whose content is not tabled yet: their skeleton without objects.
constexpr LevelDef kLevel1{2, "level1", {}, {}};
constexpr LevelDef kLevel2{3, "level2", {}, {}};
constexpr LevelDef kLevel3{4, "level3", {}, {}};
constexpr LevelDef kLevel4{5, "level4", {}, {}};
constexpr LevelDef kLevel5{6, "level5", {}, {}};

} // namespace

const std::array<const LevelDef*, kLevelCount> kLevels = {
    &kLevelSplash, &kLevelMenu, &kLevel1, &kLevel2, &kLevel3,  &kLevel4,       &kLevel5,
    &kLevel6,      &kLevel7,    &kLevel8, &kLevel9, &kLevel10, &kLevelEndgame,
};
