/*
 * Holds the GUI control tree. Children are held by smart pointers and each points back to its
 * parent through a raw pointer. Each container keeps a tab list of its tab-stop children with
 * current and previous indices. Rectangles are derived from positions through the ancestors and
 * clipped against the parent's visible ones. A focus move takes two steps: FocusNext or
 * SetFocusIndex picks the entry, then ApplyFocusChange calls FocusLost and FocusGained, and
 * FocusGained keeps the HUD's single focused control consistent. Every live control is registered
 * by creation number. Destroy only queues a control with the HUD; DestroyNow detaches the subtree
 * and hands it to the parent or the HUD.
 */
#include "gui/Control.h"

#include "engine/FontCache.h"
#include "gui/FiniteValues.h"
#include "gui/Graphics.h"
#include "gui/HUD.h"
#include "gui/ResourcePaths.h"

#include <algorithm>
#include <array>
#include <map>

namespace GUI {

namespace {

// Incremented before use, so creation numbers start at 1 and are never reused.
std::uint64_t creations = 0;

// Every control alive, by creation number.
std::map<std::uint64_t, Control*>& LiveControls()
{
    // Ordered by creation number, so an upper bound on a count yields exactly the controls made
    // after it. Each destructor removes its own entry.
    static std::map<std::uint64_t, Control*> controls;
    return controls;
}

template <typename T>
void EraseFirst(std::vector<T>& list, const Control* control)
{
    // Entries are compared by address through &*entry, which works for raw and smart pointers
    // alike.
    const auto found = std::find_if(list.begin(), list.end(), [control](const T& entry) {
        return &*entry == control;
    });
    if (found != list.end())
        list.erase(found);
}

} // namespace

// A control defaults to 64 by 64 at the origin.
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
    // Children that still point here lose their parent pointer, so none keeps a pointer to this
    // control once it is gone.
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

// Virtual operations.

void Control::SetPosition(const Math::Vector2D& position)
{
    // A position that fails IsCoordinate leaves the control unchanged.
    if (!IsCoordinate(position))
        return;
    position_ = position;
    for (const Core::SmartPointer<Control>& child : children_)
        child->UpdatePosition();
    const Math::Vector2D global = GetGlobalPosition();
    outerRectangle_ = NRectangle(global.x, global.y, width_, height_);
    UpdateClientRectangle();
    ClipRectangles();
    // Children recompute their rectangles after this control's own, because ClipRectangles reads
    // the parent's visible rectangles.
    for (const Core::SmartPointer<Control>& child : children_)
        child->UpdateRectangles();
}

void Control::SetVisible(bool visible)
{
    visible_ = visible;
    // This runs when showing as well as hiding: a focused, enabled control under an enabled parent
    // makes the parent move on to its next focusable entry.
    if (parent_ && focused_ && enabled_ && parent_->IsEnabledWithAncestors() && parent_->FocusNext())
        parent_->ApplyFocusChange();
}

void Control::SetFont(const std::string& name)
{
    // Setting the same name returns early, so FontChanged is not raised. With no font cache the
    // font becomes null.
    if (name == fontName_)
        return;
    fontName_ = name;
    Engine::FontCache* cache = Engine::FontCache::GetInstance();
    font_ = cache ? cache->GetFont(GetFontPath(name)).Get() : nullptr;
    FontChanged();
}

void Control::SetModulationColor(const Math::Color& color)
{
    StoreIfFinite(modulationColor_, color);
}

void Control::SetTextModulationColor(const Math::Color& color)
{
    StoreIfFinite(textModulationColor_, color);
}

void Control::SetOpacity(float opacity)
{
    if (!IsFinite(opacity))
        return;
    // Opacity is clamped to the range 0 to 1, so 1.4 is stored as 1. Every descendant is notified
    // because its effective opacity depends on this value.
    opacity_ = std::clamp(opacity, 0.0f, 1.0f);
    ForEachInSubtree([](Control& control) { control.OpacityChanged(); });
}

void Control::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    // A focused control that becomes disabled, or whose parent chain is disabled, passes the focus
    // to the parent's next focusable entry.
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
        // A pressed form has no container to focus within; instead the HUD's focused control is
        // told that its form was pressed.
        if (!actor->parent_) {
            HUD* hud = HUD::GetInstance();
            if (Control* focused = hud ? hud->GetFocusedControl() : nullptr)
                focused->FormPressed();
        } else if (actor->parent_->SetFocusIndex(actor->tabIndex_)) {
            actor->parent_->ApplyFocusChange();
        }
        actor->Activate();
        // Child controls are selected, while a top-level form restores its remembered selection.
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
    // The base class moves nothing itself; it only forwards the call down the tree.
    for (const Core::SmartPointer<Control>& child : children_)
        child->UpdatePosition();
}

