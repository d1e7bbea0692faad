/*
 * Keeps the top-level forms, a registry of raw control pointers, seven remembered control
 * pointers, and two held queues: forms closing and controls awaiting destruction. Update drives
 * one frame in a fixed order: drop closed forms, restore a modal form, move the front form to the
 * top, update the forms from a copy of the list, then hit-test, track the pressed control and run
 * the queued destructions. CloseForm and UnregisterControl clear every remembered pointer through
 * ControlPointers, so none outlives its control in them. Save writes everything in one order; Load
 * reads it back into locals, checks it as a forest, and installs it only if every check passes,
 * clearing the HUD otherwise.
 */
#include "gui/HUD.h"

#include "core/File.h"
#include "core/ReferenceList.h"
#include "gui/FiniteValues.h"
#include "platform/Mouse.h"
#include "renderer/RenderQueue.h"

#include <algorithm>
#include <array>
#include <set>

namespace GUI {

namespace {

// The published HUD; the destructor clears it only while it still names that HUD, so a newer one
// stays published.
HUD* instance = nullptr;

constexpr int kMouseButtons = 3;

// With no mouse this reports no button held, so Update releases the pressed control.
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

// Compares addresses through &*entry, so it works on lists of smart pointers and of raw pointers
// alike.
template <typename List>
bool Lists(const List& list, const Control* control)
{
    return std::any_of(list.begin(), list.end(), [control](const auto& entry) { return &*entry == control; });
}

// A loaded tree, checked before the HUD takes it: every control reachable
// from the forms once, each listed by its parent, and every other reference
// naming a control of the forest where it stands.
class Forest
{
public:
    // The && stops all further walking after the first failure; references are checked only once
    // members_ holds the whole forest.
    explicit Forest(const std::vector<Core::SmartPointer<Form>>& forms)
    {
        for (const Core::SmartPointer<Form>& form : forms)
            valid_ = valid_ && Visit(*form, nullptr);
        for (const Control* control : members_)
            valid_ = valid_ && ReferencesStayInPlace(*control);
    }

    bool IsValid() const { return valid_; }
    // None, or a control of the forest.
    bool Names(const Control* control) const { return !control || members_.contains(control); }

private:
    // A control met a second time (a shared child or a cycle) fails the insert, so a cycle ends
    // the walk instead of recursing forever. Example: a form listing child B whose GetParent is
    // null fails here.
    bool Visit(const Control& control, const Control* parent)
    {
        if (!members_.insert(&control).second || control.GetParent() != parent)
            return false;
        for (const Core::SmartPointer<Control>& child : control.GetChildren()) {
            if (!Visit(*child, &control))
                return false;
        }
        return true;
    }

    static bool ReferencesStayInPlace(const Control& control)
    {
        const auto& children = control.GetChildren();
        const auto isChild = [&children](const Control* other) { return Lists(children, other); };
        // Null single references pass; removed children are held by smart pointers, hence the Get.
        const std::vector<Control*> singles = control.GetSingleReferences();
        // The parent was checked by the walk; the others name children.
        return std::all_of(control.GetRemovedChildren().begin(), control.GetRemovedChildren().end(),
                           [&isChild](const auto& removed) { return isChild(removed.Get()); }) &&
               std::all_of(control.GetTabList().begin(), control.GetTabList().end(), isChild) &&
               std::all_of(singles.begin() + 1, singles.end(),
                           [&isChild](const Control* other) { return !other || isChild(other); });
    }

