#include "gui/Control.h"

#include "core/ClassRegistry.h"
#include "core/File.h"
#include "core/String.h"
#include "engine/FontCache.h"
#include "gui/Graphics.h"
#include "gui/HUD.h"
#include "gui/RadioButton.h"
#include "gui/ResourcePaths.h"
#include "math/FloatStream.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace GUI {

namespace {

constexpr int kMouseButtons = 3;

std::uint64_t creations = 0;

// Every control alive, by creation number.
std::map<std::uint64_t, Control*>& LiveControls()
{
    static std::map<std::uint64_t, Control*> controls;
    return controls;
}

// The first of buttons 0 to 2 for which test holds, or -1.
template <typename Test>
int FirstButton(Test test)
{
    const Input::Mouse* mouse = Input::GetMouse();
    for (int button = 0; mouse && button < kMouseButtons; ++button) {
        if (test(*mouse, button))
            return button;
    }
    return -1;
}

bool KeyWentDown(int key)
{
    const Input::Keyboard* keyboard = Input::GetKeyboard();
    return keyboard && keyboard->IsTriggered(key);
}

template <typename T>
void EraseFirst(std::vector<T>& list, const Control* control)
{
    const auto found = std::find_if(list.begin(), list.end(), [control](const T& entry) {
        return &*entry == control;
    });
    if (found != list.end())
        list.erase(found);
}

} // namespace

Control::Control()
    : Control({0.0f, 0.0f}, 64.0f, 64.0f)
{
}

Control::Control(const Math::Vector2D& position, float width, float height)
    : position_(position)
    , cursor_(Cursor::MakeArrow())
    , textItem_(new Engine::StringRenderContext())
    , width_(width)
    , height_(height)
    , creationNumber_(++creations)
{
    LiveControls().emplace(creationNumber_, this);
    UpdateRectangles();
}

Control::~Control()
{
    LiveControls().erase(creationNumber_);
    for (const Core::SmartPointer<Control>& child : children_) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
    if (HUD* hud = HUD::GetInstance())
        hud->UnregisterControl(this);
}

bool Control::IsHudLoading()
{
    const HUD* hud = HUD::GetInstance();
    return hud && hud->IsLoading();
}

void Control::Register()
{
    Core::ClassRegistrar::Add(kClassName, &Control::Create);
}

// Virtual operations.

void Control::SetPosition(const Math::Vector2D& position)
{
    position_ = position;
    for (const Core::SmartPointer<Control>& child : children_)
        child->UpdatePosition();
    const Math::Vector2D global = GetGlobalPosition();
    outerRectangle_ = NRectangle(global.x, global.y, width_, height_);
    UpdateClientRectangle();
    ClipRectangles();
    for (const Core::SmartPointer<Control>& child : children_)
        child->UpdateRectangles();
}

void Control::SetVisible(bool visible)
{
    visible_ = visible;
    if (parent_ && focused_ && enabled_ && parent_->IsEnabledWithAncestors() && parent_->FocusNext())
        parent_->ApplyFocusChange();
}

void Control::SetFont(const std::string& name)
{
    if (name == fontName_)
        return;
    fontName_ = name;
    Engine::FontCache* cache = Engine::FontCache::GetInstance();
    font_ = cache ? cache->GetFont(GetFontPath(name)).Get() : nullptr;
    FontChanged();
}

void Control::SetOpacity(float opacity)
{
    if (std::isnan(opacity))
        return;
    opacity_ = std::clamp(opacity, 0.0f, 1.0f);
    ForEachInSubtree([](Control& control) { control.OpacityChanged(); });
}

void Control::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (parent_ && focused_ && (!enabled || !parent_->IsEnabledWithAncestors()) && parent_->FocusNext())
        parent_->ApplyFocusChange();
    ForEachInSubtree([](Control& control) { control.EnabledChanged(); });
}

void Control::Click()
{
    OnClick.Raise(this);
}

void Control::DoubleClick()
{
    OnDoubleClick.Raise(this);
}

void Control::CustomEvent()
{
    OnCustomEvent.Raise(this);
}

void Control::MouseClick()
{
    OnMouseClick.Raise(this);
}

void Control::MouseDoubleClick()
{
    OnMouseDoubleClick.Raise(this);
}

