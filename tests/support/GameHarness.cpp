/*
 * Runs one game at a time in a temporary folder of its own, driving it pass by pass with scripted
 * input and restoring process-wide state afterwards. The constructor records the object-id counter
 * and the one-way collision flag, then lays out Resources and Saves with links to the generated
 * resources. It points the platform at the folder, installs the scripted input and builds the
 * first game. Each Pass pumps messages and runs a frame, lets a caller read the back buffer before
 * EndFrame, then releases keys tapped and buttons clicked during it. BuildGame can swap in a new
 * game under the same folder and input; the destructor shuts the game down, drains leftover quits
 * and puts the recorded state back.
 */
#include "tests/support/GameHarness.h"

#include "framework/Camera.h"
#include "framework/GameObject.h"
#include "framework/RegisterClasses.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "script/LuaScript.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/PlatformHandlers.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace KelTest {

namespace {

// Generated beside the test binary (the build's bin/Resources) and linked
// into each game's folder.
constexpr const char* kGeneratedResources[] = {"Fonts", "Skins", "Cursors", "GameIcon"};

// Far outside any window: the mouse reports the window's top-left corner.
constexpr int kCursorOutside = -10000;

// Quit requests a test left in the queue; each pump takes one.
constexpr int kMaximumPendingQuits = 16;

std::filesystem::path TestBinaryResources()
{
    // /proc/self/exe is a link to the running binary, so this finds the Resources folder beside it
    // on Linux.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Resources";
}

// The same process-wide state as a fresh process.
void ResetProcessWideState()
{
    // Each new game then sees object ids, cameras, the one-way collision flag and the reset values
    // as a new process would.
    ProcessWideValues::Reset();
    Kelvane::GameObject::ResetObjectIdCounter();
    Kelvane::Camera::ResetProcessWideState();
    Kelvane::Game::SetOneWayCollision(false);
}

} // namespace

void PrepareHeadlessGames()
{
    // The last argument 0 keeps any value already in the environment, so drivers set by the caller
    // win.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    InstallPlatformHandlers();
}

Engine::ApplicationParameters GameParameters()
{
    Engine::ApplicationParameters parameters;
    parameters.fullScreen = false;
    parameters.verticalSync = false;
    return parameters;
}

GameHarness::GameHarness(const GameCreator& creator)
    : objectIdCounter_(Kelvane::GameObject::GetObjectIdCounter())
    , oneWayCollision_(Kelvane::Game::IsOneWayCollision())
    , folder_(std::make_unique<TemporaryFolder>())
{
    // The folder is laid out before SetExecutableDirectory points the platform at it.
    const std::filesystem::path resources = std::filesystem::path(folder_->Path()) / "Resources";
    std::filesystem::create_directories(resources);
    std::filesystem::create_directories(std::filesystem::path(folder_->Path()) / "Saves");
    for (const char* folder : kGeneratedResources) {
        // A generated folder missing beside the binary is skipped rather than linked.
        if (std::filesystem::exists(TestBinaryResources() / folder))
            std::filesystem::create_directory_symlink(TestBinaryResources() / folder, resources / folder);
    }
    PAL::SetExecutableDirectory(folder_->Path().c_str());
    // Streams of the tests create the framework's classes by name.
    Kelvane::RegisterClasses();

    // Before any input object exists, so the game's keyboard and mouse read it.
    const Engine::ApplicationParameters parameters = GameParameters();
    // The client area takes the same size the game is created with, and the cursor starts far
    // outside it.
    input_.SetClientArea({0, 0, parameters.width, parameters.height});
    input_.SetCursor(kCursorOutside, kCursorOutside);
    input_.Install();
    BuildGame(creator);
}

void GameHarness::UseGeneratedGame() const
{
    const std::filesystem::path folder = folder_->Path();
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(TestBinaryResources())) {
        const std::filesystem::path link = folder / "Resources" / entry.path().filename();
        // Links made by the constructor are left as they are; only the rest of the generated
        // resources are added.
        if (!std::filesystem::exists(link))
            std::filesystem::create_directory_symlink(entry.path(), link);
    }
    std::filesystem::copy_file(TestBinaryResources().parent_path() / "Saves" / "level.txt",
                               folder / "Saves" / "level.txt");
}

GameHarness::~GameHarness()
{
    DestroyGame();
    // Each pump returning false has taken a leftover quit. The loop stops at the first pump
    // returning true, or after 16 pumps, so a later harness does not start with a stale quit.
    for (int i = 0; i < kMaximumPendingQuits && !PAL::PumpMessages(); ++i) {
    }
    // Every script of the game goes with it.
    LuaScript::CloseMasterState();
    PAL::SetExecutableDirectory(nullptr);
    values_.Restore();
    // The counter goes back to its value when this harness was made, so the id sequence outside
    // the harness is unchanged.
    Kelvane::GameObject::SetObjectIdCounter(objectIdCounter_);
    Kelvane::Camera::ResetProcessWideState();
    Kelvane::Game::SetOneWayCollision(oneWayCollision_);
    // The folder is deleted last, after the platform no longer points at it.
    folder_.reset();
}

