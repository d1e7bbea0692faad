/*
 * Checks that Line and Circle keep only finite geometry, end their stream with that geometry as
 * raw floats and rebuild their render node when read back. It also checks that colour and opacity
 * reach the render node only on Tick, that Clone gives each copy its own render node, and that
 * every cut or corrupted stream leaves the reading file failed. Written serialises an object,
 * MemoryFile reads the bytes back, and LastFloats looks at the tail those bytes end with. The last
 * test checks the defaults the class registry gives the drawing classes.
 */
#include "core/ClassRegistry.h"
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "framework/Camera.h"
#include "framework/Circle.h"
#include "framework/Line.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "tests/framework/StreamTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

using Core::SmartPointer;
using Kelvane::Circle;
using Kelvane::Line;

using LinesAndCircles = KelTest::GameTest;

using FrameworkTesting::Written;

// The floats that end a stream.
std::vector<float> LastFloats(const std::vector<std::uint8_t>& bytes, std::size_t count)
{
    // The caller must pass a count whose floats fit in bytes; the copy starts count *
    // sizeof(float) bytes before the end.
    std::vector<float> values(count);
    // memcpy copies raw bytes into float storage, so the tail need not be aligned for float.
    std::memcpy(values.data(), bytes.data() + bytes.size() - count * sizeof(float), count * sizeof(float));
    return values;
}

TEST_F(LinesAndCircles, LineWritesItsMovedPoints)
{
    // The line starts at the origin and ends at (10, 0).
    const SmartPointer<Line> line = new Line({0.0f, 0.0f}, {10.0f, 0.0f});
    line->SetEnd({0.0f, 10.0f});
    EXPECT_EQ(line->GetStart(), (Math::Vector2D{0.0f, 0.0f}));
    EXPECT_EQ(line->GetEnd(), (Math::Vector2D{0.0f, 10.0f}));
    // A NaN coordinate is refused as a whole, so the start keeps (0, 0) rather than taking the
    // finite y of 1.
    line->SetStart({std::numeric_limits<float>::quiet_NaN(), 1.0f});
    EXPECT_EQ(line->GetStart(), (Math::Vector2D{0.0f, 0.0f}));
    // The stream ends with start x, start y, end x, end y, which after the moves is 0, 0, 0, 10.
    EXPECT_EQ(LastFloats(Written(line.Get()), 4), (std::vector<float>{0.0f, 0.0f, 0.0f, 10.0f}));

    const std::vector<std::uint8_t> bytes = Written(line.Get());
    // MemoryFile takes an int length, hence the cast from size_t.
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    const SmartPointer<Line> read = file.ReadObjectAs<Line>();
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetEnd(), (Math::Vector2D{0.0f, 10.0f}));
    // The read copy builds a render node holding two points, one per end.
    ASSERT_EQ(read->GetRenderLines()->GetPoints().size(), 2u);
}

TEST_F(LinesAndCircles, CircleOutlineFollowsTheRadiusAtOnce)
{
    const SmartPointer<Circle> circle = new Circle(5.0f);
    // The outline is drawn relative to the node, so this move does not show up in the points
    // below.
    circle->SetPosition({30.0f, 40.0f});
    circle->SetRadius(20.0f);
    const auto& points = circle->GetRenderCircle()->GetPoints();
    ASSERT_FALSE(points.empty());
    // The first point lies on the x axis at the new radius: (20, 0, 0), not (25, 40) or a radius
    // of 5.
    EXPECT_EQ(points[0].x, 20.0f);
    EXPECT_EQ(points[0].y, 0.0f);
    EXPECT_EQ(points[0].z, 0.0f);
    // Every 5 degrees round the node's origin: 73 segments.
    EXPECT_EQ(points.size(), 146u);
    // An infinite radius is refused; both the getter and the last float of the stream keep 20.
    circle->SetRadius(std::numeric_limits<float>::infinity());
    EXPECT_EQ(circle->GetRadius(), 20.0f);
    EXPECT_EQ(LastFloats(Written(circle.Get()), 1), std::vector<float>{20.0f});
}

