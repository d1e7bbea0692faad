#pragma once

#include "engine/ApplicationParameters.h"
#include "engine/RenderingApplication.h"
#include "tests/support/GLHarness.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/SharedApplication.h"

#include <gtest/gtest.h>

// The engine tests' shared set-up: one rendering application per test
// process (its window, input and renderer), built on first use and torn down
// after the last test. Suites that build an application of their own call
// ReleaseTestApplication first: a process has one renderer at a time.
namespace KelTest {

// The shared application's client size.
constexpr int kTestWindowSide = 64;

// Windowed, no VSync, and a refresh rate no display reports, so a test can
// tell that it was passed on.
inline Engine::ApplicationParameters TestApplicationParameters()
{
    return WindowedParameters(kTestWindowSide, kTestWindowSide, 75);
}

// Built on first use: the core started and the application made with
// TestApplicationParameters, frame-rate lock off.
Engine::RenderingApplication& TestApplication();
Renderer::IRenderer& TestRenderer();

// Destroys the shared application now; the next use builds it again.
void ReleaseTestApplication();

// A new recording renderer made the process's renderer until it goes, so
// that effects capture and apply through it. The caller holds it.
RecordingRenderer* CurrentRecordingRenderer(int width, int height);

// Base of drawing tests: before each test the matrices are identity, the
// viewport covers the window, the scissor test is off and the colour buffer
// is black.
class EngineGLTest : public ::testing::Test
{
protected:
    void SetUp() override;

    static Renderer::IRenderer& Renderer() { return TestRenderer(); }
};

} // namespace KelTest
