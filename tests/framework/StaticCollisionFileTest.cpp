// Static collision files as the layers read them: what each layout of the
// text adds to the layer's collision layer, and where reading stops.
#include "collision/CollisionEngine.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/StaticCollisionFile.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KelTest::GameHarness;

// "s (ax,ay)-(bx,by) z id" per segment, then "c (x,y) r z id" per circle, in
// table order.
std::vector<std::string> Statics(const Kelvane::Layer& layer)
{
    // The collision layer comes from the game singleton's engine through the id the layer was
    // given.
    const Collision2D::CollisionLayer* collision =
        Kelvane::Game::GetInstance()->GetCollisionEngine()->GetLayer(layer.GetCollisionId());
    std::vector<std::string> shapes;
    // Both loops start at index 1 and stop one below the reported number, so slot 0 is never
    // listed.
    for (std::int32_t i = 1; i < collision->GetLineSegmentsNumber(); ++i) {
        const auto* shape = collision->GetStaticLineSegment(i);
        const Math::LineSegment2D& g = *shape->GetGeometry();
        std::ostringstream out;
        // The classic locale keeps the output as "2.5" even while a test has made the global
        // locale use a comma.
        out.imbue(std::locale::classic());
        // The z group is widened to int so that it prints as digits in 0..255.
        out << "s (" << g.a.x << ',' << g.a.y << ")-(" << g.b.x << ',' << g.b.y << ") "
            << int{shape->GetZCollision()} << ' ' << shape->GetUserId();
        shapes.push_back(out.str());
    }
    for (std::int32_t i = 1; i < collision->GetCirclesNumber(); ++i) {
        const auto* shape = collision->GetStaticCircle(i);
        const Math::Circle2D& g = *shape->GetGeometry();
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << "c (" << g.center.x << ',' << g.center.y << ") " << g.radius << ' ' << int{shape->GetZCollision()}
            << ' ' << shape->GetUserId();
        shapes.push_back(out.str());
    }
    return shapes;
}

// One file layout: name labels failures, text is the whole file, and shapes is the expected output
// of Statics.
struct FileCase
{
    const char* name;
    const char* text;
    std::vector<std::string> shapes;
};

class StaticCollisionFiles : public KelTest::GameTest
{
protected:
    // The shapes a new layer gets from text written as level 0's layer 1.
    std::vector<std::string> Read(const std::string& text, int times = 1)
    {
        // The text goes in as the file for level 0's layer 1, and the layer reads it back through
        // that file's path.
        Harness().WriteFile(GameHarness::StaticCollisionFile(0, 1), text);
        // Assigning to layer_ drops the layer from the previous call, so each case starts from an
        // empty layer.
        layer_ = new Kelvane::Layer(0.0f);
        // Each read appends to the same layer, which is what the twice-read test relies on.
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(layer_->ReadInformation_StaticCollision(GameHarness::StaticCollisionPath(0, 1)));
        return Statics(*layer_);
    }

    Core::SmartPointer<Kelvane::Layer> layer_;
};

