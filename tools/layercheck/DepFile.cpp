/*
 * Reads the rule for one target in a compiler-written depfile and returns the files it names. The
 * text is scanned one character at a time. Each path builds up in a buffer, and the endPath lambda
 * moves it into the list at a blank, at an escaped line end, or where the text ends. Backslash
 * runs, "$$" and line ends each get their own handling, and the scan stops at the first newline
 * that is not escaped.
 */
#include "tools/layercheck/DepFile.h"

namespace LayerCheck {

std::optional<std::vector<std::string>> DepFileFiles(std::string_view text, std::string_view target)
{
    // The colon must follow the target at once, so a target "a.o" does not match a rule for
    // "a.obj".
    if (!text.starts_with(target) || text.substr(target.size(), 1) != ":")
        return std::nullopt;
    std::vector<std::string> files;
    std::string path;
    auto endPath = [&] {
        // Skipping empty buffers means runs of blanks and joined lines add no empty entries.
        if (!path.empty())
            files.push_back(std::move(path));
        path.clear();
    };
    for (size_t at = target.size() + 1; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\') {
            size_t run = at;
            while (run < text.size() && text[run] == '\\')
                ++run;
            // The whole run is counted so its parity can decide the case. For example, three
            // backslashes before a blank give count 3: one backslash is kept and the blank joins
            // the path. Two backslashes give count 2: one backslash is kept and the path ends.
            const size_t count = run - at;
            const char next = run < text.size() ? text[run] : '\0';
            if (next == ' ' || next == '\t') {
                // 2N+1 backslashes: N and a blank of the path; 2N: N ending it.
                path.append(count / 2, '\\');
                if (count % 2 == 1)
                    path += next;
                else
                    endPath();
                // The blank at run is consumed here, so the loop's ++at resumes after it.
                at = run;
            } else if (count == 1 && (next == '\n' || (next == '\r' && text.substr(run + 1, 1) == "\n"))) {
                endPath();
                // This lands on the newline (past the carriage return of a CRLF pair), so ++at
                // starts the next line.
                at = next == '\r' ? run + 1 : run;
            } else if (count == 1 && (next == '#' || next == ':')) {
                path += next;
                at = run;
            } else {
                path.append(count, '\\');
                // Any other run, such as a backslash before a letter, is kept as written. Setting
                // at to run - 1 makes ++at land on the character after the run, which is then read
                // normally.
                at = run - 1;
            }
        } else if (c == '$' && text.substr(at + 1, 1) == "$") {
            path += '$';
            ++at;
        } else if (c == '\n' || c == '\r') {
            // An unescaped line end closes the rule, and whatever follows is ignored.
            break;
        } else if (c == ' ' || c == '\t') {
            endPath();
        } else {
            path += c;
        }
    }
    // This flushes the last path when the text ends without a newline.
    endPath();
    return files;
}

} // namespace LayerCheck
