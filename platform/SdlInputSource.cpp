/*
 * Turns SDL's keyboard, modifier and mouse state into the engine's virtual-key state and answers
 * the cursor and client-area queries the mouse makes. Scancodes map to virtual keys through a
 * range table first, then a keypad table whose answer depends on Num Lock; mouse buttons have
 * their own table. The message pump passes every event to NotePress, which counts presses so that
 * one shorter than the polling interval still shows. Cursor reads prefer the state SDL keeps for
 * the window under the pointer and fall back to the global state.
 */
#include "platform/SdlInputSource.h"

#include "platform/SdlUser.h"

#include <SDL.h>

namespace Input {

namespace {

// Scancodes first .. last give the codes from key on.
struct ScancodeRange
{
    // Both ends are inclusive, and SDL's scancodes between them must be consecutive.
    SDL_Scancode first;
    SDL_Scancode last;
    std::uint8_t key;
};

// Each scancode maps to key plus its distance from first: SDL_SCANCODE_C is two past A, so it
// gives 'C', and F5 is four past F1, so it gives 116. SDL numbers 0 after 9, hence its own row.
// Some scancodes share a code, such as Return and keypad Enter both giving 13.
constexpr ScancodeRange kScancodeRanges[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A'},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, '1'},
    {SDL_SCANCODE_0, SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_MINUS, SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_EQUALS, SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
    // The ISO key beside Return sits where the ANSI backslash does: same code.
    {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_NONUSHASH, 220},
    {SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_GRAVE, SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_COMMA, SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_PERIOD, SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, 112},
    {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_PAUSE, SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_END, SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_UP, SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDL_SCANCODE_APPLICATION, SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_F13, SDL_SCANCODE_F24, 124},
    {SDL_SCANCODE_EXECUTE, SDL_SCANCODE_EXECUTE, 43},
    {SDL_SCANCODE_HELP, SDL_SCANCODE_HELP, 47},
    {SDL_SCANCODE_MENU, SDL_SCANCODE_MENU, 93},
    {SDL_SCANCODE_SELECT, SDL_SCANCODE_SELECT, 41},
    {SDL_SCANCODE_MUTE, SDL_SCANCODE_MUTE, 173},
    {SDL_SCANCODE_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 175},
    {SDL_SCANCODE_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_LANG1, SDL_SCANCODE_LANG1, 21},
    {SDL_SCANCODE_LANG2, SDL_SCANCODE_LANG2, 25},
    {SDL_SCANCODE_CANCEL, SDL_SCANCODE_CANCEL, 3},
    {SDL_SCANCODE_CLEAR, SDL_SCANCODE_CLEAR, 12},
    {SDL_SCANCODE_CRSEL, SDL_SCANCODE_EXSEL, 247},
    {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_LALT, SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_LGUI, SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RCTRL, SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_RALT, SDL_SCANCODE_RALT, 165},
    {SDL_SCANCODE_RGUI, SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_AUDIONEXT, SDL_SCANCODE_AUDIOPLAY, 176},
    {SDL_SCANCODE_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE, 173},
    {SDL_SCANCODE_MEDIASELECT, SDL_SCANCODE_MEDIASELECT, 181},
    {SDL_SCANCODE_MAIL, SDL_SCANCODE_MAIL, 180},
    {SDL_SCANCODE_CALCULATOR, SDL_SCANCODE_CALCULATOR, 183},
    {SDL_SCANCODE_COMPUTER, SDL_SCANCODE_COMPUTER, 182},
    {SDL_SCANCODE_AC_SEARCH, SDL_SCANCODE_AC_SEARCH, 170},
    {SDL_SCANCODE_AC_HOME, SDL_SCANCODE_AC_HOME, 172},
    {SDL_SCANCODE_AC_BACK, SDL_SCANCODE_AC_FORWARD, 166},
    {SDL_SCANCODE_AC_STOP, SDL_SCANCODE_AC_STOP, 169},
    {SDL_SCANCODE_AC_REFRESH, SDL_SCANCODE_AC_REFRESH, 168},
    {SDL_SCANCODE_AC_BOOKMARKS, SDL_SCANCODE_AC_BOOKMARKS, 171},
    {SDL_SCANCODE_SLEEP, SDL_SCANCODE_SLEEP, 95},
};

// The keypad's digits and decimal point: numpad codes with Num Lock on,
// the navigation codes printed on them with it off.
struct KeypadKey
{
    SDL_Scancode scancode;
    std::uint8_t numLockOn;
    std::uint8_t numLockOff;
};

constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, 96, 45},  {SDL_SCANCODE_KP_1, 97, 35},  {SDL_SCANCODE_KP_2, 98, 40},
    {SDL_SCANCODE_KP_3, 99, 34},  {SDL_SCANCODE_KP_4, 100, 37}, {SDL_SCANCODE_KP_5, 101, 12},
    {SDL_SCANCODE_KP_6, 102, 39}, {SDL_SCANCODE_KP_7, 103, 36}, {SDL_SCANCODE_KP_8, 104, 38},
    {SDL_SCANCODE_KP_9, 105, 33}, {SDL_SCANCODE_KP_PERIOD, 110, 46},
};

// SDL's button numbers.
struct MouseButtonKey
{
    std::uint8_t button;
    std::uint8_t key;
};

// Each entry's button is down when bit SDL_BUTTON(button) of SDL's mask is set; the two extra
// buttons get keys too, though MouseImp reads only left, middle and right.
constexpr MouseButtonKey kMouseButtonKeyTable[] = {
    {SDL_BUTTON_LEFT, VirtualKey::kLeftButton},   {SDL_BUTTON_RIGHT, VirtualKey::kRightButton},
    {SDL_BUTTON_MIDDLE, VirtualKey::kMiddleButton}, {SDL_BUTTON_X1, VirtualKey::kXButton1},
    {SDL_BUTTON_X2, VirtualKey::kXButton2},
};

// SDL's mask bit of each of the mouse's buttons, by the mouse's index.
constexpr std::uint32_t kMouseButtonMasks[kMouseButtonCount] = {SDL_BUTTON_LMASK, SDL_BUTTON_MMASK,
                                                                SDL_BUTTON_RMASK};

// The virtual key of a scancode, 0 for none.
std::uint8_t VirtualKeyOf(SDL_Scancode scancode, bool numLock)
{
    // The first range holding the scancode wins; the keypad rows are consulted only when no range
    // matches.
    for (const ScancodeRange& range : kScancodeRanges) {
        if (scancode >= range.first && scancode <= range.last)
            return static_cast<std::uint8_t>(range.key + scancode - range.first);
    }
    for (const KeypadKey& key : kKeypadKeys) {
        if (key.scancode == scancode)
            return numLock ? key.numLockOn : key.numLockOff;
    }
    // 0 stands for unmapped, and callers skip it.
    return 0;
}

// Presses counted by NotePress.
PressCounts pressCounts{};

void CountPress(std::uint8_t key)
{
    // Unmapped presses (key 0) are not counted.
    if (key != 0)
        ++pressCounts[key];
}

// Where the pointer is and which buttons are down. While one of SDL's
// windows has the pointer, the state SDL keeps from that window's own
// events, placed by the window's position; otherwise the global state.
// SDL's global state on X11 only moves with raw device events, which input
// injected through XTEST (remote desktops, test drivers) does not send.
Uint32 ReadMouse(PAL::ScreenPoint* position)
{
    int x = 0;
    int y = 0;
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        const Uint32 buttons = SDL_GetMouseState(&x, &y);
        int left = 0;
        int top = 0;
        SDL_GetWindowPosition(focus, &left, &top);
        // Coordinates relative to the focus window plus that window's position give screen
        // coordinates, matching the global read.
        if (position)
            *position = {left + x, top + y};
        return buttons;
    }
    const Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
    if (position)
        *position = {x, y};
    return buttons;
}

} // namespace

