/*
 * Checks Input::FillVkState, which turns SDL's scancode array, mouse button mask and modifier
 * flags into a 256-entry key state. It also runs a keyboard and a mouse on SDL's own devices
 * behind an 800x600 window. Each frame pumps messages first and then updates the keyboard and the
 * mouse, so events pushed into SDL's queue reach the devices within the same frame.
 */
#include "platform/SdlInputSource.h"

#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"
#include "platform/MessagePump.h"
#include "platform/Mouse.h"
#include "platform/Window.h"
#include "tests/support/PlatformHandlers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <vector>

namespace {

TEST(FillVkState, MapsScancodesButtonsAndKeypadByNumLock)
{
    const struct
    {
        const char* name;
        std::vector<SDL_Scancode> scancodes;
        std::uint32_t buttons;
        std::uint32_t modifiers;
        std::set<int> keys;
    } cases[] = {
        {"left arrow", {SDL_SCANCODE_LEFT}, 0, 0, {37}},
        {"A", {SDL_SCANCODE_A}, 0, 0, {65}},
        {"left shift", {SDL_SCANCODE_LSHIFT}, 0, 0, {160, 16}},
        {"right ctrl", {SDL_SCANCODE_RCTRL}, 0, 0, {163, 17}},
        {"left alt", {SDL_SCANCODE_LALT}, 0, 0, {164, 18}},
        {"F4", {SDL_SCANCODE_F4}, 0, 0, {115}},
        {"return", {SDL_SCANCODE_RETURN}, 0, 0, {13}},
        {"keypad enter", {SDL_SCANCODE_KP_ENTER}, 0, 0, {13}},
        {"backslash", {SDL_SCANCODE_BACKSLASH}, 0, 0, {220}},
        {"non-US hash", {SDL_SCANCODE_NONUSHASH}, 0, 0, {220}},
        {"keypad 7, num lock on", {SDL_SCANCODE_KP_7}, 0, KMOD_NUM, {103}},
        {"keypad 7, num lock off", {SDL_SCANCODE_KP_7}, 0, 0, {36}},
        {"keypad decimal, num lock off", {SDL_SCANCODE_KP_PERIOD}, 0, KMOD_CAPS, {46}},
        {"mouse left", {}, SDL_BUTTON_LMASK, 0, {1}},
        {"mouse right", {}, SDL_BUTTON_RMASK, 0, {2}},
        {"mouse middle", {}, SDL_BUTTON_MMASK, 0, {4}},
        {"mouse X1", {}, SDL_BUTTON_X1MASK, 0, {5}},
        {"mouse X2", {}, SDL_BUTTON_X2MASK, 0, {6}},
        {"nothing", {}, 0, KMOD_NUM | KMOD_CAPS, {}},
    };
    // As the rows show, a side-specific modifier sets two codes, the keypad keys switch on
    // KMOD_NUM alone, and KMOD_CAPS leaves the keypad mapping unchanged.
    for (const auto& c : cases) {
        // One byte per SDL scancode, nonzero for a key held down.
        std::vector<std::uint8_t> scancodes(SDL_NUM_SCANCODES, 0);
        for (SDL_Scancode scancode : c.scancodes)
            scancodes[scancode] = 1;
        Input::KeyState state;
        // Filled with 0x55, so every code the mapping leaves up must be written back to 0. Codes
        // held down read 0x80.
        state.fill(0x55);
        Input::FillVkState(scancodes, c.buttons, c.modifiers, state);
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(state[code], c.keys.contains(code) ? 0x80 : 0) << c.name << ", code " << code;
    }
}

// A window, and a keyboard and a mouse on SDL's devices.
class SdlInputSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(window_.GetHandle(), nullptr);
        // Clears any installed input source, so the keyboard and mouse created next use SDL's.
        Input::SetInputSource(nullptr);
        keyboard_ = Input::CreateKeyboard();
        mouse_ = Input::CreateMouse();
        mouse_->SetWindow(&window_);
    }

    // One frame's input: the pump, then the keyboard's and the mouse's updates.
    void Frame()
    {
        // Pumping first lets the updates see the events queued since the last frame.
        PAL::PumpMessages();
        keyboard_->Update();
        mouse_->Update();
    }

    PAL::Window window_{800, 600};
    Core::SmartPointer<Input::Keyboard> keyboard_;
    Core::SmartPointer<Input::Mouse> mouse_;
};

TEST_F(SdlInputSource, KeyboardAndMouseRunOnTheRealDevices)
{
    // Ten frames with no input: nothing is pressed, the position lies within the client area, and
    // no message box is raised.
    for (int i = 0; i < 10; ++i)
        Frame();
    int key = -1;
    EXPECT_FALSE(keyboard_->GetPressed(&key));
    EXPECT_FALSE(keyboard_->AnyKey());
    int x = -1;
    int y = -1;
    mouse_->GetPosition(&x, &y);
    EXPECT_TRUE(x >= 0 && x < 800 && y >= 0 && y < 600) << x << ", " << y;
    EXPECT_TRUE(KelTest::RecordedMessageBoxes().empty());
}

void PushEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    // The ASSERT only returns from this helper; the calling test carries on.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushButtonEvent(Uint32 type, Uint8 button)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A press and its release between two frames: the events come through the
// pump, while SDL's key and button state never shows the key down.
TEST_F(SdlInputSource, KeysAndButtonsTappedBetweenTwoFramesAreSeenOnce)
{
    Frame();
    Frame();

    PushEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    PushEvent(SDL_KEYUP, SDL_SCANCODE_RETURN);
    PushButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PushButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    // A key's repeat is no new press.
    PushEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1);
    Frame();
    // The tap shows as triggered even though the key is up again, and the repeated A key-down
    // counts as no press.
    EXPECT_TRUE(keyboard_->IsTriggered(Input::EngineKey::kEnter));
    EXPECT_FALSE(keyboard_->IsPressed(Input::EngineKey::kA));
    EXPECT_TRUE(mouse_->IsTriggered(2));
    EXPECT_FALSE(mouse_->IsPressed(0));

    Frame();
    // The next frame reports each release once, with no second trigger.
    EXPECT_FALSE(keyboard_->IsTriggered(Input::EngineKey::kEnter));
    EXPECT_TRUE(keyboard_->IsUp(Input::EngineKey::kEnter));
    EXPECT_FALSE(mouse_->IsTriggered(2));
    EXPECT_TRUE(mouse_->IsUp(2));
}

} // namespace
