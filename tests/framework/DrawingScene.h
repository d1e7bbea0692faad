#pragma once

#include "core/SmartPointer.h"
#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "framework/Viewport.h"
#include "tests/support/GLHarness.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ImageFixtures.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace FrameworkTesting {

using KelTest::kRed;
using KelTest::kGreen;
using KelTest::kBlue;
using KelTest::kYellow;

// The level skeleton's geometry: a 45-degree camera at (0, 0) in a layer at
// 300 / tan 22.5 degrees sees an 800 x 600 window of the layer at z-order 0
// one unit to a pixel: world (x, y) lands on pixel (400 + x, 300 + y), y
// counted from the bottom.
class DrawingScene
{
public:
    static constexpr float kCameraLayerZ = 724.264f;

    DrawingScene()
    {
        Scene()->Attach(contentLayer->GetNode());
        Scene()->Attach(cameraLayer->GetNode());
        cameraLayer->AddGameObject(camera.Get());
        viewport->SetCamera(camera.Get());
        viewport->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    }
    ~DrawingScene()
    {
        Scene()->Detach(contentLayer->GetNode());
        Scene()->Detach(cameraLayer->GetNode());
    }
    DrawingScene(const DrawingScene&) = delete;
    DrawingScene& operator=(const DrawingScene&) = delete;

    static Engine::SceneGraph* Scene() { return Kelvane::Game::GetInstance()->GetSceneGraph(); }

    // The layers' passes (ticks included) and transforms, then Draw.
    void Frame(float dt = 0.0f)
    {
        for (Kelvane::Layer* layer : {contentLayer.Get(), cameraLayer.Get()}) {
            layer->Update(dt);
            layer->UpdateTransforms();
        }
        Draw(dt);
    }
    // The scene updated and the viewport drawn, without ticking any object;
    // pixels are read before anything presents.
    void Draw(float dt = 0.0f)
    {
        Scene()->UpdateScene(dt);
        Scene()->viewportCount = 1;
        Scene()->currentViewportIndex = 0;
        viewport->Render(dt);
    }

    Core::SmartPointer<Kelvane::Layer> contentLayer{new Kelvane::Layer(0.0f)};
    Core::SmartPointer<Kelvane::Layer> cameraLayer{new Kelvane::Layer(kCameraLayerZ)};
    Core::SmartPointer<Kelvane::Camera> camera{new Kelvane::Camera(45.0f)};
    Core::SmartPointer<Kelvane::Viewport> viewport{new Kelvane::Viewport(0, 0, 800, 600)};
};

// Framework tests that draw or load pictures: images are written under the
// game folder's "Resources/Animations", and the scene lives from SetUp to
// TearDown, inside the game's life.
class DrawingTest : public KelTest::GameTest
{
protected:
    void SetUp() override
    {
        KelTest::GameTest::SetUp();
        std::filesystem::create_directories(Folder().Path() + "/Resources/Animations");
        scene_ = std::make_unique<DrawingScene>();
    }
    void TearDown() override
    {
        scene_.reset();
        KelTest::GameTest::TearDown();
    }

    DrawingScene& Scene() { return *scene_; }

    // The engine's form of the picture's path, as level builders give it.
    static std::string AnimationPath(const std::string& name)
    {
        return Kelvane::Game::GetDirectory() + "\\Resources\\Animations\\" + name;
    }
    std::string WriteSolidImage(const std::string& name, int width, int height, const KelTest::Rgb& colour)
    {
        RendererTest::WriteSolidPng(Folder().Path() + "/Resources/Animations/" + name, width, height,
                                    static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                                    static_cast<std::uint8_t>(colour.b));
        return AnimationPath(name);
    }
    std::string WriteImage(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba)
    {
        RendererTest::WritePng(Folder().Path() + "/Resources/Animations/" + name, width, height, rgba);
        return AnimationPath(name);
    }

    // A playing sprite of one single-frame animation of the whole picture.
    static Core::SmartPointer<Kelvane::Sprite> MakeSprite(const std::string& path)
    {
        Core::SmartPointer<Kelvane::Sprite> sprite =
            new Kelvane::Sprite({new Kelvane::SpriteAnimation(path, 1, 1, {1.0f})});
        sprite->Play(true);
        return sprite;
    }

private:
    std::unique_ptr<DrawingScene> scene_;
};

} // namespace FrameworkTesting