TEST_F(LinesAndCircles, CopiesAndTicksCarryTheLook)
{
    const SmartPointer<Line> line = new Line({1.0f, 2.0f}, {3.0f, 4.0f});
    const SmartPointer<Circle> circle = new Circle(7.0f);
    const Math::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // Both shapes take the colour and opacity through the shared GameObject setters.
    for (Kelvane::GameObject* object : std::initializer_list<Kelvane::GameObject*>{line.Get(), circle.Get()}) {
        object->SetModulationColor(red);
        object->SetOpacity(0.25f);
    }
    // Stored only until the next tick.
    EXPECT_EQ(line->GetRenderLines()->GetColor().g, 1.0f);
    // The circle's render opacity is still its default of 1 before the tick.
    EXPECT_EQ(circle->GetRenderCircle()->GetOpacity(), 1.0f);
    // A tick with zero elapsed time copies the stored look onto each render node: red turns green
    // to 0 and opacity to 0.25.
    line->Tick(0.0f);
    circle->Tick(0.0f);
    for (const Engine::LineNode* render :
         std::initializer_list<Engine::LineNode*>{line->GetRenderLines(), circle->GetRenderCircle()}) {
        EXPECT_EQ(render->GetColor().g, 0.0f);
        EXPECT_EQ(render->GetOpacity(), 0.25f);
    }

    // Clone returns a raw pointer that the SmartPointer takes over; the static_cast relies on
    // Clone keeping the dynamic type.
    const SmartPointer<Line> lineCopy = static_cast<Line*>(line->Clone());
    const SmartPointer<Circle> circleCopy = static_cast<Circle*>(circle->Clone());
    // The copy gets its own render node, parented to the copy's node and not to the original's.
    EXPECT_NE(lineCopy->GetRenderLines(), line->GetRenderLines());
    EXPECT_EQ(lineCopy->GetRenderLines()->GetParent(), lineCopy->GetNode());
    EXPECT_EQ(lineCopy->GetEnd(), (Math::Vector2D{3.0f, 4.0f}));
    EXPECT_EQ(circleCopy->GetRadius(), 7.0f);
    EXPECT_EQ(circleCopy->GetRenderCircle()->GetParent(), circleCopy->GetNode());
    // The copied circle's outline has as many points as the original's.
    EXPECT_EQ(circleCopy->GetRenderCircle()->GetPoints().size(), circle->GetRenderCircle()->GetPoints().size());
}

TEST_F(LinesAndCircles, DamagedStreamsFailCleanly)
{
    const SmartPointer<Line> line = new Line({1.0f, 2.0f}, {3.0f, 4.0f});
    const SmartPointer<Circle> circle = new Circle(7.0f);
    for (Core::Object* object : std::initializer_list<Core::Object*>{line.Get(), circle.Get()}) {
        std::vector<std::uint8_t> bytes = Written(object);
        // Every proper prefix is tried, from the empty stream up to one byte short; the whole
        // stream is never read in this loop.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            Core::MemoryFile file(bytes.data(), static_cast<int>(length));
            file.ReadObject();
            EXPECT_TRUE(file.HasFailed()) << object->GetClassName() << " " << length;
        }
        // The last float (an end point's y or the radius) not a number.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Overwrites the last four bytes, so only the value check, not the length, can fail the
        // read.
        std::memcpy(bytes.data() + bytes.size() - sizeof(float), &nan, sizeof(float));
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        file.ReadObject();
        EXPECT_TRUE(file.HasFailed()) << object->GetClassName();
    }
}

TEST_F(LinesAndCircles, RegistryMakesTheDrawingClassesWithTheirFixedValues)
{
    // CreateObject makes an object from its class name; dynamic_cast gives null for a wrong type,
    // which the ASSERTs stop on.
    auto& registry = Core::ClassRegistry::GetInstance();
    const SmartPointer<Kelvane::Camera> camera =
        dynamic_cast<Kelvane::Camera*>(registry.CreateObject(Kelvane::Camera::kClassName));
    ASSERT_NE(camera.Get(), nullptr);
    // A camera made by the registry has a field of view of 45, a near plane of 0.1 and a far plane
    // of 10000.
    EXPECT_EQ(camera->GetFOV(), 45.0f);
    EXPECT_EQ(camera->GetRenderCamera()->GetNear(), 0.1f);
    EXPECT_EQ(camera->GetRenderCamera()->GetFar(), 10000.0f);
    const SmartPointer<Kelvane::Viewport> viewport =
        dynamic_cast<Kelvane::Viewport*>(registry.CreateObject(Kelvane::Viewport::kClassName));
    ASSERT_NE(viewport.Get(), nullptr);
    EXPECT_EQ(viewport->GetPosition(), (Math::Vector2D{0.0f, 0.0f}));
    // A default viewport sits at the origin, is 800 by 600 and has no camera.
    EXPECT_EQ(viewport->GetWidth(), 800);
    EXPECT_EQ(viewport->GetHeight(), 600);
    EXPECT_EQ(viewport->GetCamera(), nullptr);
    const SmartPointer<Kelvane::Sprite> sprite =
        dynamic_cast<Kelvane::Sprite*>(registry.CreateObject(Kelvane::Sprite::kClassName));
    ASSERT_NE(sprite.Get(), nullptr);
    EXPECT_EQ(sprite->GetAnimationsCount(), 0);
    // Lines and circles wait for a stream to build their render object.
    const SmartPointer<Line> line = dynamic_cast<Line*>(registry.CreateObject(Line::kClassName));
    ASSERT_NE(line.Get(), nullptr);
    // With no render node, the setter and tick calls that follow must still run through.
    EXPECT_EQ(line->GetRenderLines(), nullptr);
    EXPECT_EQ(line->GetEnd(), (Math::Vector2D{0.0f, 0.0f}));
    line->SetEnd({1.0f, 1.0f});
    line->Tick(0.0f);
    const SmartPointer<Circle> circle = dynamic_cast<Circle*>(registry.CreateObject(Circle::kClassName));
    ASSERT_NE(circle.Get(), nullptr);
    // The same holds for the circle: no render node until a stream is read, yet SetRadius and Tick
    // are called.
    EXPECT_EQ(circle->GetRenderCircle(), nullptr);
    circle->SetRadius(3.0f);
    circle->Tick(0.0f);
}

} // namespace