void Control::MouseEnter()
{
    OnMouseEnter.Raise(this);
}

void Control::MouseHover()
{
    OnMouseHover.Raise(this);
}

void Control::MouseLeave()
{
    OnMouseLeave.Raise(this);
}

void Control::MouseMove(MouseEvent* event)
{
    OnMouseMove.Raise(this, event);
}

void Control::MouseUp(MouseEvent* event)
{
    OnMouseUp.Raise(this, event);
}

void Control::MouseDown(MouseEvent* event)
{
    // A control that passes its presses on acts through its parent.
    Control* actor = focusViaParent_ ? parent_ : this;
    if (actor) {
        if (!actor->parent_) {
            HUD* hud = HUD::GetInstance();
            if (Control* focused = hud ? hud->GetFocusedControl() : nullptr)
                focused->FormPressed();
        } else if (actor->parent_->SetFocusIndex(actor->tabIndex_)) {
            actor->parent_->ApplyFocusChange();
        }
        actor->Activate();
        if (actor->parent_)
            actor->Select();
        else
            actor->RestoreSelection();
    }
    OnMouseDown.Raise(this, event);
}

void Control::CustomMouseEvent(MouseEvent* event)
{
    OnCustomMouseEvent.Raise(this, event);
}

void Control::Resized()
{
    OnResized.Raise(this);
}

void Control::UpdatePosition()
{
    for (const Core::SmartPointer<Control>& child : children_)
        child->UpdatePosition();
}

void Control::TakeDepth()
{
    if (const HUD* hud = HUD::GetInstance())
        depth_ = hud->GetDepthCounter();
}

void Control::FocusGained()
{
    if (!IsEnabledWithAncestors())
        return;
    focused_ = true;
    if (HUD* hud = HUD::GetInstance())
        hud->SetFocusedControl(this);
}

void Control::FocusLost()
{
    if (!IsEnabledWithAncestors())
        return;
    focused_ = false;
    HUD* hud = HUD::GetInstance();
    if (hud && hud->GetFocusedControl() == this)
        hud->SetFocusedControl(nullptr);
}

void Control::TabToNext()
{
    if (FocusNext())
        ApplyFocusChange();
}

bool Control::IsFocusable(std::int32_t tabEntry) const
{
    if (tabEntry < 0 || static_cast<std::size_t>(tabEntry) >= tabList_.size())
        return false;
    const Control& entry = *tabList_[static_cast<std::size_t>(tabEntry)];
    return entry.IsEnabledWithAncestors() && entry.IsVisibleWithAncestors();
}

bool Control::FocusNext()
{
    const auto count = static_cast<std::int32_t>(tabList_.size());
    bool anyFocusable = false;
    for (std::int32_t entry = 0; entry < count && !anyFocusable; ++entry)
        anyFocusable = IsFocusable(entry);
    if (!anyFocusable)
        return false;
    previousTab_ = currentTab_;
    // An index the list no longer holds counts as none.
    std::int32_t tab = currentTab_ >= 0 && currentTab_ < count ? currentTab_ : -1;
    do
        tab = (tab + 1) % count;
    while (!IsFocusable(tab));
    currentTab_ = tab;
    return currentTab_ != previousTab_;
}

bool Control::SetFocusIndex(std::int32_t index)
{
    if (index == currentTab_ || !IsFocusable(index))
        return false;
    previousTab_ = currentTab_;
    currentTab_ = index;
    return true;
}

void Control::ApplyFocusChange()
{
    if (!IsFocusable(currentTab_))
        return;
    if (currentTab_ != previousTab_ && previousTab_ >= 0 && static_cast<std::size_t>(previousTab_) < tabList_.size())
        tabList_[static_cast<std::size_t>(previousTab_)]->FocusLost();
    tabList_[static_cast<std::size_t>(currentTab_)]->FocusGained();
}

void Control::FocusFirst()
{
    for (std::int32_t entry = 0; static_cast<std::size_t>(entry) < tabList_.size(); ++entry) {
        if (IsFocusable(entry)) {
            currentTab_ = entry;
            previousTab_ = entry;
            tabList_[static_cast<std::size_t>(entry)]->FocusGained();
            return;
        }
    }
}

// The tree.