    // Every control reached from the forms; a set, so a second visit is detected and Names is a
    // lookup.
    std::set<const Control*> members_;
    bool valid_ = true;
};

} // namespace

HUD::HUD()
    : graphics_(std::make_unique<Graphics>())
    , cursorManager_(new CursorManager())
{
    instance = this;
    Graphics::Publish(graphics_.get());
    CursorManager::Publish(cursorManager_.Get());
    ShowSystemCursor(false);
    defaultCursor_ = Cursor::MakeArrow();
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

// The flag is kept even without a mouse, because Update decides from the flag whether to call this
// again.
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
    // The flag must equal "outside"; no mouse counts as outside. Example: the mouse enters the
    // window, so inside is true while the flag is still true, and the pointer is hidden.
    if (systemCursorShown_ != !inside)
        ShowSystemCursor(!inside);

    // Forms leave by identity; closingForms_ held them until here, so the clear below may release
    // them.
    for (const Core::SmartPointer<Control>& closing : closingForms_)
        std::erase_if(forms_, [&closing](const auto& form) { return form.Get() == closing.Get(); });
    closingForms_.clear();

    // Each control's NextDepth this frame counts up again from 1.
    depthCounter_ = 0.0f;

    // A top-level modal form that takes input again (shown or enabled, or
    // after another form was added) is the front and active form once more,
    // as making it modal made it.
    if (modalForm_ && !modalForm_->GetParent() && modalForm_->TakesInput() && activeForm_ != modalForm_)
        SetModalForm(modalForm_);

    // Taken once: a listed form moves to the end, the top of the list (index 0 is the bottom). A
    // front form not in forms_ is just dropped.
    if (Control* front = frontForm_) {
        frontForm_ = nullptr;
        const auto found =
            std::find_if(forms_.begin(), forms_.end(), [front](const auto& form) { return form.Get() == front; });
        if (found != forms_.end()) {
            const Core::SmartPointer<Form> moved = *found;
            forms_.erase(found);
            forms_.push_back(moved);
        }
    }

    // Forms added by a handler update from the next frame.
    const std::vector<Core::SmartPointer<Form>> forms = forms_;
    // Three passes: every depth is reset before any form updates, and rectangles follow only after
    // all updates ran.
    for (const Core::SmartPointer<Form>& form : forms)
        form->ResetDepth();
    for (const Core::SmartPointer<Form>& form : forms) {
        form->Update(dt);
        form->PerFrame(dt);
    }
    for (const Core::SmartPointer<Form>& form : forms)
        form->UpdateRectangles();

    cursorManager_->Update(dt);
    hoveredControl_ = HitTest();
    // With nothing hovered the HUD picks the cursor itself: the default one, or none while the
    // cursor is hidden.
    if (!hoveredControl_)
        cursorManager_->SetCursor(cursorVisible_ ? defaultCursor_.Get() : nullptr);
    // Latched on the first frame a button is held and kept while any stays held. Example: press on
    // X and drag over Y; the pressed control stays X until all buttons are released.
    if (!AnyMouseButtonHeld())
        pressedControl_ = nullptr;
    else if (!pressedControl_)
        pressedControl_ = hoveredControl_;

    // Moved out first, so destructions that queue more go to the next frame's queue; clear leaves
    // the moved-from vector surely empty.
    const std::vector<Core::SmartPointer<Control>> doomed = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (const Core::SmartPointer<Control>& control : doomed)
        control->DestroyNow();
}

void HUD::Draw()
{
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance())
        queue->DrawScreenObjects();
}

// Registered as well, so HitTest and GetTopmostTopLevelControl can find the form.
void HUD::AddForm(Form* form)
{
    if (!form || form->GetParent() || Lists(forms_, form))
        return;
    forms_.emplace_back(form);
    RegisterControl(form);
    form->Added();
    form->Activate();
}

// The form stays held in forms_ until the next update, but cannot be hovered, pressed or active
// meanwhile.
void HUD::CloseForm(Control* form)
{
    closingForms_.emplace_back(form);
    std::erase(controls_, form);
    ForgetControl(form);
}

void HUD::QueueDestroy(Control* control)
{
    if (control)
        destroyQueue_.emplace_back(control);
}

// Linear search; a duplicate is ignored.
void HUD::RegisterControl(Control* control)
{
    if (control && !Lists(controls_, control))
        controls_.push_back(control);
}

void HUD::UnregisterControl(Control* control)
{
    std::erase(controls_, control);
    ForgetControl(control);
}

void HUD::ForgetControl(Control* control)
{
    for (Control** pointer : ControlPointers()) {
        if (*pointer == control)
            *pointer = nullptr;
    }
}

Form* HUD::FindFormByName(const std::string& name) const
{
    for (const Core::SmartPointer<Form>& form : forms_) {
        if (form->GetName() == name)
            return form.Get();
    }
    return nullptr;
}

// A null form clears both modal and active form; the form that already is active gets no focus
// events.
void HUD::SetModalForm(Control* form)
{
    frontForm_ = form;
    modalForm_ = form;
    if (!form || form == activeForm_) {
        activeForm_ = form;
        return;
    }
    // Activated as a press activates, and its focus comes back with it.
    if (activeForm_)
        activeForm_->FocusLost();
    activeForm_ = form;
    form->FocusGained();
    form->TakeFocusBack();
}

void HUD::FlashModalForm()
{
    // Only a Form can flash; a modal control of another type does nothing.
    auto* modal = dynamic_cast<Form*>(modalForm_);
    if (modal && modal == activeForm_ && !modal->IsFlashing())
        modal->StartFlash();
}

Control* HUD::HitTest() const
{
    const Math::Vector2D mouse = Graphics::GetMousePosition();
    Control* hit = nullptr;
    // A higher depth wins. Example: controls of depth 3 and 5 under the mouse give the one of
    // depth 5.
    for (Control* control : controls_) {
        // Equal depths: the later in the registry.
        if (control->IsEnabledWithAncestors() && control->IsMouseOverTest(mouse) &&
            (!hit || control->GetDepth() >= hit->GetDepth()))
            hit = control;
    }
    return hit;
}

Control* HUD::GetTopmostTopLevelControl() const
{
    Control* topmost = nullptr;
    for (Control* control : controls_) {
        // Strictly greater, so among equal depths the earliest in the registry wins, unlike
        // HitTest.
        if (!control->GetParent() && control->TakesInput() &&
            (!topmost || control->GetDepth() > topmost->GetDepth()))
            topmost = control;
    }
    return topmost;
}

// Save writes and Load assigns these by index, so the order is part of the stream format.
std::array<Control**, HUD::kControlPointers> HUD::ControlPointers()
{
    return {&activeForm_, &selectedControl_, &focusedControl_, &pressedControl_,
            &hoveredControl_, &frontForm_, &modalForm_};
}

