// Loads arbitrary bytes as a saved game into one running harness game, then
// runs an update of whatever the load left: a damaged file must leave a
// running level behind, never a crash.
#include "renderer/TextureOGL.h"
#include "renderer/TextureRegistry.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameSkeleton.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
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

// Every load empties the game and reads a level back, the saved one or the
// running one: held here, the pictures the inputs name (the levels', the
// cursors', the test pattern of a missing one) are decoded and uploaded once,
// not at every input. Mutated names make new ones without end: a few are
// held, the rest load as the game would.
void HoldPictures()
{
    constexpr std::size_t kHeld = 64;
    static std::set<Renderer::ITexture*> held;
    // A cursor read from a file is made without a picture first: the test
    // pattern of the empty name, made and dropped within every load.
    static std::vector<Core::SmartPointer<Renderer::ITexture>> pictures = {
        Renderer::TextureRegistry::GetTexture(std::string(), true)};
    for (Renderer::TextureOGL* texture : Renderer::TextureRegistry::GetInstance()->GetTextures()) {
        if (pictures.size() < kHeld && held.insert(texture).second)
            pictures.emplace_back(texture);
    }
}

} // namespace

// A load runs through most of the engine, some 30 000 coverage features an
// input; libFuzzer's entropic schedule looks each one up among its rare
// features, which took more time than the load. The plain schedule goes
// first, so a flag given on the command line still wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> arguments;
    static std::string plainSchedule = "-entropic=0";
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), plainSchedule.data());
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KelTest::GameHarness& harness = Harness();
    harness.WriteFile("Saves/input", std::string(reinterpret_cast<const char*>(data), size));
    harness.Game().Load("input");
    // Drawn, the frame would cost more than the load it follows.
    harness.StepWithoutDrawing(1);
    HoldPictures();
    return 0;
}
