// Every number a script can hand the scene graph goes through one setter:
// each takes a finite value in its range and keeps what it had otherwise, and
// what it took comes back through the stream while the reader refuses what
// the setter refuses.
#include "core/MemoryFile.h"
#include "engine/Camera.h"
#include "engine/Circle.h"
#include "engine/Lines.h"
#include "engine/RegisterClasses.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/TransformationGroup.h"
#include "engine/Viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Core::SmartPointer;

const float kInfinity = std::numeric_limits<float>::infinity();
const float kValues[] = {std::numeric_limits<float>::quiet_NaN(), kInfinity, -kInfinity, 0.0f, -1.0f, 1e30f, 0.5f};

bool AnyFinite(float value)
{
    return std::isfinite(value);
}

// One setter: the object it belongs to, the value it stored, the range it
// takes and, for an object with a stream record, the same value read back
// from a copy of the object.
struct SetterRow
{
    const char* name;
    SmartPointer<Core::Object> object;
    std::function<void(float)> set;
    std::function<float(Core::Object&)> get;
    std::function<bool(float)> accepts = AnyFinite;
    bool streamed = true;
};

template <class T>
std::function<float(Core::Object&)> Get(float (*read)(const T&))
{
    return [read](Core::Object& object) { return read(static_cast<T&>(object)); };
}

std::vector<SetterRow> Setters()
{
    SmartPointer<Engine::Sprite> sprite(new Engine::Sprite(std::vector<SmartPointer<Engine::SpriteAnimation>>()));
    SmartPointer<Engine::Text> text(new Engine::Text());
    SmartPointer<Engine::TransformationGroup> group(new Engine::TransformationGroup());
    SmartPointer<Engine::Lines> lines(new Engine::Lines());
    lines->AddLine({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 0);
    SmartPointer<Engine::Circle> circle(new Engine::Circle(2.0f, 90));
    SmartPointer<Engine::Camera> camera(new Engine::Camera(45.0f, 0.1f, 100.0f));
    SmartPointer<Engine::Viewport> viewport(new Engine::Viewport(0, 0, 10, 10, 0));
    return {
        {"sprite speed", sprite, [=](float v) { sprite->SetAnimationSpeed(v); },
         Get<Engine::Sprite>([](const Engine::Sprite& s) { return s.GetAnimationSpeed(); })},
        {"sprite opacity", sprite, [=](float v) { sprite->SetOpacity(v); },
         Get<Engine::Sprite>([](const Engine::Sprite& s) { return s.GetOpacity(); })},
        {"sprite colour", sprite, [=](float v) { sprite->SetModulationColor({1.0f, v, 1.0f, 1.0f}); },
         Get<Engine::Sprite>([](const Engine::Sprite& s) { return s.GetModulationColor().g; })},
        {"text colour", text, [=](float v) { text->SetColor({1.0f, 1.0f, v, 1.0f}); },
         Get<Engine::Text>([](const Engine::Text& t) { return t.GetColor().b; })},
        {"text opacity", text, [=](float v) { text->SetOpacity(v); },
         Get<Engine::Text>([](const Engine::Text& t) { return t.GetOpacity(); })},
        {"group transformation", group,
         [=](float v) { group->SetTransformation(Math::Matrix4x4::Translation(v, 0.0f, 0.0f)); },
         Get<Engine::TransformationGroup>(
             [](const Engine::TransformationGroup& g) { return Math::Matrix4x4(*g.GetTransformation()).m[12]; })},
        // Line lists, circles and cameras stream as plain nodes; viewports
        // have no stream.
        {"line colour", lines, [=](float v) { lines->SetColor({v, 1.0f, 1.0f, 1.0f}); },
         Get<Engine::Lines>([](const Engine::Lines& l) { return l.GetColor().r; }), AnyFinite, false},
        {"line opacity", lines, [=](float v) { lines->SetOpacity(v); },
         Get<Engine::Lines>([](const Engine::Lines& l) { return l.GetOpacity(); }), AnyFinite, false},
        {"line end", lines, [=](float v) { lines->SetLineEnd(0, {1.0f, v, 0.0f}); },
         Get<Engine::Lines>([](const Engine::Lines& l) { return l.GetLineEnd(0)->y; }), AnyFinite, false},
        {"circle radius", circle, [=](float v) { circle->Build(v, 90); },
         Get<Engine::Circle>([](const Engine::Circle& c) { return c.GetPoints().front().x; }), AnyFinite, false},
        {"camera field of view", camera, [=](float v) { camera->SetFOV(v); },
         Get<Engine::Camera>([](const Engine::Camera& c) { return c.GetFOV(); }),
         [](float v) { return v > 0.0f && v < 180.0f; }, false},
        {"viewport clear colour", viewport, [=](float v) { viewport->SetClearColor({1.0f, 1.0f, 1.0f, v}); },
         Get<Engine::Viewport>([](const Engine::Viewport& w) { return w.GetClearColor()->a; }), AnyFinite, false},
    };
}

bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The object as a stream holding it reads it back.
SmartPointer<Core::Object> RoundTrip(Core::Object& object, bool& failed)
{
    Core::MemoryFile written;
    written.WriteObject(&object);
    Core::MemoryFile file(written.GetBuffer().GetData(), static_cast<int>(written.GetBuffer().GetSize()));
    SmartPointer<Core::Object> read(file.ReadObject());
    failed = file.HasFailed() || file.GetBytesLeft() != 0;
    return read;
}

class SetterRange : public ::testing::Test
{
protected:
    void SetUp() override { Engine::RegisterClasses(); }
};

TEST_F(SetterRange, SettersTakeTheirRangeAndTheStreamGivesItBack)
{
    for (const SetterRow& row : Setters()) {
        for (float value : kValues) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(value));
            const float before = row.get(*row.object);
            row.set(value);
            const float stored = row.get(*row.object);
            EXPECT_TRUE(SameFloat(stored, row.accepts(value) ? value : before)) << stored;
            if (!row.streamed)
                continue;
            bool failed = true;
            const SmartPointer<Core::Object> read = RoundTrip(*row.object, failed);
            ASSERT_FALSE(failed);
            ASSERT_NE(read.Get(), nullptr);
            EXPECT_TRUE(SameFloat(row.get(*read), stored)) << row.get(*read);
        }
    }
}

TEST_F(SetterRange, ReadersRefuseWhatTheSettersRefuse)
{
    // A value no setter produces, put where the setter's value is stored and
    // then replaced by each refused value.
    const float marker = 1234.5f;
    for (const SetterRow& row : Setters()) {
        if (!row.streamed)
            continue;
        row.set(marker);
        Core::MemoryFile written;
        written.WriteObject(row.object.Get());
        const std::uint8_t* data = written.GetBuffer().GetData();
        std::vector<std::uint8_t> bytes(data, data + written.GetBuffer().GetSize());
        for (float value : kValues) {
            if (row.accepts(value))
                continue;
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(value));
            std::vector<std::uint8_t> damaged = bytes;
            std::size_t found = 0;
            for (std::size_t i = 0; i + sizeof marker <= damaged.size(); ++i) {
                if (std::memcmp(&damaged[i], &marker, sizeof marker) == 0) {
                    std::memcpy(&damaged[i], &value, sizeof value);
                    ++found;
                }
            }
            ASSERT_EQ(found, 1u);
            Core::MemoryFile file(damaged.data(), static_cast<int>(damaged.size()));
            const SmartPointer<Core::Object> read(file.ReadObject());
            EXPECT_TRUE(file.HasFailed());
        }
        // Rows share objects: the next row's marker must be the only one.
        row.set(0.5f);
    }
}

} // namespace
