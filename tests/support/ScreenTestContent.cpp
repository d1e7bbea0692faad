/*
 * Builds, in code, the objects and sounds that the splash, menu and end-game screens look up, for
 * the level factory's rows 0, 1 and 12. ScreenContent returns a builder that wraps the factory's
 * first layer in a ContentLayer and then runs the build function for the row; any other row gets
 * nothing. ContentLayer drops every sprite, text or sound whose name is in the without set.
 * Positions come from the header's tables, so tests can check the screens against the same
 * numbers.
 */
#include "tests/support/ScreenTestContent.h"

#include "core/String.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/screens/LevelButtonClass.h"
#include "game/screens/SelectorClass.h"
#include "tests/support/RaceTestContent.h"

#include <utility>
#include <vector>

namespace KelTest {

namespace {

constexpr int kLevelButtons = 10;
constexpr int kCreditLines = 23;

// Pads to two digits: 7 gives "07" and 10 gives "10".
std::string TwoDigits(int number)
{
    return (number < 10 ? "0" : "") + Core::IntToString(number);
}

// Adds what without does not name.
class ContentLayer
{
public:
    // Holds the set by reference; the builder's captured copy outlives each ContentLayer made
    // within one call.
    ContentLayer(Kelvane::Layer& layer, const std::set<std::string>& without)
        : layer_(layer)
        , without_(without)
    {
    }

    template <typename SpriteClass = Kelvane::Sprite>
    void Sprite(const std::string& name, const Math::Vector2D& position, float opacity = 1.0f)
    {
        if (without_.contains(name))
            return;
        // The image file is the name plus ".png". The sprite is made as SpriteClass, so a screen
        // that looks up a derived class finds one.
        auto* sprite = MakeContentSprite<SpriteClass>(name, name + ".png", position);
        sprite->SetOpacity(opacity);
        layer_.AddGameObject(sprite);
    }
    void Text(const std::string& name, const std::string& value, const Math::Vector2D& position)
    {
        if (without_.contains(name))
            return;
        // The font path is built from the game directory with backslash separators.
        auto* text =
            new Kelvane::Text(value, Kelvane::Game::GetDirectory() + "\\Resources\\Fonts\\DefaultFont\\DefaultFont");
        text->SetName(name);
        text->SetPosition(position);
        layer_.AddGameObject(text);
    }
    void Sounds(std::initializer_list<const char*> names)
    {
        // The kept names are gathered into a vector first, because AddSounds takes them all at
        // once.
        std::vector<const char*> kept;
        for (const char* name : names) {
            if (!without_.contains(name))
                kept.push_back(name);
        }
        AddSounds(layer_, kept);
    }

private:
    Kelvane::Layer& layer_;
    const std::set<std::string>& without_;
};

void BuildSplash(ContentLayer& content)
{
    for (const char* name : {"background", "copyright", "loading", "harbrook_logo", "team_logo", "frame"})
        content.Sprite(name, {0.0f, 0.0f});
    content.Sounds({"intro", "intro2"});
}

void BuildMenu(ContentLayer& content)
{
    for (int i = 0; i < kLevelButtons; ++i) {
        // A button and its lock share one grid place, and the lock gets kLockOpacity.
        content.Sprite<LevelButtonClass>(LevelButtonName(i), GridPlace(i));
        content.Sprite<LevelButtonClass>(LockName(i), GridPlace(i), kLockOpacity);
    }
    content.Sprite<SelectorClass>("selector", GridPlace(0));
    content.Sprite<SelectorClass>("menuSelector", kMainEntries[0].position);
    // The three arrays differ in size, so each is copied into a vector to give the braced list a
    // single element type.
    for (const auto& entries : {std::vector(kMainEntries.begin(), kMainEntries.end()),
                                std::vector(kQuitEntries.begin(), kQuitEntries.end()),
                                std::vector(kOptionEntries.begin(), kOptionEntries.end())}) {
        for (const ContentPlace& entry : entries)
            content.Sprite(entry.name, entry.position);
    }
    // The two crosses sit on the fullscreen and audio entries.
    content.Sprite("cross1", kOptionEntries[0].position);
    content.Sprite("cross2", kOptionEntries[1].position);
    content.Sprite("quitText", {0.0f, 100.0f});
    content.Sprite("rover", {0.0f, -200.0f});
    content.Sprite("wheelLeft", {-70.0f, -230.0f});
    content.Sprite("wheelRight", {70.0f, -230.0f});
    content.Sprite("track", {0.0f, -260.0f});
    content.Sprite("copyright", {0.0f, -20.0f});
    content.Sprite("harbrook_logo", {0.0f, 120.0f});
    content.Text("title", "Dunehop", {0.0f, 220.0f});
    for (int i = 0; i < kCreditLines; ++i)
        content.Text("credits" + Core::IntToString(i + 1), "Credit line",
                     {0.0f, kFirstCreditY - kCreditSpacing * static_cast<float>(i)});
    content.Sounds({"selectionBgm", "selection", "enter"});
}

void BuildEndgame(ContentLayer& content)
{
    content.Text("level", "Level: 1", {0.0f, 50.0f});
    content.Text("bestTiming", "Best Timing:", {0.0f, 0.0f});
    content.Text("timing", "00:00:00", {0.0f, -50.0f});
    content.Text("title", "Dunehop", {0.0f, 220.0f});
    content.Sounds({"sound0"});
    for (const char* name : {"background", "mainMenu", "selector", "congrats", "gold", "bronze", "silver", "frame"})
        content.Sprite(name, {0.0f, 0.0f});
}

} // namespace

std::string LevelButtonName(int index)
{
    return "level" + TwoDigits(index + 1);
}

std::string LockName(int index)
{
    return "lock" + TwoDigits(index + 1);
}

Math::Vector2D GridPlace(int index)
{
    return {kGridColumnXs[static_cast<std::size_t>(index % 5)], kGridRowYs[static_cast<std::size_t>(index / 5)]};
}

void WriteScreenFiles(const GameHarness& harness)
{
    WriteSilentSounds(harness, kScreenSoundNames);
}

MyLevelFactory::ContentBuilder ScreenContent(std::set<std::string> without)
{
    // The set is moved into the closure, so every call of the builder filters with the same names.
    return [without = std::move(without)](MyLevelFactory& factory, unsigned index) {
        ContentLayer content(*factory.GetLayer1(), without);
        if (index == kSplashIndex)
            BuildSplash(content);
        else if (index == kMenuIndex)
            BuildMenu(content);
        else if (index == kEndgameIndex)
            BuildEndgame(content);
    };
}

} // namespace KelTest
