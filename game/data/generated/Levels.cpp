/*
 * Maps each level index to its definition; kLevelSplash sits at 0 and kLevelEndgame at 12, the
 * indices their definitions carry.
 */
#include "game/data/generated/LevelData.h"

const std::array<const LevelDef*, kLevelCount> kLevels = {
    &kLevelSplash, &kLevelMenu, &kLevel1, &kLevel2, &kLevel3,  &kLevel4,       &kLevel5,
    &kLevel6,      &kLevel7,    &kLevel8, &kLevel9, &kLevel10, &kLevelEndgame,
};
