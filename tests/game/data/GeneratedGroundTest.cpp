// The generated static collision files of every level through the layers'
// own reader.
#include "collision/CollisionEngine.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class GeneratedGround : public KelTest::GameTest
{
};

TEST_F(GeneratedGround, EveryFileLoadsWithTheCountsItWrites)
{
    // The files lie beside this binary; the fixture points the game elsewhere.
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "Resources" / "Layers Collisions";
    int empty = 0;
    for (int level = 0; level < 13; ++level) {
        for (int index = 0; index < 3; ++index) {
            const fs::path path = folder / ("level" + std::to_string(level) + "_layer" + std::to_string(index) + ".txt");
            SCOPED_TRACE(path.filename().string());
            std::ifstream in(path);
            ASSERT_TRUE(in);
            std::string token;
            int segments = -1;
            int circles = -1;
            in >> token >> segments;
            // A record is one token: no spaces around its separators.
            for (int i = 0; i < segments; ++i)
                in >> token;
            in >> token >> circles;
            ASSERT_TRUE(in);

            Core::SmartPointer<Kelvane::Layer> layer = new Kelvane::Layer(0.0f);
            EXPECT_TRUE(layer->ReadInformation_StaticCollision(path.string()));
            const Collision2D::CollisionLayer* collision =
                Kelvane::Game::GetInstance()->GetCollisionEngine()->GetLayer(layer->GetCollisionId());
            // The collision layer counts from 1.
            EXPECT_EQ(collision->GetLineSegmentsNumber() - 1, segments);
            EXPECT_EQ(collision->GetCirclesNumber() - 1, circles);
            empty += segments == 0 && circles == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(empty, 29);
}

} // namespace