bool Control::IsAncestorOrSelf(const Control* control) const
{
    for (const Control* node = this; node; node = node->parent_) {
        if (node == control)
            return true;
    }
    return false;
}

void Control::Forget(Control* child)
{
    EraseFirst(children_, child);
    EraseFirst(tabList_, child);
    if (lastAddedChild_ == child)
        lastAddedChild_ = nullptr;
    if (rememberedChild_ == child)
        rememberedChild_ = nullptr;
    if (childToRaise_.Get() == child)
        childToRaise_ = nullptr;
}

void Control::AddControl(Control* child)
{
    if (!child || IsAncestorOrSelf(child))
        return;
    // Keeps the child alive while it moves from a former parent.
    const Core::SmartPointer<Control> held(child);
    if (Control* former = child->parent_) {
        former->Forget(child);
        former->SortTabOrder();
    }
    child->parent_ = this;
    children_.emplace_back(child);
    if (child->tabStop_)
        tabList_.push_back(child);
    SortTabOrder();
    child->UpdatePosition();
    lastAddedChild_ = child;
    if (HUD* hud = HUD::GetInstance())
        hud->RegisterControl(child);
}

void Control::SetTabStop(bool tabStop)
{
    if (tabStop == tabStop_)
        return;
    tabStop_ = tabStop;
    if (!parent_)
        return;
    if (tabStop)
        parent_->tabList_.push_back(this);
    else
        EraseFirst(parent_->tabList_, this);
    parent_->SortTabOrder();
}

void Control::SortTabOrder()
{
    std::stable_sort(tabList_.begin(), tabList_.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex_ < b->tabIndex_; });
    for (std::size_t i = 0; i < tabList_.size(); ++i)
        tabList_[i]->tabIndex_ = static_cast<std::int32_t>(i);
}

Control* Control::FindChild(const std::string& name) const
{
    for (const Core::SmartPointer<Control>& child : children_) {
        if (child->name_ == name)
            return child.Get();
    }
    return nullptr;
}

Math::Vector2D Control::GetGlobalPosition() const
{
    if (!parent_)
        return position_;
    const Math::Vector2D parentPosition = parent_->GetGlobalPosition();
    const Math::Vector2D origin = parent_->GetClientOrigin();
    return {parentPosition.x + origin.x + position_.x, parentPosition.y + origin.y + position_.y};
}

Control* Control::GetTopLevel()
{
    Control* top = this;
    while (top->parent_)
        top = top->parent_;
    return top;
}

void Control::SetControlSize(float width, float height)
{
    width_ = width;
    height_ = height;
    Resized();
}

void Control::SetSkinName(const std::string& name)
{
    if (name == skinName_)
        return;
    skinName_ = name;
    ReloadSkin();
}

void Control::UpdateRectangles()
{
    const Math::Vector2D global = GetGlobalPosition();
    outerRectangle_ = NRectangle(global.x, global.y, width_, height_);
    UpdateClientRectangle();
    ClipRectangles();
    for (const Core::SmartPointer<Control>& child : children_)
        child->UpdateRectangles();
}

void Control::ClipRectangles()
{
    visibleOuterRectangle_ = outerRectangle_;
    visibleClientRectangle_ = clientRectangle_;
    if (clipMode_ == kClipNone || !parent_)
        return;
    NRectangle clip;
    if (clipMode_ == kClipClient)
        clip = parent_->visibleClientRectangle_;
    else if (clipMode_ == kClipOuter)
        clip = parent_->visibleOuterRectangle_;
    for (NRectangle* visible : {&visibleOuterRectangle_, &visibleClientRectangle_}) {
        NRectangle overlap;
        *visible = NRectangle::Intersect(overlap, *visible, clip) ? overlap : NRectangle();
    }
}

NRectangle Control::GetParentClipRectangle() const
{
    if (!parent_)
        return NRectangle(0.0f, 0.0f, static_cast<float>(Graphics::GetScreenWidth()),
                          static_cast<float>(Graphics::GetScreenHeight()));
    return clipMode_ == kClipClient ? parent_->visibleClientRectangle_ : parent_->visibleOuterRectangle_;
}

template <typename Action>
void Control::ForEachInSubtree(Action action)
{
    action(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const Core::SmartPointer<Control> child = children_[i];
        child->ForEachInSubtree(action);
    }
}

