/*
 * Maps the engine's icon kind and OR-ed button flags into a request, writes the request to stderr,
 * and hands it to a replaceable handler, which by default shows a modal SDL box. The request's
 * buttons index kButtonInfo, which gives each button its label for display and its engine flag for
 * the answer. The SDL handler uses each button's position as its id, so the id SDL returns indexes
 * straight back into the request's list.
 */
#include "platform/MessageBox.h"

#include "platform/SdlUser.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <utility>

namespace PAL {

namespace {

struct ButtonSet
{
    int flags;
    std::vector<MessageBoxButton> buttons;
};

// The button sets a request can name, in the order the buttons are shown;
// any other value shows OK alone.
const std::array<ButtonSet, 6>& ButtonSets()
{
    using B = MessageBoxButton;
    // A set matches only by exact equality. Abort is 0, so Abort|Retry|Ignore equals Retry|Ignore
    // (72), which is why that row's flags leave Abort out. OK|Cancel|Yes (290) matches no row and
    // shows OK alone.
    static const std::array<ButtonSet, 6> sets = {{
        {MessageBoxFlag::OK | MessageBoxFlag::Cancel, {B::OK, B::Cancel}},
        {MessageBoxFlag::Retry | MessageBoxFlag::Cancel, {B::Retry, B::Cancel}},
        {MessageBoxFlag::Retry | MessageBoxFlag::Ignore, {B::Abort, B::Retry, B::Ignore}},
        {MessageBoxFlag::Yes | MessageBoxFlag::No, {B::Yes, B::No}},
        {MessageBoxFlag::Yes | MessageBoxFlag::No | MessageBoxFlag::Cancel, {B::Yes, B::No, B::Cancel}},
        {MessageBoxFlag::Cancel | MessageBoxFlag::TryAgain | MessageBoxFlag::Continue,
         {B::Cancel, B::TryAgain, B::Continue}},
    }};
    return sets;
}

std::vector<MessageBoxButton> ButtonsOf(int flags)
{
    for (const ButtonSet& set : ButtonSets()) {
        if (set.flags == flags)
            return set.buttons;
    }
    return {MessageBoxButton::OK};
}

// SDL has no question icon; the information icon stands in.
MessageBoxIcon IconOf(int kind)
{
    // Question (4) shares Information's icon; 0, 5 or any other value falls to default and shows
    // no icon.
    switch (kind) {
    case MessageBoxIconKind::Information:
    case MessageBoxIconKind::Question:
        return MessageBoxIcon::Information;
    case MessageBoxIconKind::Warning:
        return MessageBoxIcon::Warning;
    case MessageBoxIconKind::Error:
        return MessageBoxIcon::Error;
    default:
        return MessageBoxIcon::None;
    }
}

struct ButtonInfo
{
    int flag;
    const char* label;
};

// Indexed by MessageBoxButton.
constexpr std::array<ButtonInfo, 9> kButtonInfo = {{
    {MessageBoxFlag::OK, "OK"},
    {MessageBoxFlag::Cancel, "Cancel"},
    {MessageBoxFlag::Abort, "Abort"},
    {MessageBoxFlag::Retry, "Retry"},
    {MessageBoxFlag::Ignore, "Ignore"},
    {MessageBoxFlag::Yes, "Yes"},
    {MessageBoxFlag::No, "No"},
    {MessageBoxFlag::TryAgain, "Try Again"},
    {MessageBoxFlag::Continue, "Continue"},
}};

Uint32 SdlIconFlag(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::None:
        break;
    }
    return 0;
}

std::optional<MessageBoxButton> ShowSdlMessageBox(const MessageBoxRequest& request)
{
    // Without a started SDL no box can be shown, so the answer is nothing and MessageBox falls
    // back to OK.
    SdlUser sdl;
    if (!sdl.IsStarted())
        return std::nullopt;
    // Return presses the first button and Escape presses Cancel, as the
    // system boxes the engine was written for do.
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (request.buttons[i] == MessageBoxButton::Cancel)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The id is the button's index in the request, so with Yes, No, Cancel a press of No comes
        // back as 1.
        buttons.push_back({flags, static_cast<int>(i), kButtonInfo[static_cast<std::size_t>(request.buttons[i])].label});
    }
    SDL_MessageBoxData data{};
    // Left to right keeps the request's display order on screen.
    data.flags = SdlIconFlag(request.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.title = request.caption.c_str();
    data.message = request.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    // A failed call, a close without a button (negative id) or an id outside the list all answer
    // nothing.
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0 || pressed >= data.numbuttons)
        return std::nullopt;
    return request.buttons[static_cast<std::size_t>(pressed)];
}

MessageBoxHandler& CurrentHandler()
{
    // Initialised on first use, so the SDL box is the handler until SetMessageBoxHandler first
    // runs.
    static MessageBoxHandler handler = ShowSdlMessageBox;
    return handler;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    if (!handler)
        handler = ShowSdlMessageBox;
    // std::exchange installs the new handler and hands back the old one, so a caller can put it
    // back afterwards.
    return std::exchange(CurrentHandler(), std::move(handler));
}

int MessageBox(const std::string& caption, const std::string& text, int iconKind, int buttonFlags)
{
    MessageBoxRequest request{caption, text, iconKind, buttonFlags, IconOf(iconKind), ButtonsOf(buttonFlags)};
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Flushed before the handler runs, so the line is written before a modal box blocks the
    // thread.
    std::fflush(stderr);
    const std::optional<MessageBoxButton> pressed = CurrentHandler()(request);
    // A closed or unshown box answers OK (32), whatever buttons were asked for.
    return pressed ? kButtonInfo[static_cast<std::size_t>(*pressed)].flag : MessageBoxFlag::OK;
}

} // namespace PAL
