/*
 * Configures each track's pads, elevators, zoom triggers, camera and fall depth from one table of
 * rows, applied for the track being run, and registers the ten track levels. A row whose named
 * object is missing is skipped without notice.
 */
#include "game/race/TrackLevels.h"

#include "game/common/GameUtilities.h"
#include "game/race/ElevatorClass.h"
#include "game/race/MainCameraClass.h"
#include "game/race/SpeedUp.h"
#include "game/race/ZoomClass.h"

#include <span>

namespace {

// How a row's values are given to its object, each in the calls' own order.
enum class SetUp
{
    // SetBoostSpeed (a), SetMaxSpeed (b), SetLeftward (c != 0).
    kPad,
    // SetLowerLimit (a), SetUpperLimit (b), SetSpeed (c), SetHorizontal (d != 0), SetWaitForTrigger (false).
    kElevator,
    // As kElevator, then SetTriggered (false).
    kElevatorUntriggered,
    // SetLowerLimit (a), SetUpperLimit (b), SetSpeed (c), SetWaitForTrigger (true), SetHorizontal (d != 0),
    // SetTriggered (false).
    kElevatorOnTrigger,
    // SetZoomDistance (a).
    kZoom,
    // SetZoomDistance (a), SetMoveTarget (b != 0, c, d).
    kZoomMove,
    // The camera's SetZoom (a) and SetFixedPosition ((b, c)).
    kCamera,
    // The race level's fall depth (a).
    kFallDepth,
};

// One configuration call set; a, b, c and d mean what the row's SetUp says, and unused ones stay
// 0.
struct SetUpRow
{
    int track;
    // Not read by kFallDepth.
    const char* name;
    SetUp setUp;
    float a;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

// Flags are stored as floats and read back with != kOff.
constexpr float kOn = 1.0f;
constexpr float kOff = 0.0f;

// clang-format off
constexpr SetUpRow kSetUps[] = {
    {1, "speedUpRight1", SetUp::kPad, 28, 25, kOff},

    {2, "elevator", SetUp::kElevator, 200, 870, 2.5f, kOff},
    {2, "zoomOut", SetUp::kZoom, 900},
    {2, nullptr, SetUp::kFallDepth, 600},

    {3, "elevator", SetUp::kElevatorUntriggered, 6859, 7584, 2.5f, kOn},
    {3, "speedUpRight", SetUp::kPad, 30, 15, kOff},
    {3, "zoomOut", SetUp::kZoom, 1500},
    {3, nullptr, SetUp::kFallDepth, 1000},

    {4, "speedUpLeft1", SetUp::kPad, 20, 20, kOn},
    {4, "speedUpRight1", SetUp::kPad, 20, 20, kOff},

    {5, "elevator", SetUp::kElevatorOnTrigger, 194, 1600, 2.5f, kOff},
    {5, nullptr, SetUp::kFallDepth, 150},
    {5, "zoomOut", SetUp::kZoom, 1200},
    {5, "speedUpLeft1", SetUp::kPad, 20, 20, kOn},

    {6, nullptr, SetUp::kFallDepth, 700},

    {7, "speedUpLeft1", SetUp::kPad, 25, 15, kOn},
    {7, "speedUpLeft2", SetUp::kPad, 25, 15, kOn},
    {7, "speedUpLeft3", SetUp::kPad, 25, 15, kOn},
    {7, "speedUpLeft4", SetUp::kPad, 25, 15, kOn},

    {8, "zoomout", SetUp::kZoom, 1200},
    {8, "zoomout2", SetUp::kZoomMove, 1500, kOn, 6664, 836},
    {8, "speedUpRight5", SetUp::kPad, 20, 20, kOff},
    {8, "speedUpRight", SetUp::kPad, 20, 20, kOff},
    {8, "elevator1", SetUp::kElevator, 350, 800, 4, kOff},
    {8, "elevator2", SetUp::kElevator, 350, 800, 4, kOff},
    {8, "elevator3", SetUp::kElevator, 350, 800, 4, kOff},
    {8, nullptr, SetUp::kFallDepth, 600},

    {9, "elevator1", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator2", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator3", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator4", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator5", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator6", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator7", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator8", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator9", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator10", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator11", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator12", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator13", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator14", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator15", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator16", SetUp::kElevator, -400, 400, 4, kOff},
    {9, "elevator17", SetUp::kElevator, -400, 400, 3, kOff},
    {9, "elevator18", SetUp::kElevator, -400, 400, 3, kOff},
    {9, "elevator19", SetUp::kElevator, -400, 400, 3, kOff},
    {9, "elevator20", SetUp::kElevator, -400, 400, 3, kOff},
    {9, "elevator21", SetUp::kElevator, -400, 400, 3, kOff},
    {9, "zoomOut", SetUp::kZoom, 1200},

    // The track opens on a far view from a fixed point until "initZoomIn".
    {10, "camera0", SetUp::kCamera, 4000, 1375, 377},
    {10, "initZoomIn", SetUp::kZoomMove, MainCameraClass::kBaseDistance, kOff, 0, 0},
    {10, "speedUpLeft1", SetUp::kPad, 25, 23, kOn},
    {10, "speedUpRight1", SetUp::kPad, 22, 20, kOff},
    {10, "speedUpRight2", SetUp::kPad, 25, 20, kOff},
    {10, "speedUpRight3", SetUp::kPad, 28, 28, kOff},
    {10, "speedUpRight4", SetUp::kPad, 26, 26, kOff},
    {10, "speedUpRight5", SetUp::kPad, 20, 20, kOff},
    {10, "elevator", SetUp::kElevator, 650, 900, 1.5f, kOff},
    {10, "elevator2", SetUp::kElevator, 650, 900, 1.5f, kOff},
    {10, "zoomOut", SetUp::kZoom, 1200},
    {10, "zoomOut2", SetUp::kZoom, 1200},
};
// clang-format on

constexpr bool IsValidTable(std::span<const SetUpRow> rows)
{
    // Every row must name a track from 1 to 10, and only fall-depth rows may lack a name.
    for (const SetUpRow& row : rows) {
        if (row.track < 1 || row.track > 10 || (row.name == nullptr) != (row.setUp == SetUp::kFallDepth))
            return false;
    }
    return true;
}
// A bad row stops the build instead of failing at run time.
static_assert(IsValidTable(kSetUps));

void SetUpPad(const SetUpRow& row)
{
    // The found object must be a SpeedUp; a null result skips the row.
    if (SpeedUp* pad = FindObjectByName<SpeedUp>(row.name)) {
        // The setters refuse values that are not finite; every value in the table is finite.
        pad->SetBoostSpeed(row.a);
        pad->SetMaxSpeed(row.b);
        pad->SetLeftward(row.c != kOff);
    }
}

void SetUpElevator(const SetUpRow& row)
{
    ElevatorClass* elevator = FindObjectByName<ElevatorClass>(row.name);
    if (!elevator)
        return;
    // The lower limit is passed as an int32, so a fraction would be cut.
    elevator->SetLowerLimit(static_cast<std::int32_t>(row.a));
    elevator->SetUpperLimit(row.b);
    elevator->SetSpeed(row.c);
    // The trigger case sets waiting before direction; both other kinds set direction first.
    if (row.setUp == SetUp::kElevatorOnTrigger) {
        elevator->SetWaitForTrigger(true);
        elevator->SetHorizontal(row.d != kOff);
    } else {
        elevator->SetHorizontal(row.d != kOff);
        elevator->SetWaitForTrigger(false);
    }
    // Plain kElevator leaves the triggered state as the level holds it.
    if (row.setUp != SetUp::kElevator)
        elevator->SetTriggered(false);
}

void SetUpZoom(const SetUpRow& row)
{
    if (ZoomClass* zoom = FindObjectByName<ZoomClass>(row.name)) {
        // A kZoom row sets only the distance; kZoomMove also passes b as a flag with the point (c,
        // d).
        zoom->SetZoomDistance(row.a);
        if (row.setUp == SetUp::kZoomMove)
            zoom->SetMoveTarget(row.b != kOff, row.c, row.d);
    }
}

void Apply(LevelScreenClass& level, const SetUpRow& row)
{
    switch (row.setUp) {
    case SetUp::kPad:
        SetUpPad(row);
        break;
    case SetUp::kElevator:
    case SetUp::kElevatorUntriggered:
    case SetUp::kElevatorOnTrigger:
        // All three elevator kinds share one function, which tells them apart by setUp.
        SetUpElevator(row);
        break;
    case SetUp::kZoom:
    case SetUp::kZoomMove:
        SetUpZoom(row);
        break;
    case SetUp::kCamera:
        if (MainCameraClass* camera = FindObjectByName<MainCameraClass>(row.name)) {
            // Track 10 sets 4000, a zoom factor of 4000 / 724.264 ≈ 5.5, before its fixed point.
            camera->SetZoom(row.a);
            camera->SetFixedPosition(Math::Vector2D(row.b, row.c));
        }
        break;
    case SetUp::kFallDepth:
        // The fall depth is passed as a whole number.
        level.SetFallDepth(static_cast<std::int32_t>(row.a));
        break;
    }
}

} // namespace

void RunTrackSetUp(LevelScreenClass& level, int track)
{
    // The whole table is scanned on each call; an unknown track applies nothing.
    for (const SetUpRow& row : kSetUps) {
        // Rows of one track run top to bottom, so track 5 sets its fall depth before its zoom.
        if (row.track == track)
            Apply(level, row);
    }
}

template <int Track>
void ElevatorTrackLevel<Track>::OnStart()
{
    // The base level's start runs before the two lookups.
    TrackLevel<Track>::OnStart();
    elevator_ = FindObjectByName<ElevatorClass>("elevator");
    zoomOut_ = FindObjectByName<ZoomClass>("zoomOut");
}

// The template is defined in this file, so only these three tracks, each with an "elevator" and a
// "zoomOut" row, get its code.
template class ElevatorTrackLevel<2>;
template class ElevatorTrackLevel<3>;
template class ElevatorTrackLevel<5>;

void RegisterTrackLevels()
{
    // Each of the ten track levels registers itself.
    Level1Class::Register();
    Level2Class::Register();
    Level3Class::Register();
    Level4Class::Register();
    Level5Class::Register();
    Level6Class::Register();
    Level7Class::Register();
    Level8Class::Register();
    Level9Class::Register();
    Level10Class::Register();
}
