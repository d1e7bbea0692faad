/*
 * Carries out actions on the current level's Sound objects, found by name at each call, then
 * reports each carried-out action to one process-wide observer; a missing sound gets neither
 * action nor report.
 */
#include "game/common/NamedSounds.h"

#include "framework/Sound.h"
#include "game/common/GameUtilities.h"

#include <utility>

namespace {

NamedSoundObserver& Observer()
{
    // A function-local static exists on first use, whatever the order of static initialisation.
    static NamedSoundObserver observer;
    return observer;
}

template <typename Act>
void WithSound(const std::string& name, NamedSoundAction action, Act act)
{
    Kelvane::Sound* sound = FindObjectByName<Kelvane::Sound>(name);
    if (!sound)
        return;
    act(*sound);
    // Checked first because calling an empty std::function throws.
    if (Observer())
        Observer()(name, action);
}

} // namespace

void SetNamedSoundObserver(NamedSoundObserver observer)
{
    Observer() = std::move(observer);
}

void PlayNamedSound(const std::string& name)
{
    WithSound(name, NamedSoundAction::kPlay, [](Kelvane::Sound& sound) { sound.Play(false); });
}

void RestartNamedSound(const std::string& name)
{
    WithSound(name, NamedSoundAction::kRestart, [](Kelvane::Sound& sound) {
        sound.Stop();
        sound.Play(false);
    });
}

void StopNamedSound(const std::string& name)
{
    WithSound(name, NamedSoundAction::kStop, [](Kelvane::Sound& sound) { sound.Stop(); });
}

void SetNamedSoundVolumes(std::span<const char* const> names, float volume)
{
    for (const char* name : names)
        WithSound(name, NamedSoundAction::kSetVolume, [volume](Kelvane::Sound& sound) { sound.SetVolume(volume); });
}
