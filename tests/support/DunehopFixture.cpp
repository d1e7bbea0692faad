/*
 * Builds the game's own application inside a GameHarness, either from the game's creator or as a
 * DunehopClass over a test's level factory at a chosen level. Both constructors hand a creator to
 * Build. Build registers the classes and wraps the creator so that each game it makes records its
 * frame-rate lock before the harness unlocks it. The wrapper is kept so Rebuild can make a new
 * game in the same harness folder. DunehopTest owns one such game at a time, together with the
 * factory it was started with.
 */
#include "tests/support/DunehopFixture.h"

#include "game/app/CreateGame.h"
#include "game/app/RegisterAllClasses.h"
#include "tests/support/SoundFixtures.h"

#include <string>

namespace KelTest {

DunehopGame::DunehopGame()
{
    Build([](const Engine::ApplicationParameters&) {
        // CreateGame is given an empty string, and the cast is unchecked, so the application it
        // returns must be a Kelvane::Game.
        const Core::SmartPointer<Engine::Application> application = CreateGame("");
        return Core::SmartPointer<Kelvane::Game>(static_cast<Kelvane::Game*>(application.Get()));
    });
}

DunehopGame::DunehopGame(MyLevelFactory* factory, unsigned startingLevel)
{
    // held is captured by value, so every later call of the creator, as Rebuild makes, passes the
    // same factory.
    const Core::SmartPointer<MyLevelFactory> held = factory;
    Build([held, startingLevel](const Engine::ApplicationParameters& parameters) {
        return Core::SmartPointer<Kelvane::Game>(new DunehopClass(held.Get(), parameters, startingLevel));
    });
}

void DunehopGame::Build(const GameCreator& creator)
{
    RegisterAllClasses();
    // The wrapper captures this, so creator_ must not be used after this DunehopGame is gone.
    // GameHarness::BuildGame calls LockFrameRate(false) only after the creator returns, so the
    // value read here is the game's own.
    creator_ = [this, creator](const Engine::ApplicationParameters& parameters) {
        Core::SmartPointer<Kelvane::Game> game = creator(parameters);
        frameRateLocked_ = game->IsFrameRateLocked();
        return game;
    };
    // The harness constructor builds the first game through creator_, so frameRateLocked_ is
    // already set when Build returns.
    harness_ = std::make_unique<GameHarness>(creator_);
}

void DunehopGame::Rebuild()
{
    harness_->BuildGame(creator_);
}

void DunehopGame::WriteMusic() const
{
    constexpr std::uint32_t kRate = 22050;
    // Longer than any level build under the sanitizers takes, so the music
    // still plays when the frame that built the level ends.
    constexpr std::uint32_t kSeconds = 60;
    // At 2 bytes per sample, 22050 × 2 × 60 = 2,646,000 zero bytes.
    const SoundFixtures::Bytes wav = SoundFixtures::PcmWav(1, kRate, 16, SoundFixtures::Bytes(kRate * 2 * kSeconds, 0));
    harness_->WriteFile(kMusicFile, std::string(wav.begin(), wav.end()));
}

void DunehopTest::StartAtLevel(unsigned startingLevel, MyLevelFactory* factory)
{
    // The old game and its harness are destroyed before factory_ changes and before the new
    // harness is made, so two games never exist at once.
    game_.reset();
    factory_ = factory ? factory : new MyLevelFactory();
    game_ = std::make_unique<DunehopGame>(factory_.Get(), startingLevel);
}

} // namespace KelTest