void Control::ResetDepth()
{
    ForEachInSubtree([](Control& control) { control.depth_ = 0.0f; });
}

bool Control::IsVisibleWithAncestors() const
{
    for (const Control* node = this; node; node = node->parent_) {
        if (!node->visible_)
            return false;
    }
    return true;
}

bool Control::IsEnabledWithAncestors() const
{
    for (const Control* node = this; node; node = node->parent_) {
        if (!node->enabled_)
            return false;
    }
    return true;
}

float Control::GetEffectiveOpacity() const
{
    if (!parent_)
        return opacity_;
    const float parentOpacity = parent_->GetEffectiveOpacity();
    return parentOpacity < 1.0f ? opacity_ * parentOpacity : opacity_;
}

bool Control::IsMouseOverTest(const Math::Vector2D& mouse) const
{
    if (!IsVisibleWithAncestors())
        return false;
    const Math::Vector2D global = GetGlobalPosition();
    NRectangle area(global.x, global.y, width_, height_);
    if (parent_ && (clipMode_ == kClipClient || clipMode_ == kClipOuter)) {
        const NRectangle& clip =
            clipMode_ == kClipClient ? parent_->visibleClientRectangle_ : parent_->visibleOuterRectangle_;
        NRectangle overlap;
        if (!NRectangle::Intersect(overlap, area, clip))
            return false;
        area = overlap;
    }
    return area.Contains(mouse.x, mouse.y);
}

bool Control::PassesModalTest() const
{
    const HUD* hud = HUD::GetInstance();
    const Control* modal = hud ? hud->GetModalForm() : nullptr;
    return !modal || modal == this || modal == parent_;
}

std::vector<Control*> Control::GetSingleReferences() const
{
    return {parent_, lastAddedChild_, rememberedChild_, childToRaise_.Get()};
}

// Lifetime.

std::uint64_t Control::GetCreationCount()
{
    return creations;
}

std::vector<Core::SmartPointer<Control>> Control::GetControlsCreatedSince(std::uint64_t count)
{
    std::vector<Core::SmartPointer<Control>> made;
    const auto& live = LiveControls();
    for (auto entry = live.upper_bound(count); entry != live.end(); ++entry)
        made.emplace_back(entry->second);
    return made;
}

void Control::DropLinks()
{
    children_.clear();
    removedChildren_.clear();
    tabList_.clear();
    childToRaise_ = nullptr;
    userData_ = nullptr;
    parent_ = nullptr;
    lastAddedChild_ = nullptr;
    rememberedChild_ = nullptr;
}

void Control::Destroy()
{
    HUD* hud = HUD::GetInstance();
    if (destroyRequested_ || !hud)
        return;
    destroyRequested_ = true;
    hud->QueueDestroy(this);
}

void Control::Detach()
{
    destroyed_ = true;
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->Detach();
    if (HUD* hud = HUD::GetInstance())
        hud->UnregisterControl(this);
    for (const Core::SmartPointer<Control>& child : children_) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
    children_.clear();
    tabList_.clear();
    lastAddedChild_ = nullptr;
    rememberedChild_ = nullptr;
    childToRaise_ = nullptr;
}

void Control::DestroyNow()
{
    if (destroyed_)
        return;
    // The parent's removal list may hold the last reference.
    const Core::SmartPointer<Control> held(this);
    Detach();
    HUD* hud = HUD::GetInstance();
    if (parent_) {
        parent_->removedChildren_.emplace_back(this);
        if (hud)
            hud->ForgetControl(this);
    } else if (hud) {
        hud->CloseForm(this);
    }
    if (hud)
        hud->ForgetControl(this);
}

// Focus, activation and selection of a press.

void Control::Activate()
{
    HUD* hud = HUD::GetInstance();
    if (!hud)
        return;
    Control* top = GetTopLevel();
    if (top == hud->GetActiveForm())
        return;
    if (hud->GetTopmostTopLevelControl())
        hud->SetFrontForm(top);
    if (Control* active = hud->GetActiveForm())
        active->FocusLost();
    hud->SetActiveForm(top);
    top->FocusGained();
}

void Control::Select()
{
    HUD* hud = HUD::GetInstance();
    if (!hud || !IsEnabledWithAncestors() || !IsVisibleWithAncestors())
        return;
    hud->SetSelectedControl(this);
    if (parent_)
        parent_->rememberedChild_ = this;
}

