// Reads texts, sounds and jukeboxes with their playlists from arbitrary
// bytes, as saved games are read, then runs, copies and writes whatever was
// accepted, so that an object the readers let through cannot crash or hang
// a frame either. Without a game no engine exists: nothing loads or sounds.
#include "core/MemoryFile.h"
#include "framework/JukeBox.h"
#include "framework/Playlist.h"
#include "framework/RegisterClasses.h"
#include "framework/Sound.h"
#include "framework/Text.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Kelvane::RegisterClasses(), true);
    (void)registered;
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    Core::MemoryFile file(data, static_cast<int>(size));
    file.SetAllowedClasses({Kelvane::Text::kClassName, Kelvane::Sound::kClassName, Kelvane::JukeBox::kClassName,
                            Kelvane::Playlist::kClassName, Kelvane::GameObject::kClassName});
    const Core::SmartPointer<Core::Object> object = file.ReadObject();
    Core::MemoryFile out;
    if (auto* jukeBox = dynamic_cast<Kelvane::JukeBox*>(object.Get())) {
        jukeBox->Update(0.5f);
        jukeBox->PlayMusic(jukeBox->GetCurrentTrack());
        jukeBox->NextTrack();
        jukeBox->StopMusic();
    } else if (auto* gameObject = dynamic_cast<Kelvane::GameObject*>(object.Get())) {
        gameObject->Tick(0.5f);
        if (auto* sound = dynamic_cast<Kelvane::Sound*>(gameObject))
            sound->Play(true);
        const Core::SmartPointer<Core::Object> copy(gameObject->Clone());
        out.WriteObject(copy.Get());
    }
    out.WriteObject(object.Get());
    return 0;
}