void FillVkState(std::span<const std::uint8_t> scancodes, std::uint32_t mouseButtons, std::uint32_t modifiers,
                 KeyState& state)
{
    // Starts from every key up, so only keys down right now end up set.
    state.fill(0);
    // Num Lock comes from the modifiers passed in and decides which keypad code is used.
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    // Each nonzero byte is a scancode held down; a scancode with no virtual key is ignored.
    for (std::size_t scancode = 0; scancode < scancodes.size(); ++scancode) {
        if (scancodes[scancode] != 0) {
            if (const std::uint8_t key = VirtualKeyOf(static_cast<SDL_Scancode>(scancode), numLock))
                state[key] |= kKeyDownBit;
        }
    }
    for (const MouseButtonKey& button : kMouseButtonKeyTable) {
        if (mouseButtons & SDL_BUTTON(button.button))
            state[button.key] |= kKeyDownBit;
    }
    // Runs after every key and button bit is set, so it sees the full state.
    AddGenericModifiers(state);
}

void SdlInputSource::NotePress(const SDL_Event& event)
{
    // Auto-repeat key-downs are not counted, so holding a key counts as one press; Num Lock is
    // read from the event's own modifiers.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        CountPress(VirtualKeyOf(event.key.keysym.scancode, (event.key.keysym.mod & KMOD_NUM) != 0));
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        // Only the five buttons in the table are counted.
        for (const MouseButtonKey& button : kMouseButtonKeyTable) {
            if (event.button.button == button.button)
                CountPress(button.key);
        }
    }
}

