// Reads arbitrary bytes as the network state of a game object, a sprite, a
// text and a sound, and as a network file's object, in one harness game: a
// peer's bytes must never crash the client. The first byte picks the object
// and the reader; the rest is the stream.
#include "framework/NetworkFile.h"
#include "framework/RegisterClasses.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "tests/support/GameFixture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

// The script the objects name: its hooks read the script's own values
// where the object's table has the row (not the plain game object's).
constexpr const char* kScript = "function NetworkLoad() if self.LoadNetworkData then self:LoadNetworkData() end end\n"
                                "function NetworkSyncReceive() if self.LoadNetworkData then self:LoadNetworkData() end "
                                "end\n";

KelTest::GameHarness& Harness()
{
    static const std::unique_ptr<KelTest::GameHarness> harness([] {
        // The game's sound engine runs on OpenAL's null driver.
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        // Kept for the whole run and closed at exit, before OpenAL's own
        // clean-up: with a device still open, that clean-up races the
        // mixer thread and can abort.
        auto* made = new KelTest::GameHarness(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"a"})));
        Kelvane::RegisterClasses();
        made->WriteFile("Resources/Scripts/fuzz.lua", kScript);
        made->Step(1);
        return made;
    }());
    return *harness;
}

Core::SmartPointer<Kelvane::GameObject> MakeObject(unsigned kind)
{
    Core::SmartPointer<Kelvane::GameObject> object;
    switch (kind) {
    case 0:
        object = new Kelvane::GameObject();
        break;
    case 1:
        object = new Kelvane::Sprite();
        break;
    case 2:
        object = new Kelvane::Text();
        break;
    default:
        object = new Kelvane::Sound();
        break;
    }
    object->SetScript("fuzz.lua");
    return object;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Harness();
    if (size == 0)
        return 0;
    const unsigned kind = data[0] % 4;
    const unsigned reader = (data[0] / 4) % 3;
    Kelvane::NetworkFile file(std::span<const std::uint8_t>(data + 1, size - 1));
    if (reader == 2) {
        file.SetNetworkClasses({"Kelvane::GameObject", "Kelvane::Sprite", "Kelvane::Text", "Kelvane::Sound"});
        file.ReadObject();
        return 0;
    }
    const Core::SmartPointer<Kelvane::GameObject> object = MakeObject(kind);
    file.Run(*object, reader == 0 ? &Kelvane::GameObject::NetworkLoad : &Kelvane::GameObject::NetworkSyncReceive);
    // A loaded copy takes its syncs from what is left.
    if (reader == 0)
        file.Run(*object, &Kelvane::GameObject::NetworkSyncReceive);
    return 0;
}
