#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace PAL {

// The engine's button flags: a request ORs them into a button set, the answer
// is one of them.
namespace MessageBoxFlag {
constexpr int Abort = 0;
constexpr int Cancel = 2;
constexpr int Continue = 4;
constexpr int Ignore = 8;
constexpr int No = 16;
constexpr int OK = 32;
constexpr int Retry = 64;
constexpr int TryAgain = 128;
constexpr int Yes = 256;
} // namespace MessageBoxFlag

// The engine's icon kinds; any other value shows no icon.
namespace MessageBoxIconKind {
constexpr int Information = 1;
constexpr int Warning = 2;
constexpr int Error = 3;
constexpr int Question = 4;
} // namespace MessageBoxIconKind

// What a box shows.
enum class MessageBoxIcon { None, Information, Warning, Error };
enum class MessageBoxButton { OK, Cancel, Abort, Retry, Ignore, Yes, No, TryAgain, Continue };

struct MessageBoxRequest
{
    std::string caption;
    std::string text;
    // As the caller gave them.
    int iconKind = 0;
    int buttonFlags = 0;
    // What they map to.
    MessageBoxIcon icon = MessageBoxIcon::None;
    std::vector<MessageBoxButton> buttons; // in display order
};

// Shows a box and answers the pressed button, or nothing when no box could be
// shown or it was closed without a button.
using MessageBoxHandler = std::function<std::optional<MessageBoxButton>(const MessageBoxRequest&)>;

// The process-wide handler; an empty one restores the default, which shows a
// modal SDL box. Returns the handler it replaces. Tests install one that never
// shows anything.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Maps the button set and icon kind, writes caption and text to stderr (the
// only trace left when no box can be shown), lets the handler show the box
// and answers the engine flag of the pressed button; OK when none was.
int MessageBox(const std::string& caption, const std::string& text, int iconKind, int buttonFlags);

} // namespace PAL
