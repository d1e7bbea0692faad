#pragma once

#include "core/SmartPointer.h"
#include "engine/BitmapFont.h"
#include "engine/Text.h"
#include "framework/GameObject.h"

#include <string>

namespace Kelvane {

// A game object that shows a string in a bitmap font of the application's
// font cache. Its render text hangs under the object's node and takes the
// object's colour and opacity at the end of every tick.
class Text : public GameObject
{
    KEL_CLASS(Text, "Kelvane::Text")

    // An empty string in the font of an empty name: what a stream fills.
    Text()
        : Text(std::string(), std::string())
    {
    }
    // fontName: a font path without extension, as the font cache takes it.
    Text(const std::string& text, const std::string& fontName);
    // The render text cloned under the copy's node.
    Text(const Text& other);

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // The game-object part, the string, the font's name without its folder
    // and the HUD flag.
    void Write(Core::File& file) override;
    // The font comes from the fonts folder under the executable's folder,
    // whatever folder the stream names.
    void Read(Core::File& file) override;

    void SyncRenderObject(float dt) override;

    // After the game object's part: the string; the sync adds the HUD flag.
    void NetworkSave(Core::File& file) override;
    void NetworkLoad(Core::File& file) override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;

    // Laid out when drawn.
    void SetText(const std::string& text) { renderText_->SetText(text); }
    const std::string& GetText() const { return renderText_->GetText(); }
    // HUD texts are not culled and are drawn in the last viewport pass.
    void SetHUDObject(bool hud) { renderText_->SetHUDObject(hud); }
    bool IsHUDObject() const { return renderText_->IsHUDObject(); }
    Engine::Text* GetRenderText() const { return renderText_.Get(); }

private:
    void ReadNetworkText(Core::File& file);

    Core::SmartPointer<Engine::Text> renderText_;
};

} // namespace Kelvane
