#pragma once

#include "core/Core.h"
#include "core/SmartPointer.h"
#include "engine/ApplicationParameters.h"
#include "framework/Game.h"
#include "framework/UpdateClock.h"
#include "math/Vector2D.h"
#include "tests/support/GLHarness.h"
#include "tests/support/ProcessWideValues.h"
#include "tests/support/ScriptedInputSource.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A whole game run headless: its own window and renderer on the offscreen
// driver, OpenAL's null driver, scripted input and a temporary folder as the
// executable's folder, stepped pass by pass as the engine's main loop steps
// it. Every game test builds its game through it.
namespace KelTest {

// The game's start parameters: 800 x 600, 60 Hz, no multisampling, windowed,
// no VSync.
Engine::ApplicationParameters GameParameters();

// Headless and silent games, with the tests' platform handlers: what a
// benchmark, which has no test main, does before its first harness.
void PrepareHeadlessGames();

using GameCreator = std::function<Core::SmartPointer<Kelvane::Game>(const Engine::ApplicationParameters&)>;

enum class MouseButton
{
    kLeft = 0,
    kMiddle = 1,
    kRight = 2,
};

// A static segment or circle of a collision file.
struct StaticSegment
{
    Math::Vector2D a;
    Math::Vector2D b;
    int z = 0;
    std::uint32_t userId = 0;
};
struct StaticCircle
{
    Math::Vector2D centre;
    float radius = 0.0f;
    int z = 0;
    std::uint32_t userId = 0;
};

// The game's updates in that many seconds: a test's figures are written in
// time, at the rate the game runs.
constexpr int UpdatesIn(double seconds)
{
    return static_cast<int>(seconds * Kelvane::UpdateClock::kUpdatesPerSecond + 0.5);
}

class GameHarness
{
public:
    // The game's own update, 1/60 s: every pass runs one update of exactly
    // the length the game runs. A test that needs another length sets the
    // game's fixed frame time itself.
    static constexpr double kFixedFrameTime = 1000.0 / Kelvane::UpdateClock::kUpdatesPerSecond;
    static_assert(static_cast<float>(kFixedFrameTime / 1000.0) == Kelvane::UpdateClock::kUpdateTime);

    // The folder seeded with the generated fonts, GUI skins and cursor, the
    // input installed with the cursor outside the window, the process-wide
    // values of a fresh process, then the game from creator with the frame
    // lock off and the fixed frame time.
    explicit GameHarness(const GameCreator& creator);
    // Shutdown, the game released, every process-wide value put back, the
    // folder removed.
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Replaces the game (the old one shut down first); the folder stays.
    void BuildGame(const GameCreator& creator);
    // Shuts the game down and releases it.
    void DestroyGame();

    Kelvane::Game& Game() const { return *game_; }
    bool HasGame() const { return game_.Get() != nullptr; }
    const TemporaryFolder& Folder() const { return *folder_; }
    // Makes the folder the shipped game's: every generated resource folder
    // not linked yet, and the generated medal file as the only save.
    void UseGeneratedGame() const;
    Input::ScriptedInputSource& Input() { return input_; }

    // Up to passes passes of the main loop (pump, BeginFrame, Update,
    // EndFrame); stops early at a quit request. Returns how many ran.
    int Step(int passes = 1);
    // As Step, the frames simulated without drawing: long runs need not pay
    // for the software rasteriser.
    int StepWithoutDrawing(int passes = 1);
    bool ExitRequested() const { return exitRequested_; }
    // One pass, reading the pixels (window coordinates, origin bottom left)
    // after Update, before the present.
    std::vector<Rgb> StepAndRead(const std::vector<std::pair<int, int>>& points);
    // One pass, reading the whole window as ReadFrameRGBA gives it.
    std::vector<std::uint8_t> StepAndReadFrame();

    // Keys by engine key index; Tap holds a key for the next pass only.
    void Hold(int key);
    void Release(int key);
    void Tap(int key);
    // Client pixels from the bottom left, as the mouse reports them.
    void MoveMouse(int x, int y);
    void Press(MouseButton button);
    void Release(MouseButton button);
    // Held for the next pass only.
    void Click(MouseButton button);

    // Files of the game's folder (relative paths with '/').
    void WriteFile(const std::string& relativePath, const std::string& bytes) const;
    void WritePng(const std::string& relativePath, int width, int height, const std::vector<std::uint8_t>& rgba) const;
    // The folder-relative path of the static collision file of layer of
    // level, and the engine path the level builders give.
    static std::string StaticCollisionFile(unsigned level, unsigned layer);
    static std::string StaticCollisionPath(unsigned level, unsigned layer);
    // Writes that file in its text form: "LineSegments n", the segments,
    // "Circles m", the circles, each line ended with lineEnd.
    void WriteStaticCollision(unsigned level, unsigned layer, const std::vector<StaticSegment>& segments,
                              const std::vector<StaticCircle>& circles, const std::string& lineEnd = "\r\n") const;

private:
    // Runs one pass; read is called between Update and EndFrame.
    bool Pass(const std::function<void()>& read);

    Core::StartupScope core_;
    ProcessWideValues values_;
    std::uint32_t objectIdCounter_;
    bool oneWayCollision_;
    std::unique_ptr<TemporaryFolder> folder_;
    Input::ScriptedInputSource input_;
    Core::SmartPointer<Kelvane::Game> game_;
    std::vector<int> tappedKeys_;
    std::vector<MouseButton> clickedButtons_;
    bool exitRequested_ = false;
};

} // namespace KelTest
