/*
 * Runs a level. It owns the level's layers, viewports, jukebox, script context and managed
 * objects, and drives them through the frame's passes. Layers and viewports sit in smart-pointer
 * vectors whose order is the order of every pass and of lookups by index; name lookups return the
 * first match. RunScript creates the level's Lua script, and the ScriptProtocol helpers decide
 * whether it counts as running. Teardown releases everything once, and the destructor calls it, so
 * a level torn down early is not torn down again.
 */
#include "framework/Level.h"

#include "framework/Camera.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/ScriptProtocol.h"
#include "framework/Viewport.h"
#include "math/Vector3D.h"
#include "script/LuaScript.h"
#include "sound/SoundEngine.h"

#include <algorithm>

namespace Kelvane {

namespace {

template <typename T>
T* FindByName(const std::vector<Core::SmartPointer<T>>& list, const std::string& name)
{
    // When two entries share a name, the first one wins.
    const auto found =
        std::find_if(list.begin(), list.end(), [&name](const auto& entry) { return entry->GetName() == name; });
    return found == list.end() ? nullptr : found->Get();
}

template <typename T>
T* At(const std::vector<Core::SmartPointer<T>>& list, unsigned index)
{
    // Any index at or past the size gives null, including one that wrapped from a negative int.
    return index < list.size() ? list[index].Get() : nullptr;
}

} // namespace

Level::Level() = default;

Level::~Level()
{
    Teardown();
}

void Level::OnStart()
{
    CallScriptHook("OnStart");
}

void Level::Update(float dt)
{
    // The hook receives dt; nothing runs until the script is loaded.
    if (IsScriptLoaded())
        script_->CallHook("Update", dt);
}

void Level::RunScript()
{
    const std::string path = LuaScript::ResolveScriptPath(scriptFileName_);
    // An empty resolved path stops before any script context is made.
    if (path.empty())
        return;
    // A context made once is reused by later calls, which load into it again.
    if (!script_)
        script_ = LuaScript::CreateLuaScript();
    // Set before Load, so the file's top-level code can already use "self".
    script_->SetGlobal("self", this);
    script_->Load(path);
    script_->CallHook("Constructor");
}

bool Level::IsScriptLoaded() const
{
    return ScriptProtocol::IsRunning(script_);
}

void Level::CallScriptHook(const char* name) const
{
    if (IsScriptLoaded())
        script_->CallHook(name);
}

int Level::ObjectFunction(lua_State* state)
{
    return ScriptProtocol::ObjectFunction(state, script_);
}

void Level::AddLayer(Layer* layer)
{
    if (!layer)
        return;
    // The index is the position the layer is about to take: the third layer added gets 2.
    layer->SetIndex(static_cast<std::int32_t>(layers_.size()));
    layers_.emplace_back(layer);
    // Without a game instance the layer is listed, but its node stays out of the scene graph.
    if (Game* game = Game::GetInstance())
        game->GetSceneGraph()->Attach(layer->GetNode());
}

Layer* Level::GetLayer(unsigned index) const
{
    return At(layers_, index);
}

Layer* Level::GetLayerByName(const std::string& name) const
{
    return FindByName(layers_, name);
}

void Level::AddViewport(Viewport* viewport)
{
    // Viewports are matched by pointer, so the same viewport cannot be listed twice.
    if (!viewport || std::any_of(viewports_.begin(), viewports_.end(),
                                 [viewport](const auto& entry) { return entry.Get() == viewport; }))
        return;
    viewports_.emplace_back(viewport);
}

bool Level::RemoveViewport(Viewport* viewport)
{
    const auto found = std::find_if(
        viewports_.begin(), viewports_.end(), [viewport](const auto& entry) { return entry.Get() == viewport; });
    if (found == viewports_.end())
        return false;
    viewports_.erase(found);
    return true;
}

Viewport* Level::GetViewport(unsigned index) const
{
    return At(viewports_, index);
}

Viewport* Level::GetViewportByName(const std::string& name) const
{
    return FindByName(viewports_, name);
}

void Level::CreateJukeBox(JukeBox* jukeBox)
{
    jukeBox_ = jukeBox;
}

void Level::AddManagedObject(Core::Object* object, const std::string& name)
{
    if (!object)
        return;
    // The two vectors grow together, so each name sits at the same position as its object.
    managedObjects_.emplace_back(object);
    managedNames_.push_back(name);
}

void Level::GetAllGameObjects(std::vector<GameObject*>& objects) const
{
    // Cleared once here; each layer then appends its own objects, so they come layer by layer.
    objects.clear();
    for (const auto& layer : layers_)
        layer->GetGameObjects(objects);
}

void Level::GetGameObjects(const std::string& name, std::vector<GameObject*>& objects) const
{
    objects.clear();
    for (const auto& layer : layers_)
        layer->GetGameObjectsByName(name, objects);
}

void Level::UpdateLevel(float dt)
{
    Update(dt);
    // The size is read again on each step, so a layer added during the pass is also updated in it.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->Update(dt);
    PlaceListener();
    // The jukebox runs last, after the listener has been placed for the frame.
    if (jukeBox_)
        jukeBox_->Update(dt);
}

void Level::PlaceListener() const
{
    const Camera* camera = Camera::GetActiveListener();
    SoundEngine* sound = CurrentSoundEngine();
    if (!camera || !sound)
        return;
    const Layer* layer = camera->GetLayer();
    // z comes from the camera's layer: a camera at (10, 20) on a layer of z-order 3 puts the
    // listener at (10, 20, 3).
    sound->SetListenerPosition(
        Math::Vector3D(camera->GetPositionX(), camera->GetPositionY(), layer ? layer->GetZOrder() : 0.0f));
}

void Level::PostUpdateObjects(float dt)
{
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->PostUpdateObjects(dt);
}

void Level::PostUpdate2Objects(float dt)
{
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->PostUpdate2Objects(dt);
}

void Level::UpdateTransforms()
{
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->UpdateTransforms();
}

void Level::RenderViewports(float dt)
{
    Game* game = Game::GetInstance();
    if (!game)
        return;
    Engine::SceneGraph* scene = game->GetSceneGraph();
    // The count and the current index are set on the scene graph before each render, so the
    // viewport being drawn can read its place.
    scene->viewportCount = static_cast<std::int32_t>(viewports_.size());
    for (std::size_t i = 0; i < viewports_.size(); ++i) {
        scene->currentViewportIndex = static_cast<std::int32_t>(i);
        viewports_[i]->Render(dt);
    }
}

void Level::Teardown()
{
    if (tornDown_)
        return;
    // Each layer destroys its objects before the vector drops the layer.
    for (const auto& layer : layers_)
        layer->DestroyAll();
    layers_.clear();
    viewports_.clear();
    if (jukeBox_) {
        jukeBox_->StopMusic();
        jukeBox_ = nullptr;
    }
    if (Game* game = Game::GetInstance())
        game->GetSceneGraph()->DetachAll();
    if (script_) {
        // Destroyed through LuaScript, which made it; the pointer is cleared so later checks see
        // no script.
        LuaScript::DestroyLuaScript(script_);
        script_ = nullptr;
    }
    // Released, not deleted: a holder elsewhere keeps its object.
    managedObjects_.clear();
    managedNames_.clear();
    // Set last; later calls, including the destructor's, return at the top.
    tornDown_ = true;
}

} // namespace Kelvane