void Control::RestoreSelection()
{
    const bool stillChild = std::any_of(children_.begin(), children_.end(), [this](const auto& child) {
        return child.Get() == rememberedChild_;
    });
    if (!stillChild) {
        rememberedChild_ = nullptr;
        return;
    }
    HUD* hud = HUD::GetInstance();
    if (hud && rememberedChild_->IsEnabledWithAncestors() && rememberedChild_->IsVisibleWithAncestors())
        hud->SetSelectedControl(rememberedChild_);
}

// The update.

MouseEvent Control::MakeEvent(std::int32_t button) const
{
    MouseEvent event;
    event.button = button;
    event.x = mousePosition_.x;
    event.y = mousePosition_.y;
    return event;
}

void Control::HoverStep()
{
    if (PassesModalTest() && mouseOver_ && mousePosition_ == previousMousePosition_)
        MouseHover();
}

void Control::MoveStep()
{
    if (!PassesModalTest() || !mouseOver_ || mousePosition_ == previousMousePosition_)
        return;
    const Input::Mouse* mouse = Input::GetMouse();
    std::int32_t button = 3;
    if (mouse && mouse->IsPressed(0))
        button = 0;
    else if (mouse && mouse->IsDown(2))
        button = 2;
    else if (mouse && mouse->IsDown(1))
        button = 1;
    MouseEvent event = MakeEvent(button);
    MouseMove(&event);
}

void Control::MouseDownHandling()
{
    if (!mouseOver_)
        return;
    const int button = FirstButton([](const Input::Mouse& mouse, int b) { return mouse.IsDown(b); });
    if (button < 0)
        return;
    // A press outside the modal form raises nothing; the modal form flashes.
    if (!PassesModalTest()) {
        if (HUD* hud = HUD::GetInstance())
            hud->FlashModalForm();
        return;
    }
    pressedInside_ = true;
    MouseEvent event = MakeEvent(button);
    MouseDown(&event);
}

void Control::MouseUpHandling()
{
    if (!PassesModalTest() || !pressedInside_)
        return;
    const int button = FirstButton([](const Input::Mouse& mouse, int b) { return mouse.IsUp(b); });
    if (button < 0)
        return;
    pressedInside_ = false;
    if (mouseInside_) {
        if (clickPending_ && doubleClickMinimum_ <= timeSinceClick_ && timeSinceClick_ <= doubleClickMaximum_) {
            clickPending_ = false;
            DoubleClick();
            MouseDoubleClick();
        } else {
            clickPending_ = true;
            Click();
            MouseClick();
        }
        timeSinceClick_ = 0.0f;
    }
    MouseEvent event = MakeEvent(button);
    MouseUp(&event);
}

void Control::Update(float dt)
{
    HUD* hud = HUD::GetInstance();
    if (childToRaise_) {
        const Core::SmartPointer<Control> raised = childToRaise_;
        childToRaise_ = nullptr;
        const auto found = std::find_if(children_.begin(), children_.end(),
                                        [&raised](const auto& child) { return child.Get() == raised.Get(); });
        if (found != children_.end()) {
            children_.erase(found);
            children_.push_back(raised);
        }
    }

    if (hud)
        hud->NextDepth();
    TakeDepth();

    if (!removedChildren_.empty()) {
        const std::vector<Core::SmartPointer<Control>> removed = std::move(removedChildren_);
        removedChildren_.clear();
        for (const Core::SmartPointer<Control>& child : removed) {
            if (child.Get() == this)
                continue;
            Forget(child.Get());
            SortTabOrder();
            if (hud)
                hud->UnregisterControl(child.Get());
        }
    }

    if (firstUpdatePending_) {
        FocusFirst();
        RadioButton::CheckFirstOf(*this);
        firstUpdatePending_ = false;
    }

    const bool hovered = hud && hud->GetHoveredControl() == this;
    mouseOver_ = hovered;
    mousePosition_ = Graphics::GetMousePosition();

    if (!parent_ && hud && hud->GetActiveForm() == this && KeyWentDown(Input::EngineKey::kTab))
        TabToNext();
    if (PassesModalTest() && focused_ && enterClicks_ && KeyWentDown(Input::EngineKey::kEnter))
        Click();

    const bool free = hud && (hud->GetPressedControl() == this || !hud->GetPressedControl());
    if (hovered && free && PassesModalTest() && IsEnabledWithAncestors() && mouseOver_) {
        if (CursorManager* manager = GetCursorManager())
            manager->SetCursor(cursor_.Get());
    }
    if (hovered && free && PassesModalTest() && mouseOver_ && !mouseInside_) {
        mouseInside_ = true;
        MouseEnter();
    }
    if (free && PassesModalTest() && !mouseOver_ && mouseInside_) {
        mouseInside_ = false;
        MouseLeave();
    }
    if (hovered && free) {
        HoverStep();
        MoveStep();
        MouseDownHandling();
    }

    if (timeSinceClick_ > doubleClickMaximum_) {
        timeSinceClick_ = 0.0f;
        clickPending_ = false;
    } else if (clickPending_) {
        timeSinceClick_ += dt;
    }
    if (hud && hud->GetPressedControl() == this)
        MouseUpHandling();
    previousMousePosition_ = mousePosition_;
    OnUpdate(dt);
    // Children added by a handler update from the next frame.
    const std::vector<Core::SmartPointer<Control>> children = children_;
    for (const Core::SmartPointer<Control>& child : children)
        child->Update(dt);
    Draw(dt);
}

