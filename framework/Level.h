#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "math/Color.h"

#include <string>
#include <vector>

class LuaScript;

namespace Kelvane {

class GameObject;
class JukeBox;
class Layer;
class Viewport;

// One level or screen of the game: its layers in the order they were added,
// the viewports that draw it, an optional jukebox and the objects handed to
// it to keep. The game runs its passes once per frame; game levels derive
// from it and override OnStart and Update.
class Level : public Core::Object
{
    KEL_CREATABLE_CLASS(Level, "Kelvane::Level")

    Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    // Tears the level down unless that was done.
    ~Level() override;

    // Saved games: layers, viewports, colour, name, jukebox, flags, the
    // script's name and every sprite's collided-sprite ids. Read adds the
    // layers as AddLayer does; a script name read is kept.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // The level's script hooks, while its script is loaded; a level without
    // a script runs nothing.
    virtual void OnStart();
    virtual void Update(float dt);

    // The layer's index becomes its position; its node goes under the scene
    // graph's root. None is ignored.
    void AddLayer(Layer* layer);
    unsigned GetLayersCount() const { return static_cast<unsigned>(layers_.size()); }
    // Null out of range or for an unknown name.
    Layer* GetLayer(unsigned index) const;
    Layer* GetLayerByName(const std::string& name) const;

    // None and a viewport already listed are ignored.
    void AddViewport(Viewport* viewport);
    // Removes the first occurrence; false when it is not listed.
    bool RemoveViewport(Viewport* viewport);
    unsigned GetViewportsCount() const { return static_cast<unsigned>(viewports_.size()); }
    Viewport* GetViewport(unsigned index) const;
    Viewport* GetViewportByName(const std::string& name) const;

    // The previous jukebox is released.
    void CreateJukeBox(JukeBox* jukeBox);
    JukeBox* GetJukeBox() const { return jukeBox_.Get(); }

    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    void SetClearColor(const Math::Color& color) { clearColor_ = color; }
    const Math::Color& GetClearColor() const { return clearColor_; }
    // When set, the frame clears the whole window with the clear colour
    // before the viewports draw.
    void SetClearBackBuffer(bool clear) { clearBackBuffer_ = clear; }
    bool GetClearBackBuffer() const { return clearBackBuffer_; }
    // Kept only; RunScript loads it.
    void SetScript(const std::string& fileName) { scriptFileName_ = fileName; }
    const std::string& GetScriptFileName() const { return scriptFileName_; }
    // A script context when there is none, "self" set to the level, the file
    // loaded, then "Constructor", even when the file did not load. A name the
    // host refuses loads nothing and calls no hook.
    void RunScript();
    LuaScript* GetScript() const { return script_; }
    bool IsScriptLoaded() const;
    // The "ObjectFunction" row over the level's script.
    int ObjectFunction(lua_State* state);

    // Kept until the teardown, whoever else holds them. Null is ignored.
    void AddManagedObject(Core::Object* object, const std::string& name);
    unsigned GetManagedObjectsCount() const { return static_cast<unsigned>(managedObjects_.size()); }

    // Emptied first; layer after layer, each in ascending id.
    void GetAllGameObjects(std::vector<GameObject*>& objects) const;
    void GetGameObjects(const std::string& name, std::vector<GameObject*>& objects) const;

    // The frame's passes, each over the layers in order. UpdateLevel: the
    // Update hook, every layer's pass, the listener at the listening camera,
    // the jukebox.
    void UpdateLevel(float dt);
    void PostUpdateObjects(float dt);
    void PostUpdate2Objects(float dt);
    void UpdateTransforms();
    void RenderViewports(float dt);

    // Destroys the layers' objects and statics, drops layers and viewports,
    // stops the jukebox, detaches the scene graph's root children and
    // releases the managed objects. Runs once.
    void Teardown();
    bool IsTornDown() const { return tornDown_; }

private:
    // Placed at the listening camera, z the z-order of the camera's layer
    // (0 outside a layer); left where it is without a listener.
    void PlaceListener() const;

    // The hook on the loaded script.
    void CallScriptHook(const char* name) const;

    LuaScript* script_ = nullptr;
    std::vector<Core::SmartPointer<Core::Object>> managedObjects_;
    std::vector<std::string> managedNames_;
    std::string scriptFileName_;
    std::vector<Core::SmartPointer<Layer>> layers_;
    std::vector<Core::SmartPointer<Viewport>> viewports_;
    Math::Color clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    std::string name_;
    Core::SmartPointer<JukeBox> jukeBox_;
    bool tornDown_ = false;
    bool clearBackBuffer_ = false;
};

} // namespace Kelvane