void SdlInputSource::GetKeyState(KeyState& state)
{
    int count = 0;
    const Uint8* scancodes = SDL_GetKeyboardState(&count);
    // SDL's array has count entries indexed by scancode; the buttons come from the same read the
    // cursor position uses.
    FillVkState({scancodes, static_cast<std::size_t>(count)}, ReadMouse(nullptr), SDL_GetModState(), state);
}

void SdlInputSource::GetPressCounts(PressCounts& counts)
{
    // A copy, so a reader compares against a snapshot that later events do not change.
    counts = pressCounts;
}

bool SdlInputSource::IsCapsLockOn()
{
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

bool SdlInputSource::IsNumLockOn()
{
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

PAL::ScreenPoint SdlInputSource::GetCursorPosition()
{
    PAL::ScreenPoint position;
    ReadMouse(&position);
    return position;
}

void SdlInputSource::SetCursorPosition(const PAL::Window& window, PAL::ScreenPoint position)
{
    // A window with no handle cannot take the cursor, so nothing moves.
    if (!window.GetHandle())
        return;
    const PAL::ScreenRect area = GetClientArea(window);
    // Screen to window-relative: cursor (110, 529) in an area at (100, 50) warps to (10, 479).
    SDL_WarpMouseInWindow(window.GetHandle(), position.x - area.x, position.y - area.y);
}

bool SdlInputSource::IsMouseButtonDown(int button)
{
    // Indexes outside 0 to 2 answer false without reading SDL.
    if (button < 0 || button >= kMouseButtonCount)
        return false;
    return (ReadMouse(nullptr) & kMouseButtonMasks[button]) != 0;
}

void SdlInputSource::ShowCursor(bool show)
{
    // Without video there is no cursor to show.
    if (PAL::SdlUser::IsRunning())
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlInputSource::IsCursorShown()
{
    // Without SDL running, the cursor counts as hidden.
    return PAL::SdlUser::IsRunning() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

PAL::ScreenRect SdlInputSource::GetClientArea(const PAL::Window& window)
{
    // The window's position is taken as the area's origin and its client size as the extent.
    PAL::ScreenRect area;
    window.GetPosition(&area.x, &area.y);
    window.GetClientSize(&area.width, &area.height);
    return area;
}

} // namespace Input
