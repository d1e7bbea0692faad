/*
 * Fills the skeleton table that MyLevelFactory reads by level index: one row per level, in the
 * order splash, menu, level1 to level10, then end game, so a row's place is its index and its name
 * is what GetLevelIndex matches. Each row holds a maker for the level object and one for its
 * camera, both instantiated from the two templates below, plus the rectangle of layer 1's
 * collision partition. Example: level1's layer 1 runs from x -400 to 7117 and from y -10037 to
 * 1736.
 */
#include "game/app/LevelSkeletons.h"

#include "framework/Camera.h"
#include "framework/Level.h"
#include "game/race/MainCameraClass.h"
#include "game/race/TrackLevels.h"
#include "game/screens/EndGameClass.h"
#include "game/screens/MenuClass.h"
#include "game/screens/SplashScreenClass.h"

namespace {

// Each instantiation is a plain function with the createLevel signature, so a row can hold it as a
// pointer; every call returns a fresh object from new.
template <typename LevelClass>
Kelvane::Level* MakeLevel()
{
    return new LevelClass();
}

// BuildSkeleton calls it with kCameraFieldOfView, which reaches the camera class's constructor
// unchanged.
template <typename CameraClass>
Kelvane::Camera* MakeCamera(float fieldOfView)
{
    return new CameraClass(fieldOfView);
}

// Race rows clear their viewport to the first colour, the three screens to the second.
constexpr Math::Color kRaceBlue{0.125490f, 0.325490f, 0.572549f, 1.0f};
constexpr Math::Color kScreenGrey{0.250980f, 0.250980f, 0.250980f, 1.0f};

constexpr auto kTrack1 = MakeLevel<Level1Class>;
constexpr auto kTrack2 = MakeLevel<Level2Class>;
constexpr auto kTrack3 = MakeLevel<Level3Class>;
constexpr auto kTrack4 = MakeLevel<Level4Class>;
constexpr auto kTrack5 = MakeLevel<Level5Class>;
constexpr auto kTrack6 = MakeLevel<Level6Class>;
constexpr auto kTrack7 = MakeLevel<Level7Class>;
constexpr auto kTrack8 = MakeLevel<Level8Class>;
constexpr auto kTrack9 = MakeLevel<Level9Class>;
constexpr auto kTrack10 = MakeLevel<Level10Class>;
constexpr auto kSplash = MakeLevel<SplashScreenClass>;
constexpr auto kMenu = MakeLevel<MenuClass>;
constexpr auto kEndGame = MakeLevel<EndGameClass>;
// The three screens use the engine camera itself; only the race rows get the derived class.
constexpr auto kScreenCamera = MakeCamera<Kelvane::Camera>;
// The race levels' camera follows the car, zooms and carries the on-screen pieces.
constexpr auto kRaceCamera = MakeCamera<MainCameraClass>;

} // namespace

// clang-format off
const std::array<LevelSkeleton, kLevelSkeletonsCount> kLevelSkeletons = {{
    // name      level   layer1 z  layer1 origin        width  height  camera         clear colour  jukebox
    {"splash",  kSplash, 0.0f,     {-400.0f, -300.0f},   800,   600,    kScreenCamera, kScreenGrey,  false},
    {"menu",    kMenu,  0.1f,     {-579.0f, -1283.0f},  1320,  1583,   kScreenCamera, kScreenGrey,  false},
    {"level1",  kTrack1, 0.0f,     {-400.0f, -10037.0f}, 7517,  11773,  kRaceCamera,   kRaceBlue,    true},
    {"level2",  kTrack2, 0.0f,     {-2072.0f, -10037.0f}, 2910, 10999,  kRaceCamera,   kRaceBlue,    true},
    {"level3",  kTrack3, 0.0f,     {-400.0f, -10099.0f}, 9661,  10999,  kRaceCamera,   kRaceBlue,    true},
    {"level4",  kTrack4, 0.0f,     {-2280.0f, -10099.0f}, 2925, 10999,  kRaceCamera,   kRaceBlue,    true},
    {"level5",  kTrack5, 0.0f,     {-1055.0f, -9202.0f}, 3850,  10881,  kRaceCamera,   kRaceBlue,    true},
    {"level6",  kTrack6, 0.0f,     {-400.0f, -9482.0f},  3953,  10943,  kRaceCamera,   kRaceBlue,    true},
    {"level7",  kTrack7, 0.0f,     {-3893.0f, -9526.0f}, 4426,  10999,  kRaceCamera,   kRaceBlue,    true},
    {"level8",  kTrack8, 0.0f,     {-400.0f, -10037.0f}, 8039,  11261,  kRaceCamera,   kRaceBlue,    true},
    {"level9",  kTrack9, 0.0f,     {-400.0f, -10037.0f}, 7310,  11189,  kRaceCamera,   kRaceBlue,    true},
    {"level10", kTrack10, 0.0f,     {-3541.0f, -10037.0f}, 10288, 11189, kRaceCamera,   kRaceBlue,    true},
    {"endgame", kEndGame, 0.0f,     {-400.0f, -300.0f},   800,   600,    kScreenCamera, kScreenGrey,  false},
}};
// clang-format on
