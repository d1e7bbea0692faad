#include "framework/GameObject.h"

#include "framework/ScriptProtocol.h"
#include "script/LuaScript.h"

#include <algorithm>

namespace Kelvane {

void GameObject::RunScript(bool skipConstructor, LuaScript::CompileFailure failure)
{
    // A released object has let its script go for good: one made now would
    // outlive it, and its stream holds no script data to read back.
    if (released_)
        return;
    // Names come from saved games and peers: only the host makes the path.
    const std::string path = LuaScript::ResolveScriptPath(scriptFileName_);
    if (path.empty())
        return;
    if (!ownScript_)
        ownScript_ = LuaScript::CreateLuaScript();
    sharedScript_ = LuaScript::FindLuaScript(path);
    ownScript_->SetGlobal("self", this);
    if (sharedScript_)
        ownScript_->LoadCompiled(*sharedScript_);
    else
        ownScript_->Load(path, failure);
    scriptLoaded_ = true;
    if (!skipConstructor)
        CallScriptHook("Constructor");
}

lua_State* GameObject::GetScriptState()
{
    return ownScript_ ? ownScript_->GetThread() : nullptr;
}

bool GameObject::IsScriptRunning() const
{
    return ScriptProtocol::IsRunning(ownScript_);
}

void GameObject::LoadSharedChunk()
{
    if (!ownScript_ || !sharedScript_)
        return;
    ownScript_->SetGlobal("self", this);
    ownScript_->LoadCompiled(*sharedScript_);
}

void GameObject::CallScriptHook(const char* name)
{
    if (IsScriptRunning())
        ownScript_->CallHook(name);
}

void GameObject::CallScriptHook(const char* name, float value)
{
    if (IsScriptRunning())
        ownScript_->CallHook(name, value);
}

void GameObject::CallCloneHook(const GameObject& source) const
{
    // The script gets the source to read and change, as every script does.
    if (ownScript_)
        ownScript_->CallHook("OnClone", const_cast<GameObject*>(&source));
}

bool GameObject::Manages(const Core::Object* object) const
{
    return std::any_of(managedObjects_.begin(), managedObjects_.end(), [object](const auto& managed) {
        if (managed.Get() == object)
            return true;
        const auto* managedObject = dynamic_cast<const GameObject*>(managed.Get());
        return managedObject && managedObject->Manages(object);
    });
}

void GameObject::AddManagedObject(Core::Object* object, const std::string& name)
{
    // Copies clone what an object manages: one that manages itself, directly
    // or through others, would be copied for ever.
    const auto* gameObject = dynamic_cast<const GameObject*>(object);
    if (!object || object == this || (gameObject && gameObject->Manages(this)))
        return;
    managedObjects_.emplace_back(object);
    managedNames_.push_back(name);
}

int GameObject::ObjectFunction(lua_State* state)
{
    return ScriptProtocol::ObjectFunction(state, ownScript_);
}

int GameObject::SaveNetworkData(lua_State* state)
{
    return ScriptProtocol::SaveNetworkData(state, networkStream_);
}

int GameObject::LoadNetworkData(lua_State* state)
{
    return ScriptProtocol::LoadNetworkData(state, networkStream_);
}

} // namespace Kelvane
