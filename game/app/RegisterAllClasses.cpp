#include "game/RegisterAllClasses.h"

#include "framework/RegisterClasses.h"
#include "game/BackgroundClass.h"
#include "game/CheckPointClass.h"
#include "game/ElevatorClass.h"
#include "game/ElevatorTriggerClass.h"
#include "game/EndGameClass.h"
#include "game/EndPointClass.h"
#include "game/HUDClass.h"
#include "game/LevelButtonClass.h"
#include "game/MainCameraClass.h"
#include "game/MenuClass.h"
#include "game/MountedSpriteClass.h"
#include "game/MountedTextClass.h"
#include "game/PausedPropClass.h"
#include "game/PlaybackClass.h"
#include "game/RotatingRampClass.h"
#include "game/SelectorClass.h"
#include "game/SpeedUp.h"
#include "game/SplashScreenClass.h"
#include "game/TrackClearClass.h"
#include "game/TrackFailClass.h"
#include "game/TrackLevels.h"
#include "game/TrackPauseClass.h"
#include "game/Wheel.h"
#include "game/ZoomClass.h"

void RegisterAllClasses()
{
    // The highest layers' functions call those of the layers below them.
    Kelvane::RegisterClasses();
    BackgroundClass::Register();
    BallClass::Register();
    CheckPointClass::Register();
    ElevatorClass::Register();
    ElevatorTriggerClass::Register();
    EndGameClass::Register();
    EndPointClass::Register();
    HUDClass::Register();
    HangingBlockClass::Register();
    LevelButtonClass::Register();
    LevelScreenClass::Register();
    MainCameraClass::Register();
    MenuClass::Register();
    MountedSpriteClass::Register();
    MountedTextClass::Register();
    PlaybackClass::Register();
    RotatingPlatformClass::Register();
    RotatingRampClass::Register();
    SelectorClass::Register();
    SpeedUp::Register();
    SplashScreenClass::Register();
    TrackClearClass::Register();
    TrackFailClass::Register();
    TrackPauseClass::Register();
    RegisterTrackLevels();
    Wheel::Register();
    ZoomClass::Register();
}
