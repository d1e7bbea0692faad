#include "core/File.h"
#include "framework/GameObject.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "math/Color.h"

namespace Kelvane {

namespace {

template <typename T>
void WriteList(Core::File& file, const std::vector<Core::SmartPointer<T>>& list)
{
    file.WriteUInt32(static_cast<std::uint32_t>(list.size()));
    for (const auto& entry : list)
        file.WriteObject(entry.Get());
}

// Every entry must be an object of the class: the level's passes call into
// each.
template <typename T>
bool ReadList(Core::File& file, std::vector<Core::SmartPointer<T>>& list)
{
    std::uint32_t count = 0;
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 1))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        T* entry = file.ReadObjectAs<T>();
        if (!entry) {
            file.MarkFailed();
            return false;
        }
        list.emplace_back(entry);
    }
    return true;
}

} // namespace

void Level::Write(Core::File& file)
{
    WriteList(file, layers_);
    WriteList(file, viewports_);
    Math::WriteColor(file, clearColor_);
    Core::WriteString(file, name_);
    file.WriteObject(jukeBox_.Get());
    file.WriteBool(tornDown_);
    file.WriteBool(clearBackBuffer_);
    // No level runs a script yet.
    Core::WriteString(file, std::string());
    std::vector<GameObject*> objects;
    GetAllGameObjects(objects);
    for (const GameObject* object : objects) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(object))
            sprite->WriteCollidedSprites(file);
    }
}

void Level::Read(Core::File& file)
{
    std::vector<Core::SmartPointer<Layer>> layers;
    if (!ReadList(file, layers))
        return;
    // Added as read, so the indices are reassigned and the nodes attached.
    for (const auto& layer : layers)
        AddLayer(layer.Get());
    if (!ReadList(file, viewports_))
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
            sprite->ReadCollidedSprites(file);
    }
}

} // namespace Kelvane
