#pragma once

#include <functional>
#include <string>

namespace PAL {

// A system call the engine cannot survive is bracketed by these two:
//
//     PAL::BeginWin32Call("SDL_GL_MakeCurrent", "PAL::Window::Destory", __LINE__, "PAL_Window");
//     PAL::CheckWin32Call(SDL_GL_MakeCurrent(window, nullptr) != 0);
//
// The begin records the names and the line after its own (where the checked
// call stands) and clears errno and SDL's error text. Main thread only.
void BeginWin32Call(const std::string& function, const std::string& enclosing, int line, const std::string& file);

// Does nothing unless failed. A failure with errno set reports errno and its
// text; with errno 0 but SDL error text, code 1 and that text; with neither,
// nothing (a failure without an error is not reported). The report goes to
// an "Error" box (and stderr), then the process ends through the exit handler.
void CheckWin32Call(bool failed);

// The report text, cut to kMaxReportLength characters.
std::string FormatCheckedCallReport(const std::string& function, int code, const std::string& text,
                                    const std::string& enclosing, const std::string& file, int line);
constexpr std::size_t kMaxReportLength = 511;

// The process exit status for an error code. Only the low 8 bits of a status
// survive, so a code whose low byte is 0 ends with 1 instead of reading as
// success.
int ExitCodeForError(int code);

// Ends the process after a failed checked call with the mapped exit code; the
// default is std::_Exit, so no destructor or shut-down runs. An empty handler
// restores the default. Returns the handler it replaces. A handler that
// returns lets the caller go on, which only tests want.
using ExitHandler = std::function<void(int exitCode, const std::string& report)>;
ExitHandler SetExitHandler(ExitHandler handler);

} // namespace PAL
