/*
 * Calls the framework's class registration, then Register on each game class in turn. A new game
 * class needs its header included here and its own Register call added.
 */
#include "game/RegisterAllClasses.h"

#include "framework/RegisterClasses.h"
#include "game/BackgroundClass.h"
#include "game/EndGameClass.h"
#include "game/HUDClass.h"
#include "game/LevelButtonClass.h"
#include "game/MainCameraClass.h"
#include "game/MenuClass.h"
#include "game/MountedSpriteClass.h"
#include "game/MountedTextClass.h"
#include "game/PlaybackClass.h"
#include "game/SelectorClass.h"
#include "game/SplashScreenClass.h"
#include "game/TrackClearClass.h"
#include "game/TrackFailClass.h"
#include "game/TrackPauseClass.h"

void RegisterAllClasses()
{
    // The highest layers' functions call those of the layers below them.
    Kelvane::RegisterClasses();
    BackgroundClass::Register();
    EndGameClass::Register();
    HUDClass::Register();
    LevelButtonClass::Register();
    MainCameraClass::Register();
    MenuClass::Register();
    MountedSpriteClass::Register();
    MountedTextClass::Register();
    PlaybackClass::Register();
    SelectorClass::Register();
    SplashScreenClass::Register();
    TrackClearClass::Register();
    TrackFailClass::Register();
    TrackPauseClass::Register();
}