// Stored state.

void Control::Write(Core::File& file)
{
    Math::WriteVector2D(file, position_);
    for (const NRectangle* rectangle :
         {&outerRectangle_, &clientRectangle_, &visibleOuterRectangle_, &visibleClientRectangle_})
        rectangle->Write(file);
    for (const auto* list : {&children_, &removedChildren_}) {
        file.WriteUInt32(static_cast<std::uint32_t>(list->size()));
        for (const Core::SmartPointer<Control>& child : *list)
            file.WriteObject(child.Get());
    }
    file.WriteObject(parent_);
    file.WriteObject(lastAddedChild_);
    file.WriteObject(rememberedChild_);
    Core::WriteString(file, name_);
    file.WriteObject(cursor_.Get());
    Math::WriteColor(file, modulationColor_);
    Math::WriteColor(file, textModulationColor_);
    file.WriteFloat(opacity_);
    for (const bool flag : {visible_, enabled_, tabStop_, focused_, firstUpdatePending_})
        file.WriteBool(flag);
    file.WriteInt32(tabIndex_);
    Core::WriteString(file, text_);
    Core::WriteString(file, fontName_);
    Core::WriteString(file, skinName_);
    file.WriteFloat(depth_);
    file.WriteInt32(clipMode_);
    file.WriteInt32(currentTab_);
    file.WriteInt32(previousTab_);
    file.WriteObject(userData_.Get());
    file.WriteUInt32(static_cast<std::uint32_t>(tabList_.size()));
    for (Control* entry : tabList_)
        file.WriteObject(entry);
    Math::WriteFloats(file, std::array{width_, height_});
    Math::WriteVector2D(file, previousMousePosition_);
    for (const bool flag : {mouseInside_, pressedInside_, focusViaParent_, clickPending_})
        file.WriteBool(flag);
    Math::WriteFloats(file, std::array{doubleClickMinimum_, doubleClickMaximum_, timeSinceClick_});
    file.WriteBool(enterClicks_);
    file.WriteBool(mouseOver_);
    Math::WriteVector2D(file, mousePosition_);
    file.WriteObject(childToRaise_.Get());
}

namespace {

// count controls, none of them null.
void ReadControls(Core::File& file, std::vector<Core::SmartPointer<Control>>& out)
{
    std::uint32_t count = 0;
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 1))
        return;
    for (std::uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
        Control* control = file.ReadObjectAs<Control>();
        if (!control)
            file.MarkFailed();
        out.emplace_back(control);
    }
}

} // namespace