void Control::TakeDepth()
{
    // Without a HUD the depth keeps its previous value.
    if (const HUD* hud = HUD::GetInstance())
        depth_ = hud->GetDepthCounter();
}

// One control holds the focus: each container keeps its own current
// entry, so a gain in one container takes the focus from the holder in
// another. A form's own focus marks it active and stands beside that of
// its controls.
void Control::FocusGained()
{
    // A control that is disabled or has a disabled ancestor cannot gain the focus.
    if (!IsEnabledWithAncestors())
        return;
    focused_ = true;
    HUD* hud = HUD::GetInstance();
    if (!hud)
        return;
    Control* holder = hud->GetFocusedControl();
    // The holder loses its focus only if it is inside a container and either this control is a
    // child or the holder is outside this form. A form gaining focus therefore leaves its own
    // focused button in place.
    if (holder && holder != this && holder->parent_ && (parent_ || holder->GetTopLevel() != this)) {
        holder->FocusLost();
        // A form's FocusLost leaves its own flag.
        holder->focused_ = false;
        // The focus left the holder's container: a later press or Tab there
        // starts afresh.
        Control* container = holder->parent_;
        // The container is reset only when the focus leaves it: when the container is this
        // control, or is not on this control's ancestor chain. A move between siblings does not
        // reset it.
        if (container == this || !IsAncestorOrSelf(container))
            container->ResetTabs();
    }
    hud->SetFocusedControl(this);
}

// The focus goes even from a disabled control: it would otherwise stay
// focused beside the control that took the focus.
void Control::FocusLost()
{
    focused_ = false;
    HUD* hud = HUD::GetInstance();
    // The HUD's focused control is cleared only if it points to this control.
    if (hud && hud->GetFocusedControl() == this)
        hud->SetFocusedControl(nullptr);
}

void Control::TabToNext()
{
    if (FocusNext())
        ApplyFocusChange();
}

bool Control::IsInTabList(std::int32_t tabEntry) const
{
    return tabEntry >= 0 && static_cast<std::size_t>(tabEntry) < tabList_.size();
}

bool Control::IsFocusable(std::int32_t tabEntry) const
{
    return IsInTabList(tabEntry) && tabList_[static_cast<std::size_t>(tabEntry)]->TakesInput();
}

bool Control::FocusNext()
{
    const auto count = static_cast<std::int32_t>(tabList_.size());
    bool anyFocusable = false;
    // This scan checks that some entry is focusable, which guarantees the do-while loop below
    // ends.
    for (std::int32_t entry = 0; entry < count && !anyFocusable; ++entry)
        anyFocusable = IsFocusable(entry);
    if (!anyFocusable)
        return false;
    previousTab_ = currentTab_;
    // An index the list no longer holds counts as none.
    std::int32_t tab = currentTab_ >= 0 && currentTab_ < count ? currentTab_ : -1;
    // Wraps around the list. With three entries, current 2 and only entry 0 focusable, tab becomes
    // 0. With a single focusable entry that is already current, the result is false.
    do
        tab = (tab + 1) % count;
    while (!IsFocusable(tab));
    currentTab_ = tab;
    return currentTab_ != previousTab_;
}

