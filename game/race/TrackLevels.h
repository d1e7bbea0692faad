#pragma once

#include "game/race/LevelScreenClass.h"

class ElevatorClass;
class ZoomClass;

// Tunes a race level's active objects by name after its start: pads,
// elevators, zoom triggers, the camera and the fall depth of track 1 to 10.
// An object the content lacks, or has with another class, is skipped.
void RunTrackSetUp(LevelScreenClass& level, int track);

// The race level of one track: its own start runs the track's set-up.
template <int Track>
class TrackLevel : public LevelScreenClass
{
public:
    void OnStart() override
    {
        LevelScreenClass::OnStart();
        RunTrackSetUp(*this, Track);
    }
};

// The tracks whose level keeps its elevator and its zoom-out trigger.
template <int Track>
class ElevatorTrackLevel : public TrackLevel<Track>
{
public:
    void OnStart() override;

    ElevatorClass* GetElevator() const { return elevator_; }
    ZoomClass* GetZoomOut() const { return zoomOut_; }

private:
    ElevatorClass* elevator_ = nullptr;
    ZoomClass* zoomOut_ = nullptr;
};

class Level1Class : public TrackLevel<1>
{
    KEL_CREATABLE_CLASS(Level1Class, "Level1Class")
};
class Level2Class : public ElevatorTrackLevel<2>
{
    KEL_CREATABLE_CLASS(Level2Class, "Level2Class")
};
class Level3Class : public ElevatorTrackLevel<3>
{
    KEL_CREATABLE_CLASS(Level3Class, "Level3Class")
};
class Level4Class : public TrackLevel<4>
{
    KEL_CREATABLE_CLASS(Level4Class, "Level4Class")
};
class Level5Class : public ElevatorTrackLevel<5>
{
    KEL_CREATABLE_CLASS(Level5Class, "Level5Class")
};
class Level6Class : public TrackLevel<6>
{
    KEL_CREATABLE_CLASS(Level6Class, "Level6Class")
};
class Level7Class : public TrackLevel<7>
{
    KEL_CREATABLE_CLASS(Level7Class, "Level7Class")
};
class Level8Class : public TrackLevel<8>
{
    KEL_CREATABLE_CLASS(Level8Class, "Level8Class")
};
class Level9Class : public TrackLevel<9>
{
    KEL_CREATABLE_CLASS(Level9Class, "Level9Class")
};
class Level10Class : public TrackLevel<10>
{
    KEL_CREATABLE_CLASS(Level10Class, "Level10Class")
};

// Every track level with the registry.
void RegisterTrackLevels();
