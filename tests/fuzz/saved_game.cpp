// Loads arbitrary bytes as a saved game into one running harness game, then
// runs a pass of whatever the load left: a damaged file must leave a running
// level behind, never a crash.
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The levels of the saved-game tests, whose saves are the seeds: three
// skeletons with the saved-game content.
KelTest::GameHarness& Harness()
{
    static std::string image;
    static const std::unique_ptr<KelTest::GameHarness> harness([] {
        // The game's sound engine runs on OpenAL's null driver.
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        auto* factory = new KelTest::TestLevelFactory(
            {"a", "b", "c"}, std::vector<KelTest::TestLevelFactory::Builder>(3, [](unsigned index) {
                const KelTest::Skeleton skeleton = KelTest::BuildSkeleton(index);
                KelTest::AddSavedGameContent(skeleton, index, image);
                return skeleton.level;
            }));
        // Kept for the whole run and closed at exit, before OpenAL's own
        // clean-up: with a device still open, that clean-up races the
        // mixer thread and can abort.
        auto* made = new KelTest::GameHarness(KelTest::TestGameCreator(factory));
        image = KelTest::WriteSolidImage(*made, "body.png", 64, KelTest::Rgb{255, 0, 0});
        KelTest::WriteSavedGameResources(*made, 3);
        made->Step(1);
        return made;
    }());
    return *harness;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KelTest::GameHarness& harness = Harness();
    harness.WriteFile("Saves/input", std::string(reinterpret_cast<const char*>(data), size));
    harness.Game().Load("input");
    harness.Step(1);
    return 0;
}