bool Control::SetFocusIndex(std::int32_t index)
{
    // Choosing the current entry or an unfocusable one changes nothing and returns false.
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
    // The previous entry loses focus only if it differs from the current one and is still in the
    // list.
    if (currentTab_ != previousTab_ && IsInTabList(previousTab_))
        tabList_[static_cast<std::size_t>(previousTab_)]->FocusLost();
    tabList_[static_cast<std::size_t>(currentTab_)]->FocusGained();
}

bool Control::FocusStandsHere() const
{
    const HUD* hud = HUD::GetInstance();
    if (!hud)
        return true;
    const Control* top = this;
    while (top->parent_)
        top = top->parent_;
    const Control* holder = hud->GetFocusedControl();
    // True when there is no HUD. Otherwise, this control's top level must be the active form, and
    // the HUD's focused control must be absent, this control, or one of its ancestors.
    return top == hud->GetActiveForm() && (!holder || IsAncestorOrSelf(holder));
}

void Control::TakeFocusBack()
{
    // The current entry regains the focus if it still can; otherwise the first focusable entry
    // takes it.
    if (IsFocusable(currentTab_))
        tabList_[static_cast<std::size_t>(currentTab_)]->FocusGained();
    else
        FocusFirst();
}

void Control::FocusFirst()
{
    for (std::int32_t entry = 0; static_cast<std::size_t>(entry) < tabList_.size(); ++entry) {
        if (IsFocusable(entry)) {
            // Current and previous are set to the same entry, so a later ApplyFocusChange calls no
            // FocusLost.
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

void Control::DropTabEntry(const Control* entry)
{
    const auto found = std::find(tabList_.begin(), tabList_.end(), entry);
    if (found == tabList_.end())
        return;
    const auto index = static_cast<std::int32_t>(found - tabList_.begin());
    tabList_.erase(found);
    // The entries behind it move up one, so the focus stays on its control;
    // from a departed entry the next Tab starts at the first.
    for (std::int32_t* tab : {&currentTab_, &previousTab_}) {
        // Example: in [A, B, C, D] with current 3 and previous 1, dropping B makes current 2 and
        // previous -1.
        if (*tab > index)
            --*tab;
        else if (*tab == index)
            *tab = -1;
    }
}

void Control::Forget(Control* child)
{
    // Every reference this control holds to the child goes: child list, tab list and the three
    // single pointers.
    EraseFirst(children_, child);
    DropTabEntry(child);
    if (lastAddedChild_ == child)
        lastAddedChild_ = nullptr;
    if (rememberedChild_ == child)
        rememberedChild_ = nullptr;
    if (childToRaise_.Get() == child)
        childToRaise_ = nullptr;
}

void Control::AddControl(Control* child)
{
    // A null child is ignored, as is one that would form a cycle, meaning this control or one of
    // its ancestors.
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
    // Only tab stops join the tab list; SortTabOrder then gives them indices 0 to n-1.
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
        parent_->DropTabEntry(this);
    parent_->SortTabOrder();
}

void Control::SortTabOrder()
{
    // The current and previous entries follow their controls to their new
    // places.
    std::array<const Control*, 2> held{};
    std::array<std::int32_t*, 2> tabs = {&currentTab_, &previousTab_};
    for (std::size_t i = 0; i < tabs.size(); ++i)
        held[i] = IsInTabList(*tabs[i]) ? tabList_[static_cast<std::size_t>(*tabs[i])] : nullptr;
    // A stable sort keeps insertion order among equal indices. For example, A, B and C with
    // indices 5, 2, 2 become B, C, A, renumbered 0, 1, 2. Current and previous then follow their
    // controls.
    std::stable_sort(tabList_.begin(), tabList_.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex_ < b->tabIndex_; });
    for (std::size_t i = 0; i < tabList_.size(); ++i)
        tabList_[i]->tabIndex_ = static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (held[i])
            *tabs[i] = held[i]->tabIndex_;
    }
}

Control* Control::FindChild(const std::string& name) const
{
    for (const Core::SmartPointer<Control>& child : children_) {
        // Searches direct children only and returns the first match by name.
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
    // Example: a parent at global (100, 50) with client origin (4, 20) and position (10, 10) gives
    // (114, 80).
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
    // Sizes that fail AreCoordinates are ignored.
    if (!AreCoordinates(width, height))
        return;
    width_ = width;
    height_ = height;
    Resized();
}

void Control::SetSkinName(const std::string& name)
{
    // The same name causes no skin reload.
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
    // Without a parent or with kClipNone, the visible rectangles equal the control's own.
    if (clipMode_ == kClipNone || !parent_)
        return;
    NRectangle clip;
    if (clipMode_ == kClipClient)
        clip = parent_->visibleClientRectangle_;
    else if (clipMode_ == kClipOuter)
        clip = parent_->visibleOuterRectangle_;
    // Both rectangles are cut to the parent's clip; where there is no overlap the rectangle
    // becomes empty.
    for (NRectangle* visible : {&visibleOuterRectangle_, &visibleClientRectangle_}) {
        NRectangle overlap;
        *visible = NRectangle::Intersect(overlap, *visible, clip) ? overlap : NRectangle();
    }
}

NRectangle Control::GetParentClipRectangle() const
{
    // A top-level control clips to the screen. Under a parent, kClipClient uses the parent's
    // visible client rectangle, and any other mode, kClipNone included, uses the outer one.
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
        // The index loop and the copied pointer keep each child alive, and rereading the size
        // follows any change the action makes to children_.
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
    // Opacities multiply down the chain: a parent at 0.5 and a child at 0.8 give 0.4.
    return parentOpacity < 1.0f ? opacity_ * parentOpacity : opacity_;
}

bool Control::IsMouseOverTest(const Math::Vector2D& mouse) const
{
    if (!IsVisibleWithAncestors())
        return false;
    const Math::Vector2D global = GetGlobalPosition();
    NRectangle area(global.x, global.y, width_, height_);
    // Under kClipNone the hit test uses the full area.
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
    // Input passes when there is no modal form, when the modal form takes no input, or when this
    // control is the modal form or its direct child.
    return !modal || !modal->TakesInput() || modal == this || modal == parent_;
}

std::vector<Control*> Control::GetSingleReferences() const
{
    // Any of these four pointers may be null.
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
    // Only controls still alive are returned, because destructors remove their entries from the
    // map.
    for (auto entry = live.upper_bound(count); entry != live.end(); ++entry)
        made.emplace_back(entry->second);
    return made;
}

void Control::DropLinks()
{
    // Links are cleared without notifying the children or the HUD.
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
    // Only the first request is queued; without a HUD the request is ignored.
    if (destroyRequested_ || !hud)
        return;
    destroyRequested_ = true;
    hud->QueueDestroy(this);
}

void Control::Detach()
{
    destroyed_ = true;
    // Children are detached before their parent pointers are cleared.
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
    // A control that is already detached is not destroyed twice.
    if (destroyed_)
        return;
    // The parent's removal list may hold the last reference.
    const Core::SmartPointer<Control> held(this);
    Detach();
    HUD* hud = HUD::GetInstance();
    if (parent_) {
        // Detach leaves the control's own parent pointer set, so the parent can keep it in
        // removedChildren_. A top-level control is instead closed as a form.
        parent_->removedChildren_.emplace_back(this);
        if (hud)
            hud->ForgetControl(this);
    } else if (hud) {
        hud->CloseForm(this);
    }
    if (hud)
        hud->ForgetControl(this);
}

} // namespace GUI