TEST_F(StaticCollisionFiles, EachLayoutAddsItsShapesInFileOrder)
{
    // Numbers can be split by commas, semicolons, spaces or line breaks, and a count may be
    // followed directly by its records. Reading stops at the first unreadable token and keeps the
    // shapes already read, so a count of x adds nothing. A NaN, infinite or beyond-float z also
    // stops reading there. A count larger than the records reads what is there. A z of 2.9 gives
    // group 2, 256 gives 0, and -1.5 gives 255.
    const std::vector<FileCase> cases = {
        {"only circles", "LineSegments 0\nCircles 2\n1,2, 3, 0,5\n4,5, 6, 1,6\n",
         {"c (1,2) 3 0 5", "c (4,5) 6 1 6"}},
        {"z groups", "L 3\n0,0,1,1,2.9,1\n0,0,1,1,256,2\n0,0,1,1,-1.5,3\nC 0\n",
         {"s (0,0)-(1,1) 2 1", "s (0,0)-(1,1) 0 2", "s (0,0)-(1,1) 255 3"}},
        {"unsigned id", "L 1\n0,0, 1,1, 0,4294967295\nC 0\n", {"s (0,0)-(1,1) 0 4294967295"}},
        {"records over lines", "L\n1\n0,\n0,\n1\n,1,\n0,9 C\n0", {"s (0,0)-(1,1) 0 9"}},
        {"records on one line", "L 2 0,0,1,1,0,1 2,2,3,3,0,2 C 1 5,5,1,0,3",
         {"s (0,0)-(1,1) 0 1", "s (2,2)-(3,3) 0 2", "c (5,5) 1 0 3"}},
        {"CR LF", "L 1\r\n0,0, 1,1, 0,9\r\nC 1\r\n5,5, 1, 0,3\r\n", {"s (0,0)-(1,1) 0 9", "c (5,5) 1 0 3"}},
        {"count above the records", "L 5\n0,0,1,1,0,1\n2,2,3,3,0,2\n", {"s (0,0)-(1,1) 0 1", "s (2,2)-(3,3) 0 2"}},
        {"huge count", "L 2147483647\n0,0,1,1,0,1\n", {"s (0,0)-(1,1) 0 1"}},
        {"unreadable token", "L 3\n0,0,1,1,0,1\n0,0,x,1,0,2\n0,0,1,1,0,3\nC 1\n5,5,1,0,3\n", {"s (0,0)-(1,1) 0 1"}},
        {"unreadable count", "L x\n0,0,1,1,0,1\nC 1\n5,5,1,0,3\n", {}},
        {"huge z", "L 1\n0,0,1,1,1e20,1\nC 0\n", {"s (0,0)-(1,1) 0 1"}},
        {"nan z", "L 2\n0,0,1,1,0,1\n0,0,1,1,nan,2\nC 0\n", {"s (0,0)-(1,1) 0 1"}},
        {"infinite z", "L 2\n0,0,1,1,0,1\n0,0,1,1,inf,2\nC 0\n", {"s (0,0)-(1,1) 0 1"}},
        {"z beyond float", "L 2\n0,0,1,1,0,1\n0,0,1,1,1e40,2\nC 0\n", {"s (0,0)-(1,1) 0 1"}},
        {"semicolons", "L 1\n0.5;0 ; 1;1;0;9\nC 1\n5;5;1.25;0;3\n", {"s (0.5,0)-(1,1) 0 9", "c (5,5) 1.25 0 3"}},
        {"negative count", "L -2\n0,0,1,1,0,1\n", {}},
    };
    // The same fixture runs every case, and Read gives each one a new layer.
    for (const FileCase& file : cases)
        EXPECT_EQ(Read(file.text), file.shapes) << file.name;
}

TEST_F(StaticCollisionFiles, ReadingTwiceAddsEveryShapeTwice)
{
    // Segments are listed before circles, so the two copies of the segment come first.
    EXPECT_EQ(Read("L 1\n0,0,1,1,0,1\nC 1\n5,5,1,0,3\n", 2),
              (std::vector<std::string>{"s (0,0)-(1,1) 0 1", "s (0,0)-(1,1) 0 1", "c (5,5) 1 0 3", "c (5,5) 1 0 3"}));
}

TEST_F(StaticCollisionFiles, MissingFileAddsNothing)
{
    // Nothing was written for level 4's layer 2, so the read has no file to open.
    Kelvane::Layer layer(0.0f);
    EXPECT_FALSE(layer.ReadInformation_StaticCollision(GameHarness::StaticCollisionPath(4, 2)));
    // The layer still has a collision layer after the failed read, but it holds no shapes.
    EXPECT_TRUE(Statics(layer).empty());
}

// A locale whose decimal point is a comma.
class CommaDecimal : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
};

TEST_F(StaticCollisionFiles, NumbersReadInTheClassicLocaleWhateverTheGlobalOne)
{
    // The locale object takes ownership of the facet that was made with new. The previous global
    // locale is kept so it can be put back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::vector<std::string> shapes = Read("L 1\n2.5;0;1;1;0;1\nC 0\n");
    // The old locale is restored before any check; EXPECT_TRUE inside Read does not return early,
    // so this line always runs.
    std::locale::global(previous);
    EXPECT_EQ(shapes, std::vector<std::string>{"s (2.5,0)-(1,1) 0 1"});
}

TEST(CollisionGroups, LowByteOfTheTruncatedZ)
{
    // The group is the low byte of z truncated toward zero. So 511.99 becomes 511, which is 0x1FF,
    // giving 255, and -1.5 becomes -1, giving 255. The values 1e20, 3e9 and -3e9 give 0.
    for (const auto& [z, group] : {std::pair{2.9f, 2}, {256.0f, 0}, {-1.5f, 255}, {-256.0f, 0}, {511.99f, 255},
                                   {1e20f, 0}, {-0.5f, 0}, {3e9f, 0}, {-3e9f, 0}})
        EXPECT_EQ(int{Kelvane::CollisionGroupOf(z)}, group) << z;
}

} // namespace
