/*
 * Checks that registering every class makes exactly the listed 77 names creatable by name. The
 * test registers all classes and creates one object per listed name, checking its class name and
 * its fresh reference count. It then checks that the registry lists nothing outside the list, and
 * that unknown names and a second registration leave that listing unchanged. kNotBuiltYet is
 * derived from the list by removing every class known to be built, and it must end empty.
 */
#include "core/ClassRegistry.h"
#include "core/Object.h"
#include "core/SmartPointer.h"
#include "game/app/RegisterAllClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Every class an object stream may name, exactly these 77.
const std::vector<std::string> kRegisteredNames = {
    // game application and race
    "BackgroundClass", "BallClass", "CheckPointClass", "ElevatorClass", "ElevatorTriggerClass", "EndPointClass",
    "HangingBlockClass", "HUDClass", "Level1Class", "Level2Class", "Level3Class", "Level4Class", "Level5Class",
    "Level6Class", "Level7Class", "Level8Class", "Level9Class", "Level10Class", "LevelScreenClass",
    "MainCameraClass", "MountedSpriteClass", "MountedTextClass", "PlaybackClass", "RotatingPlatformClass",
    "RotatingRampClass", "SpeedUp", "Wheel", "ZoomClass",
    // game menus and screens
    "EndGameClass", "LevelButtonClass", "MenuClass", "SelectorClass", "SplashScreenClass", "TrackClearClass",
    "TrackFailClass", "TrackPauseClass",
    // game-object framework
    "Kelvane::GameObject", "Kelvane::Layer", "Kelvane::Level", "Kelvane::Sprite", "Kelvane::Sound",
    "Kelvane::Text", "Kelvane::Playlist", "Kelvane::JukeBox", "Kelvane::Camera", "Kelvane::Viewport",
    "Kelvane::Line", "Kelvane::Circle",
    // core
    "Object",
    // scene graph
    "Engine::Node", "Engine::TransformationGroup", "Engine::Group", "Engine::SpriteAnimation", "Engine::Sprite",
    "Engine::Text",
    // physics
    "Physics2D::ConstantForce", "Physics2D::GravityForce", "Physics2D::DragForce", "Physics2D::PhysicsEngine",
    "Physics2D::JointNail", "Physics2D::JointHinge", "Physics2D::JointSpring", "Physics2D::JointSlider",
    "Physics2D::JointFixed", "Physics2D::JointAngularMotor", "Physics2D::Contact", "Physics2D::RigidBody",
    "Physics2D::ODESolverEuler", "Physics2D::ODESolverHeun", "Physics2D::ODESolverRungeKuttaN4",
    // GUI toolkit
    "GUI::Form", "GUI::Control", "GUI::Cursor", "GUI::CursorManager", "GUI::GuiImage", "GUI::Button",
    "GUI::RadioButton",
};

// Classes not built yet. A class that starts registering leaves this list in
// the same change; the change that empties it deletes it.
// The race level, its tracks and the track objects.
const std::set<std::string> kRaceClasses = {
    "LevelScreenClass", "Level1Class", "Level2Class", "Level3Class", "Level4Class", "Level5Class",
    "Level6Class", "Level7Class", "Level8Class", "Level9Class", "Level10Class", "CheckPointClass",
    "EndPointClass", "Wheel", "SpeedUp", "ZoomClass", "ElevatorClass", "ElevatorTriggerClass",
    "BallClass", "HangingBlockClass", "RotatingPlatformClass", "RotatingRampClass"};

// Starts from all registered names and erases each known-built one, leaving only the names still
// pending; with every group erased the result is empty.
const std::set<std::string> kNotBuiltYet = [] {
    std::set<std::string> names(kRegisteredNames.begin(), kRegisteredNames.end());
    std::erase_if(names, [](const std::string& name) {
        return name == "Object" || name.starts_with("Physics2D::") || name.starts_with("Engine::") ||
               name.starts_with("GUI::") || name == "Kelvane::GameObject" || name == "Kelvane::Layer" ||
               name == "Kelvane::Level" || name == "Kelvane::Sprite" || name == "Kelvane::Camera" ||
               name == "Kelvane::Viewport" || name == "Kelvane::Line" || name == "Kelvane::Circle" ||
               name == "Kelvane::Text" || name == "Kelvane::Sound" || name == "Kelvane::JukeBox" ||
               name == "Kelvane::Playlist" || name == "BackgroundClass" || name == "HUDClass" ||
               name == "MainCameraClass" || name == "MountedSpriteClass" || name == "MountedTextClass" ||
               name == "PlaybackClass" || name == "EndGameClass" || name == "LevelButtonClass" ||
               name == "MenuClass" || name == "SelectorClass" || name == "SplashScreenClass" ||
               name == "TrackClearClass" || name == "TrackFailClass" || name == "TrackPauseClass" ||
               kRaceClasses.contains(name);
    });
    return names;
}();

TEST(ClassRegistrations, ExactlyTheProgramsClassesAreCreatable)
{
    // Both the count and the count after de-duplication must be 77, so a repeated name in the list
    // fails here.
    ASSERT_EQ(kRegisteredNames.size(), 77u);
    ASSERT_EQ(std::set<std::string>(kRegisteredNames.begin(), kRegisteredNames.end()).size(), 77u);
    EXPECT_EQ(kNotBuiltYet.size(), 0u);

    RegisterAllClasses();
    auto& registry = Core::ClassRegistry::GetInstance();
    for (const std::string& name : kRegisteredNames) {
        Core::Object* object = registry.CreateObject(name.c_str());
        // A pending name must not be creatable yet, and any object it yields is released before
        // the loop moves on.
        if (kNotBuiltYet.contains(name)) {
            EXPECT_EQ(object, nullptr) << name << " registers: take it off the pending list";
            Core::Release(object);
            continue;
        }
        ASSERT_NE(object, nullptr) << name;
        // A fresh object has no references until the SmartPointer below takes it and releases it
        // at the end of the iteration.
        EXPECT_EQ(object->GetReferenceCount(), 0) << name;
        EXPECT_EQ(object->GetClassName(), name) << name;
        Core::SmartPointer<Core::Object> release(object);
    }

    // Checks the listing against the program's names in this direction; the create loop above
    // covered the other direction.
    const std::vector<std::string> listed = registry.GetClassNames();
    for (const std::string& name : listed) {
        EXPECT_NE(std::find(kRegisteredNames.begin(), kRegisteredNames.end(), name), kRegisteredNames.end())
            << name << " is registered but is not one of the program's classes";
    }

    // Unknown names create nothing and are never remembered.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(registry.CreateObject("Kelvane::NoSuchClass"), nullptr);
    // Registering a second time must not add or reorder names, so the listing must still equal the
    // first one.
    RegisterAllClasses();
    EXPECT_EQ(registry.GetClassNames(), listed);
}

} // namespace
