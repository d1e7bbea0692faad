#pragma once

#include "tools/resgen/Synth.h"

#include <string>
#include <string_view>
#include <vector>

// The game's sounds: every file a sound row of the level tables names, and
// the jukebox track. The family is chosen by the file name; the number at
// the end of its stem (none counts as 0) shifts the pitch by 2% a step and
// seeds the noise, so variants differ and every run gives the same bytes.
namespace Resgen {

// The samples of the named file, as "rover - brake3.wav". Throws
// std::runtime_error for a name no family knows.
Samples SynthesizeSound(std::string_view fileName);

// Whether the file is one of the music loops, which get an Ogg Vorbis twin.
bool IsMusicLoop(std::string_view fileName);

// The sound files to write, below the resources folder and with "/"
// separators, without repeats.
std::vector<std::string> SoundFilePaths();

// Writes them, with the music loops' Ogg twins, under resourcesFolder.
void WriteSounds(const std::string& resourcesFolder);

} // namespace Resgen
