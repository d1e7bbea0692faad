#include "gui/HUD.h"

#include "core/File.h"
#include "gui/ResourcePaths.h"
#include "platform/Mouse.h"
#include "renderer/RenderQueue.h"

#include <array>

namespace GUI {

namespace {

HUD* instance = nullptr;

// Where the default cursor's picture stands from the mouse: its top-left
// corner at the mouse position.
constexpr Math::Vector2D kDefaultHotSpot{0.0f, Cursor::kSide};

constexpr int kListCount = 4;
constexpr int kMouseButtons = 3;

bool AnyMouseButtonHeld()
{
    const Input::Mouse* mouse = Input::GetMouse();
    if (!mouse)
        return false;
    for (int button = 0; button < kMouseButtons; ++button) {
        if (mouse->IsPressed(button))
            return true;
    }
    return false;
}

} // namespace

HUD::HUD()
    : graphics_(std::make_unique<Graphics>())
    , cursorManager_(new CursorManager())
{
    instance = this;
    Graphics::Publish(graphics_.get());
    CursorManager::Publish(cursorManager_.Get());
    ShowSystemCursor(false);
    defaultCursor_ = new Cursor(GetCursorPath("Arrow.png"));
    defaultCursor_->SetHotSpot(kDefaultHotSpot);
}

HUD::~HUD()
{
    if (instance == this)
        instance = nullptr;
    defaultCursor_ = nullptr;
    cursorManager_ = nullptr;
    graphics_.reset();
}

HUD* HUD::GetInstance()
{
    return instance;
}

void HUD::ShowSystemCursor(bool show)
{
    systemCursorShown_ = show;
    if (Input::Mouse* mouse = Input::GetMouse())
        mouse->ShowCursor(show);
}

void HUD::Update(float dt)
{
    const Input::Mouse* mouse = Input::GetMouse();
    const bool inside = mouse && mouse->IsInWindow();
    if (systemCursorShown_ != !inside)
        ShowSystemCursor(!inside);
    depthCounter_ = 0.0f;
    cursorManager_->Update(dt);
    // No control exists to be hovered and choose its own cursor.
    hoveredControl_ = nullptr;
    cursorManager_->SetCursor(cursorVisible_ ? defaultCursor_.Get() : nullptr);
    if (!AnyMouseButtonHeld())
        pressedControl_ = nullptr;
    else if (!pressedControl_)
        pressedControl_ = hoveredControl_;
}

void HUD::Draw()
{
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance())
        queue->DrawScreenObjects();
}

void HUD::ForgetControls()
{
    for (Core::Object** pointer : ControlPointers())
        *pointer = nullptr;
}

std::array<Core::Object**, HUD::kControlPointers> HUD::ControlPointers()
{
    return {&activeForm_, &selectedControl_, &focusedControl_, &pressedControl_,
            &hoveredControl_, &frontForm_, &modalForm_};
}

void HUD::Clear()
{
    controls_.clear();
    closingForms_.clear();
    forms_.clear();
    destroyQueue_.clear();
    ForgetControls();
    ShowSystemCursor(false);
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance())
        queue->ClearScreenObjects();
    loading_ = false;
}

void HUD::Save(Core::File& file)
{
    for (const auto* list : {&forms_, &closingForms_}) {
        file.WriteUInt32(static_cast<std::uint32_t>(list->size()));
        for (const Core::SmartPointer<Core::Object>& form : *list)
            file.WriteObject(form.Get());
    }
    for (const auto* list : {&controls_, &destroyQueue_}) {
        file.WriteUInt32(static_cast<std::uint32_t>(list->size()));
        for (Core::Object* control : *list)
            file.WriteObject(control);
    }
    file.WriteObject(defaultCursor_.Get());
    for (Core::Object** pointer : ControlPointers())
        file.WriteObject(*pointer);
    file.WriteBool(cursorVisible_);
    file.WriteBool(systemCursorShown_);
    file.WriteFloat(depthCounter_);
    graphics_->Save(file);
    cursorManager_->Write(file);
    Math::WriteVector2D(file, Graphics::GetMousePosition());
}

void HUD::Load(Core::File& file)
{
    loading_ = true;
    // No control exists yet to fill the lists or the pointers: anything
    // but empty ones is refused.
    for (int list = 0; list < kListCount; ++list) {
        std::uint32_t count = 0;
        if (file.ReadUInt32(count) && count != 0)
            file.MarkFailed();
    }
    const Core::SmartPointer<Cursor> defaultCursor(file.ReadObjectAs<Cursor>());
    for (int pointer = 0; pointer < kControlPointers; ++pointer) {
        if (file.ReadObject())
            file.MarkFailed();
    }
    bool cursorVisible = cursorVisible_;
    bool systemCursorShown = systemCursorShown_;
    float depthCounter = 0.0f;
    Math::Vector2D mousePosition;
    file.ReadBool(cursorVisible);
    file.ReadBool(systemCursorShown);
    file.ReadFloat(depthCounter);
    graphics_->Load(file);
    cursorManager_->Read(file);
    Math::ReadVector2D(file, mousePosition);
    if (file.HasFailed()) {
        Clear();
        graphics_->Reset();
        cursorManager_->SetCursor(nullptr);
        return;
    }
    defaultCursor_ = defaultCursor;
    cursorVisible_ = cursorVisible;
    if (systemCursorShown != systemCursorShown_)
        ShowSystemCursor(systemCursorShown);
    depthCounter_ = depthCounter;
    Graphics::SetMousePosition(mousePosition);
    loading_ = false;
}

} // namespace GUI
