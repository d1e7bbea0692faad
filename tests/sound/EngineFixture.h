#pragma once

#include "tests/support/SoundFixtures.h"

#include "sound/SoundEngine.h"

#include <AL/al.h>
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

    SoundFixtures::TempFolder folder;
    SoundEngine engine;
};
