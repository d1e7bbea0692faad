#pragma once

#include <functional>
#include <span>
#include <string>

// The level's sounds by object name, looked up at each use; a name the level
// lacks does nothing.

enum class NamedSoundAction
{
    kPlay,
    kRestart,
    kStop,
    kSetVolume,
};

// Told of every action carried out on a sound that exists; tests count plays
// with it. None in the game.
using NamedSoundObserver = std::function<void(const std::string& name, NamedSoundAction action)>;
void SetNamedSoundObserver(NamedSoundObserver observer);

// Starts the sound unless it is playing.
void PlayNamedSound(const std::string& name);
// Plays it from its start.
void RestartNamedSound(const std::string& name);
void StopNamedSound(const std::string& name);
void SetNamedSoundVolumes(std::span<const char* const> names, float volume);
