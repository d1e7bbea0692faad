#pragma once

#include "framework/Game.h"
#include "framework/RegisterClasses.h"
#include "sound/SoundEngine.h"
#include "sound/SoundSource.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SoundFixtures.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace FrameworkTesting {

// The game's sound engine on OpenAL's null driver, which plays in real
// time, and tones written into the game's folder.
class SoundGameTest : public KelTest::GameTest
{
protected:
    void SetUp() override
    {
        KelTest::GameTest::SetUp();
        Kelvane::RegisterClasses();
    }

    SoundEngine& Engine() { return *Game().GetSoundEngine(); }
    // The engine's sources but the idle one it keeps from its start.
    std::size_t SourcesInUse() { return Engine().GetSourceCount() - (Engine().GetFirstSource() ? 1 : 0); }

    // A mono sine of that many seconds as a WAV file at folder/name under
    // the game's folder; its name as the game makes names (backslashes).
    std::string WriteTone(const std::string& folder, const std::string& name, double seconds,
                          std::uint16_t bits = 8, std::uint32_t rate = 8000)
    {
        const auto frames = static_cast<std::size_t>(seconds * rate + 0.5);
        const SoundFixtures::Bytes wav =
            SoundFixtures::PcmWav(1, rate, bits, SoundFixtures::Pcm(SoundFixtures::Sine(frames, rate, 440.0, 0.5), bits));
        Folder().WriteFile(folder + "/" + name, std::string(wav.begin(), wav.end()));
        return Kelvane::Game::GetDirectory() + "\\" + Backslashed(folder) + "\\" + name;
    }

    static float SourceFloat(const SoundSource* source, ALenum parameter)
    {
        float value = -1.0f;
        alGetSourcef(source->GetName(), parameter, &value);
        return value;
    }

    static ALint SourceInt(const SoundSource* source, ALenum parameter)
    {
        ALint value = -1;
        alGetSourcei(source->GetName(), parameter, &value);
        return value;
    }

private:
    static std::string Backslashed(std::string path)
    {
        for (char& c : path) {
            if (c == '/')
                c = '\\';
        }
        return path;
    }
};

} // namespace FrameworkTesting