void HUD::Clear()
{
    controls_.clear();
    for (Control** pointer : ControlPointers())
        *pointer = nullptr;
    // Releasing may destroy controls, which leave the (empty) registry.
    std::vector<Core::SmartPointer<Control>> closing = std::move(closingForms_);
    std::vector<Core::SmartPointer<Form>> forms = std::move(forms_);
    std::vector<Core::SmartPointer<Control>> doomed = std::move(destroyQueue_);
    closingForms_.clear();
    forms_.clear();
    destroyQueue_.clear();
    closing.clear();
    forms.clear();
    doomed.clear();
    // Hidden whatever the mouse; the next Update shows it again if the mouse is outside.
    ShowSystemCursor(false);
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::GetInstance())
        queue->ClearScreenObjects();
    // Reset here too because a failed Load ends through Clear.
    loading_ = false;
}

void HUD::Save(Core::File& file)
{
    Core::WriteReferenceList(file, forms_);
    Core::WriteReferenceList(file, closingForms_);
    // The registry holds raw pointers, so it goes out as a count and one object each rather than
    // as a reference list.
    file.WriteUInt32(static_cast<std::uint32_t>(controls_.size()));
    for (Control* control : controls_)
        file.WriteObject(control);
    Core::WriteReferenceList(file, destroyQueue_);
    file.WriteObject(defaultCursor_.Get());
    for (Control** pointer : ControlPointers())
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
    // Controls created from here on are the ones this read makes, found again on failure.
    const std::uint64_t creationsBefore = Control::GetCreationCount();
    std::vector<Core::SmartPointer<Form>> forms;
    std::vector<Core::SmartPointer<Control>> closingForms;
    std::vector<Core::SmartPointer<Control>> registry;
    std::vector<Core::SmartPointer<Control>> destroyQueue;
    Core::ReadReferenceList(file, forms, Core::NullReferences::kRefused);
    Core::ReadReferenceList(file, closingForms, Core::NullReferences::kRefused);
    Core::ReadReferenceList(file, registry, Core::NullReferences::kRefused);
    Core::ReadReferenceList(file, destroyQueue, Core::NullReferences::kRefused);
    const Core::SmartPointer<Cursor> defaultCursor(file.ReadObjectAs<Cursor>());
    std::array<Core::SmartPointer<Control>, kControlPointers> pointers;
    for (Core::SmartPointer<Control>& pointer : pointers)
        pointer = file.ReadObjectAs<Control>();
    // Read into locals, seeded with the current values; the HUD changes only after every check
    // passes.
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
    // Not the mouse position: that only moves the mouse, into the window.
    if (!IsFinite(depthCounter))
        file.MarkFailed();

    if (!file.HasFailed()) {
        // Besides the forest: closing forms must be loaded forms, and registry entries, queued
        // destructions and remembered pointers must name forest controls (null pointers pass).
        const Forest forest(forms);
        const auto inForest = [&forest](const auto& control) { return forest.Names(&*control); };
        const bool valid = forest.IsValid() &&
                           std::all_of(closingForms.begin(), closingForms.end(),
                                       [&forms](const auto& form) { return Lists(forms, form.Get()); }) &&
                           std::all_of(registry.begin(), registry.end(), inForest) &&
                           std::all_of(destroyQueue.begin(), destroyQueue.end(), inForest) &&
                           std::all_of(pointers.begin(), pointers.end(),
                                       [&forest](const auto& pointer) { return forest.Names(pointer.Get()); });
        if (!valid)
            file.MarkFailed();
    }
    if (file.HasFailed()) {
        // A refused tree may hold itself in a cycle; nothing read stays.
        for (const Core::SmartPointer<Control>& control : Control::GetControlsCreatedSince(creationsBefore))
            control->DropLinks();
        Clear();
        graphics_->Reset();
        cursorManager_->SetCursor(nullptr);
        return;
    }
    // Success: install the locals. The registry goes through RegisterControl, so duplicate entries
    // collapse to one.
    forms_ = std::move(forms);
    closingForms_ = std::move(closingForms);
    controls_.clear();
    for (const Core::SmartPointer<Control>& control : registry)
        RegisterControl(control.Get());
    destroyQueue_ = std::move(destroyQueue);
    defaultCursor_ = defaultCursor;
    // Assigned by index in the order of ControlPointers, matching Save.
    const std::array<Control**, kControlPointers> own = ControlPointers();
    for (std::size_t i = 0; i < own.size(); ++i)
        *own[i] = pointers[i].Get();
    cursorVisible_ = cursorVisible;
    if (systemCursorShown != systemCursorShown_)
        ShowSystemCursor(systemCursorShown);
    depthCounter_ = depthCounter;
    // A mouse saved outside the window, where the system pointer shows, is
    // not pulled into it: the pointer goes on showing after the update.
    if (!systemCursorShown)
        Graphics::SetMousePosition(mousePosition);
    loading_ = false;
}

} // namespace GUI