void Control::Read(Core::File& file)
{
    Math::Vector2D position;
    std::array<NRectangle, 4> rectangles;
    std::vector<Core::SmartPointer<Control>> children;
    std::vector<Core::SmartPointer<Control>> removedChildren;
    std::string name = name_;
    Math::Color modulation;
    Math::Color textModulation;
    float opacity = 1.0f;
    std::array<bool, 5> flags{};
    std::int32_t tabIndex = 0;
    std::string text = text_;
    std::string fontName = fontName_;
    std::string skinName = skinName_;
    float depth = 0.0f;
    std::array<std::int32_t, 3> modes{};
    std::array<float, 2> size{};
    Math::Vector2D previousMouse;
    std::array<bool, 4> mouseFlags{};
    std::array<float, 3> clickTimes{};
    bool enterClicks = true;
    bool mouseOver = false;
    Math::Vector2D mouse;

    Math::ReadVector2D(file, position);
    for (NRectangle& rectangle : rectangles)
        rectangle.Read(file);
    ReadControls(file, children);
    ReadControls(file, removedChildren);
    Control* parent = file.ReadObjectAs<Control>();
    Control* lastAdded = file.ReadObjectAs<Control>();
    Control* remembered = file.ReadObjectAs<Control>();
    Core::ReadString(file, name);
    const Core::SmartPointer<Cursor> cursor(file.ReadObjectAs<Cursor>());
    Math::ReadColor(file, modulation);
    Math::ReadColor(file, textModulation);
    file.ReadFloat(opacity);
    for (bool& flag : flags)
        file.ReadBool(flag);
    file.ReadInt32(tabIndex);
    Core::ReadString(file, text);
    Core::ReadString(file, fontName);
    Core::ReadString(file, skinName);
    file.ReadFloat(depth);
    for (std::int32_t& mode : modes)
        file.ReadInt32(mode);
    const Core::SmartPointer<Core::Object> userData(file.ReadObject());
    std::vector<Core::SmartPointer<Control>> tabEntries;
    ReadControls(file, tabEntries);
    Math::ReadFloats(file, size);
    Math::ReadVector2D(file, previousMouse);
    for (bool& flag : mouseFlags)
        file.ReadBool(flag);
    Math::ReadFloats(file, clickTimes);
    file.ReadBool(enterClicks);
    file.ReadBool(mouseOver);
    Math::ReadVector2D(file, mouse);
    const Core::SmartPointer<Control> toRaise(file.ReadObjectAs<Control>());
    if (!cursor || std::isnan(opacity))
        file.MarkFailed();
    if (file.HasFailed())
        return;

    position_ = position;
    outerRectangle_ = rectangles[0];
    clientRectangle_ = rectangles[1];
    visibleOuterRectangle_ = rectangles[2];
    visibleClientRectangle_ = rectangles[3];
    children_ = std::move(children);
    removedChildren_ = std::move(removedChildren);
    parent_ = parent;
    lastAddedChild_ = lastAdded;
    rememberedChild_ = remembered;
    name_ = name;
    cursor_ = cursor;
    modulationColor_ = modulation;
    textModulationColor_ = textModulation;
    opacity_ = std::clamp(opacity, 0.0f, 1.0f);
    visible_ = flags[0];
    enabled_ = flags[1];
    tabStop_ = flags[2];
    focused_ = flags[3];
    firstUpdatePending_ = flags[4];
    tabIndex_ = tabIndex;
    text_ = text;
    skinName_ = skinName;
    depth_ = depth;
    clipMode_ = modes[0];
    currentTab_ = modes[1];
    previousTab_ = modes[2];
    userData_ = userData;
    tabList_.clear();
    for (const Core::SmartPointer<Control>& entry : tabEntries)
        tabList_.push_back(entry.Get());
    width_ = size[0];
    height_ = size[1];
    previousMousePosition_ = previousMouse;
    mouseInside_ = mouseFlags[0];
    pressedInside_ = mouseFlags[1];
    focusViaParent_ = mouseFlags[2];
    clickPending_ = mouseFlags[3];
    doubleClickMinimum_ = clickTimes[0];
    doubleClickMaximum_ = clickTimes[1];
    timeSinceClick_ = clickTimes[2];
    enterClicks_ = enterClicks;
    mouseOver_ = mouseOver;
    mousePosition_ = mouse;
    childToRaise_ = toRaise;
    // Saved games name the font; it is only looked for in the fonts folder.
    fontName_ = Core::GetStoredFileName(fontName);
    Engine::FontCache* cache = Engine::FontCache::GetInstance();
    font_ = fontName_.empty() || !cache ? nullptr : cache->GetFont(GetFontPath(fontName_)).Get();
}

} // namespace GUI
