/*
 * Reports fatal failures of bracketed system calls. BeginWin32Call stores the call's names and
 * line in one process-wide record and clears errno and SDL's error text. CheckWin32Call reads that
 * record when the call failed, shows the report and hands the exit status to the current exit
 * handler. Begin must run before each checked call, or a report shows the previous call's names.
 */
#include "platform/CheckedCall.h"

#include "platform/MessageBox.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace PAL {

namespace {

struct CheckedCallRecord
{
    std::string function;
    std::string enclosing;
    int line = 0;
    std::string file;
};

CheckedCallRecord& Record()
{
    static CheckedCallRecord record;
    return record;
}

void ExitNow(int exitCode, const std::string&)
{
    std::_Exit(exitCode);
}

ExitHandler& CurrentExitHandler()
{
    static ExitHandler handler = ExitNow;
    return handler;
}

} // namespace

void BeginWin32Call(const std::string& function, const std::string& enclosing, int line, const std::string& file)
{
    // __LINE__ at the begin is one above the checked call.
    Record() = {function, enclosing, line + 1, file};
    errno = 0;
    SDL_ClearError();
}

void CheckWin32Call(bool failed)
{
    if (!failed)
        return;
    // errno wins; SDL's text is only read when errno stayed 0.
    int code = errno;
    std::string text;
    if (code != 0) {
        text = std::strerror(code);
    } else {
        text = SDL_GetError();
        if (text.empty())
            return;
        code = 1;
    }
    const CheckedCallRecord& record = Record();
    const std::string report =
        FormatCheckedCallReport(record.function, code, text, record.enclosing, record.file, record.line);
    MessageBox("Error", report, MessageBoxIconKind::Error, MessageBoxFlag::OK);
    CurrentExitHandler()(ExitCodeForError(code), report);
}

std::string FormatCheckedCallReport(const std::string& function, int code, const std::string& text,
                                    const std::string& enclosing, const std::string& file, int line)
{
    std::string report = "The \"" + function + "\" function failed with error " + std::to_string(code) + ": " +
                         text + "\nEnclosing Function: " + enclosing + "\nFile: " + file +
                         "\nLine: " + std::to_string(line);
    if (report.size() > kMaxReportLength)
        report.resize(kMaxReportLength);
    return report;
}

int ExitCodeForError(int code)
{
    // For example, 13 stays 13, 256 has low byte 0 and so gives 1, and 0x1FF gives 255.
    const int low = code & 0xFF;
    return low != 0 ? low : 1;
}

ExitHandler SetExitHandler(ExitHandler handler)
{
    // An empty std::function throws when called, so the default takes its place.
    if (!handler)
        handler = ExitNow;
    return std::exchange(CurrentExitHandler(), std::move(handler));
}

} // namespace PAL
