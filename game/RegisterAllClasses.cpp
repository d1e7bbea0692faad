#include "game/RegisterAllClasses.h"

#include "framework/RegisterClasses.h"
#include "game/BackgroundClass.h"
#include "game/CheckPointClass.h"
#include "game/ElevatorClass.h"
#include "game/ElevatorTriggerClass.h"
#include "game/EndPointClass.h"
#include "game/HUDClass.h"
#include "game/MainCameraClass.h"
#include "game/MountedSpriteClass.h"
#include "game/MountedTextClass.h"
#include "game/PausedPropClass.h"
#include "game/PlaybackClass.h"
#include "game/RotatingRampClass.h"
#include "game/SpeedUp.h"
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
    EndPointClass::Register();
    HangingBlockClass::Register();
    HUDClass::Register();
    LevelScreenClass::Register();
    MainCameraClass::Register();
    MountedSpriteClass::Register();
    MountedTextClass::Register();
    PlaybackClass::Register();
    RotatingPlatformClass::Register();
    RotatingRampClass::Register();
    SpeedUp::Register();
    TrackClearClass::Register();
    TrackFailClass::Register();
    TrackPauseClass::Register();
    RegisterTrackLevels();
    Wheel::Register();
    ZoomClass::Register();
}
