#pragma once

namespace PAL {

// Keeps the OpenGL driver loaded while it exists. SDL loads the driver with
// the first OpenGL window and unloads it with the last; a probe window that
// goes before the program's window opens would have the whole driver
// unloaded and loaded again. Needs SDL's video started (SdlUser). Main
// thread only.
class GLLibraryUser
{
public:
    GLLibraryUser();
    ~GLLibraryUser();
    GLLibraryUser(const GLLibraryUser&) = delete;
    GLLibraryUser& operator=(const GLLibraryUser&) = delete;

    // False when the driver could not be loaded; this user then holds
    // nothing, and the first window tries again.
    bool IsLoaded() const { return loaded_; }

private:
    bool loaded_;
};

} // namespace PAL
