#pragma once

// Keeps the system's sound libraries from printing on stderr: OpenAL Soft's
// log, and ALSA's errors, which it prints straight to stderr when a device
// cannot be opened (eight lines on a machine without a sound card). The game
// says what matters in one line of its own. A user who asked for OpenAL's
// log (ALSOFT_LOGLEVEL) gets both. Called before anything else of OpenAL.
void QuietSoundLibraries();
