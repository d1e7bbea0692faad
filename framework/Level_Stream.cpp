/*
 * Saves and restores a level. Write emits the layers, viewports, clear colour, name, jukebox,
 * flags and script name, then each sprite's collided-sprite data in GetAllGameObjects order. For a
 * loaded script it then writes the managed objects' data and calls the "Save" hook. Read takes
 * these back in the same order and commits the plain settings only when the file has not failed.
 * It then reruns the named script before reading the managed data and calling "Load".
 */
#include "core/File.h"
#include "core/ReferenceList.h"
#include "framework/GameObject.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/ScriptProtocol.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "math/Color.h"

namespace Kelvane {

void Level::Write(Core::File& file)
{
    Core::WriteReferenceList(file, layers_);
    Core::WriteReferenceList(file, viewports_);
    Math::WriteColor(file, clearColor_);
    Core::WriteString(file, name_);
    file.WriteObject(jukeBox_.Get());
    file.WriteBool(tornDown_);
    file.WriteBool(clearBackBuffer_);
    // A level without a script context writes an empty name, so Read starts no script for it.
    Core::WriteString(file, script_ ? scriptFileName_ : std::string());
    std::vector<GameObject*> objects;
    GetAllGameObjects(objects);
    // Sprites are visited layer by layer in ascending id; Read walks the same order, so both must
    // see the same objects.
    for (const GameObject* object : objects) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(object))
            sprite->WriteCollidedSprites(file);
    }
    if (IsScriptLoaded()) {
        ScriptProtocol::WriteManagedData(file, managedObjects_);
        CallScriptHook("Save");
    }
}

void Level::Read(Core::File& file)
{
    std::vector<Core::SmartPointer<Layer>> layers;
    if (!Core::ReadReferenceList(file, layers, Core::NullReferences::kRefused))
        return;
    // Added as read, so the indices are reassigned and the nodes attached.
    for (const auto& layer : layers)
        AddLayer(layer.Get());
    // Unlike the layers, the viewports are read straight into the member list.
    if (!Core::ReadReferenceList(file, viewports_, Core::NullReferences::kRefused))
        return;
    Math::Color clearColor = clearColor_;
    std::string name;
    Math::ReadColor(file, clearColor);
    Core::ReadString(file, name);
    JukeBox* jukeBox = file.ReadObjectAs<JukeBox>();
    bool tornDown = false;
    bool clearBackBuffer = false;
    file.ReadBool(tornDown);
    file.ReadBool(clearBackBuffer);
    Core::ReadString(file, scriptFileName_);
    // Only a running level is ever written.
    if (tornDown)
        file.MarkFailed();
    if (file.HasFailed())
        return;
    clearColor_ = clearColor;
    name_ = name;
    jukeBox_ = jukeBox;
    clearBackBuffer_ = clearBackBuffer;
    std::vector<GameObject*> objects;
    GetAllGameObjects(objects);
    for (const GameObject* object : objects) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(object))
            sprite->ReadCollidedSprites(file, *this);
    }
    // "Constructor" adds the managed objects again; their data follows.
    if (file.HasFailed() || scriptFileName_.empty())
        return;
    RunScript();
    if (IsScriptLoaded()) {
        ScriptProtocol::ReadManagedData(file, managedObjects_);
        CallScriptHook("Load");
    }
}

} // namespace Kelvane
