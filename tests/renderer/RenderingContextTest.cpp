/*
 * Checks RenderingContext against the test GL harness in two ways. Creating a context on a
 * destroyed window must surface as a nonfatal gtest failure mentioning SDL_GL_CreateContext,
 * together with one "Error" message box naming the constructor. A context must also make itself
 * current, move to a second window and be dropped without any message box.
 */
#include "platform/Window.h"
#include "renderer/RenderingContext.h"
#include "tests/support/GLHarness.h"
#include "tests/support/PlatformHandlers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(RenderingContext, FailedCreationFailsTheTestInsteadOfEndingTheBinary)
{
    KelTest::ReleaseGL();
    PAL::Window window(16, 16);
    // Destroying the window before the context is built makes the creation fail.
    window.Destory();
    EXPECT_NONFATAL_FAILURE({ const Renderer::RenderingContext context(&window); }, "SDL_GL_CreateContext");
    ASSERT_EQ(KelTest::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(KelTest::RecordedMessageBoxes()[0].caption, "Error");
    EXPECT_NE(KelTest::RecordedMessageBoxes()[0].text.find("Renderer::RenderingContext::RenderingContext"),
              std::string::npos);
}

TEST(RenderingContext, MovesToAnotherWindow)
{
    KelTest::ReleaseGL();
    PAL::Window first(16, 16);
    PAL::Window second(16, 16);
    Core::SmartPointer<Renderer::RenderingContext> context(new Renderer::RenderingContext(&first));
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_TRUE(context->IsCurrent());
    // Right after MakeCurrent the window-system extension list is filled, while the gl list is
    // still empty.
    EXPECT_FALSE(context->GetExtensions().wgl.empty()) << "the window system's list is filled";
    EXPECT_TRUE(context->GetExtensions().gl.empty());
    ASSERT_TRUE(context->MakeCurrent(&second));
    EXPECT_EQ(context->GetWindow(), &second);
    EXPECT_TRUE(context->IsCurrent());
    context = nullptr;
    EXPECT_TRUE(KelTest::RecordedMessageBoxes().empty());
}

} // namespace
