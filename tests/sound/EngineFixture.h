#pragma once

#include "tests/support/SoundFixtures.h"

#include "sound/SoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

// An engine opened on the default device (OpenAL Soft's null backend in the
// test environment, which plays in real time) and a folder for its files.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine.Init(-1, 30)); }

    static ALint BufferSize(ALuint buffer)
    {
        ALint size = -1;
        alGetBufferi(buffer, AL_SIZE, &size);
        return size;
    }

    static ALint SourceValue(const SoundSource* source, ALenum parameter)
    {
        ALint value = -1;
        alGetSourcei(source->GetName(), parameter, &value);
        return value;
    }

    // The time the device has mixed, in seconds: how long sound has played,
    // however loaded the machine is. Negative when the device has no clock.
    static double MixedSeconds()
    {
        ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
        const auto getInteger64 =
            reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
        if (getInteger64 == nullptr)
            return -1.0;
        ALCint64SOFT nanoseconds = 0;
        getInteger64(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        return static_cast<double>(nanoseconds) * 1e-9;
    }

    // Polls the device clock until it has gone on by the given seconds.
    static bool WaitForMixed(double seconds, std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
    {
        const double start = MixedSeconds();
        return start >= 0.0 && SoundFixtures::WaitUntil([&] { return MixedSeconds() >= start + seconds; }, limit);
    }

    SoundFixtures::TempFolder folder;
    SoundEngine engine;
};