void GameHarness::BuildGame(const GameCreator& creator)
{
    DestroyGame();
    // The reset falls between the old game's shutdown and the new game's creation.
    ResetProcessWideState();
    // A quit seen by the old game does not stop the new one.
    exitRequested_ = false;
    game_ = creator(GameParameters());
    // The frame rate is unlocked only after the creator returns, so a creator still sees the
    // game's own setting.
    game_->LockFrameRate(false);
    game_->SetFixedFrameTime(kFixedFrameTime);
}

void GameHarness::DestroyGame()
{
    if (!game_)
        return;
    game_->Shutdown();
    game_ = nullptr;
}

bool GameHarness::Pass(const std::function<void()>& read)
{
    // Once a pump reports a quit, exitRequested_ stays true and every later Pass returns false
    // without pumping, until BuildGame clears it.
    if (exitRequested_ || !PAL::PumpMessages()) {
        exitRequested_ = true;
        return false;
    }
    game_->BeginFrame();
    game_->Update();
    // read runs after Update and before EndFrame, which is where the back-buffer reads must
    // happen.
    if (read)
        read();
    game_->EndFrame();
    // A tapped key or clicked button stays down for exactly one pass and is released here.
    for (const int key : tappedKeys_)
        Release(key);
    for (const MouseButton button : clickedButtons_)
        Release(button);
    tappedKeys_.clear();
    clickedButtons_.clear();
    return true;
}

int GameHarness::Step(int passes)
{
    int ran = 0;
    // Stops at the first quit. Step(10) with a quit on the fourth pump returns 3.
    while (ran < passes && Pass(nullptr))
        ++ran;
    return ran;
}

int GameHarness::StepWithoutDrawing(int passes)
{
    // Drawing is turned back on even when Step stopped early.
    game_->SetSkipDrawing(true);
    const int ran = Step(passes);
    game_->SetSkipDrawing(false);
    return ran;
}

std::vector<Rgb> GameHarness::StepAndRead(const std::vector<std::pair<int, int>>& points)
{
    std::vector<Rgb> pixels;
    // If the pass does not run because of a quit, the result is empty.
    Pass([&] {
        for (const auto& [x, y] : points)
            pixels.push_back(ReadPixelRGB(x, y));
    });
    return pixels;
}

std::vector<std::uint8_t> GameHarness::StepAndReadFrame()
{
    const Engine::ApplicationParameters parameters = GameParameters();
    std::vector<std::uint8_t> frame;
    // frame stays empty if the pass does not run.
    Pass([&] { frame = ReadFrameRGBA(parameters.width, parameters.height); });
    return frame;
}

void GameHarness::Hold(int key)
{
    input_.SetEngineKey(key, true);
}

void GameHarness::Release(int key)
{
    input_.SetEngineKey(key, false);
}

void GameHarness::Tap(int key)
{
    Hold(key);
    tappedKeys_.push_back(key);
}

void GameHarness::MoveMouse(int x, int y)
{
    const Engine::ApplicationParameters parameters = GameParameters();
    // Tests give y from the bottom and the input takes it from the top. With height h, y = 0
    // becomes h − 1.
    input_.SetCursor(x, parameters.height - 1 - y);
}

void GameHarness::Press(MouseButton button)
{
    input_.SetButton(static_cast<int>(button), true);
}

void GameHarness::Release(MouseButton button)
{
    input_.SetButton(static_cast<int>(button), false);
}

void GameHarness::Click(MouseButton button)
{
    Press(button);
    clickedButtons_.push_back(button);
}

void GameHarness::WriteFile(const std::string& relativePath, const std::string& bytes) const
{
    folder_->WriteFile(relativePath, bytes);
}

void GameHarness::WritePng(const std::string& relativePath, int width, int height,
                           const std::vector<std::uint8_t>& rgba) const
{
    const std::filesystem::path file = std::filesystem::path(folder_->Path()) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    RendererTest::WritePng(file.string(), width, height, rgba);
}

std::string GameHarness::StaticCollisionFile(unsigned level, unsigned layer)
{
    // A path relative to the harness folder, with forward slashes, used for writing.
    return "Resources/Layers Collisions/level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt";
}

std::string GameHarness::StaticCollisionPath(unsigned level, unsigned layer)
{
    // The full path as the game names it, from Game::GetDirectory, with backslashes.
    return Kelvane::Game::GetDirectory() + "\\Resources\\Layers Collisions\\level" + std::to_string(level) + "_layer" +
           std::to_string(layer) + ".txt";
}

void GameHarness::WriteStaticCollision(unsigned level, unsigned layer, const std::vector<StaticSegment>& segments,
                                       const std::vector<StaticCircle>& circles, const std::string& lineEnd) const
{
    std::ostringstream out;
    // The classic locale writes '.' as the decimal point, so numbers never clash with the commas
    // separating fields.
    out.imbue(std::locale::classic());
    out << "LineSegments " << segments.size() << lineEnd;
    for (const StaticSegment& s : segments)
        out << s.a.x << ',' << s.a.y << ", " << s.b.x << ',' << s.b.y << ", " << s.z << ',' << s.userId << lineEnd;
    out << "Circles " << circles.size() << lineEnd;
    for (const StaticCircle& c : circles)
        out << c.centre.x << ',' << c.centre.y << ", " << c.radius << ", " << c.z << ',' << c.userId << lineEnd;
    WriteFile(StaticCollisionFile(level, layer), out.str());
}

} // namespace KelTest
