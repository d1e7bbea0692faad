#pragma once

// The races' background music, below the resources folder, in the engine's
// path form. The game's jukebox plays it and the resource generator writes it.
inline constexpr const char* kJukeBoxTrack = "JukeBoxes\\JukeBoxBGM\\level - bgm2.wav";
