#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "engine/BitmapFont.h"
#include "gui/Cursor.h"
#include "gui/MemberFunction.h"
#include "gui/NRectangle.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "renderer/StringRenderContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Core::Script {
struct BindingTable;
}

namespace GUI {

class Control;

// What a mouse event reports: the button (0 left, 1 middle, 2 right, 3
// none) and the mouse in window pixels, y upwards.
struct MouseEvent
{
    std::int32_t button = 3;
    // No meaning in the toolkit; always 0.
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    float x = 0.0f;
    float y = 0.0f;
};

using ControlEvent = EventList<Control*>;
using ControlMouseEvent = EventList<Control*, MouseEvent*>;

// The base of every widget: a node of the widget tree with a position
// relative to its parent's client origin, a size and its rectangles in
// window pixels, appearance settings, visible, enabled and focus states, a
// tab order of its children, and thirteen event lists. Its per-frame
// Update turns the mouse and the keyboard into events and updates the
// children. A plain control draws nothing. Main thread only.
class Control : public Core::Object
{
    KEL_CREATABLE_CLASS(Control, "GUI::Control")

public:
    // clipMode: not clipped, clipped by the parent's visible outer
    // rectangle, or by its visible client rectangle.
    static constexpr std::int32_t kClipNone = 0;
    static constexpr std::int32_t kClipOuter = 1;
    static constexpr std::int32_t kClipClient = 2;

    // What the class registry makes: (0, 0), 64 by 64.
    Control();
    Control(const Math::Vector2D& position, float width, float height);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    // Leaves a live HUD's registry and pointers.
    ~Control() override;

    // As "Control".
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
    // Controls are never cloned.
    Core::Object* Clone() const override { return nullptr; }
    // The 23 items of the stored control; handlers are not stored.
    void Write(Core::File& file) override;
    // All or nothing; the references are checked by the HUD's Load. A
    // number that is not finite fails the file.
    void Read(Core::File& file) override;

    // Colours and opacities that are not finite, and positions and sizes
    // that are not coordinates (IsCoordinate), are refused: the control
    // keeps what it had.
    virtual void SetPosition(const Math::Vector2D& position);
    virtual void SetText(const std::string& text) { text_ = text; }
    virtual const std::string& GetText() const { return text_; }
    virtual void SetVisible(bool visible);
    // The font cache's font of that name, from the fonts folder.
    virtual void SetFont(const std::string& name);
    virtual void SetModulationColor(const Math::Color& color);
    // Clamped to 0 .. 1.
    virtual void SetOpacity(float opacity);
    virtual void SetEnabled(bool enabled);
    virtual void Click();
    virtual void DoubleClick();
    virtual void CustomEvent();
    virtual void MouseClick();
    virtual void MouseDoubleClick();
    virtual void MouseEnter();
    virtual void MouseHover();
    virtual void MouseLeave();
    virtual void MouseMove(MouseEvent* event);
    virtual void MouseUp(MouseEvent* event);
    // Focus, activation and selection, then the list.
    virtual void MouseDown(MouseEvent* event);
    virtual void CustomMouseEvent(MouseEvent* event);
    virtual void Resized();
    virtual void ReloadSkin() {}
    virtual void FontChanged() {}
    virtual void FormPressed() {}
    virtual void OnUpdate(float) {}
    virtual void Draw(float) {}
    virtual bool IsMouseOver() const { return mouseOver_; }
    // Offset of the client area from the control's position.
    virtual Math::Vector2D GetClientOrigin() const { return {}; }
    // Re-places what the control draws and passes the call to the children.
    virtual void UpdatePosition();
    virtual void TakeDepth();
    virtual void EnabledChanged() {}
    virtual void OpacityChanged() {}
    virtual void FocusGained();
    virtual void FocusLost();
    virtual void TabToNext();
    // The next focusable tab entry, cyclically: whether the focus moved.
    virtual bool FocusNext();
    virtual bool SetFocusIndex(std::int32_t index);
    virtual void ApplyFocusChange();
    virtual void FocusFirst();
    // The focus back to the current entry, or else to the first focusable
    // one, for a form made active again without a press.
    void TakeFocusBack();
    virtual void PerFrame(float) {}
    virtual void UpdateClientRectangle() { clientRectangle_ = outerRectangle_; }

    // Adds child last. Nothing for none, the control itself or an
    // ancestor; a child of another control moves here.
    void AddControl(Control* child);
    void SetTabStop(bool tabStop);
    // Stable by tabIndex, then renumbered 0, 1, ...
    void SortTabOrder();
    // index below GetChildCount.
    Control* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)).Get(); }
    Control* FindChild(const std::string& name) const;
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    Math::Vector2D GetGlobalPosition() const;
    void SetPositionXY(float x, float y) { SetPosition({x, y}); }
    // Then Resized.
    void SetControlSize(float width, float height);
    void SetSkinName(const std::string& name);
    void SetName(const std::string& name) { name_ = name; }
    void SetClipMode(std::int32_t mode) { clipMode_ = mode; }
    void SetEnterClicks(bool on) { enterClicks_ = on; }
    void SetTextModulationColor(const Math::Color& color);
    void SetTabIndex(std::int32_t index) { tabIndex_ = index; }
    // Held with a reference; null lets it go.
    void SetUserData(Core::Object* object) { userData_ = object; }
    void UpdateRectangles();
    void ClipRectangles();
    // What derived controls clip their drawing to.
    NRectangle GetParentClipRectangle() const;
    void ResetDepth();
    // Queued at the HUD; destroyed at the end of its update, once.
    void Destroy();
    // Takes the control and its subtree out of the GUI now.
    void DestroyNow();
    // Brings the control's top-level ancestor to the front as the active
    // form.
    void Activate();
    void Update(float dt);

    // Visible (enabled) here and in every ancestor.
    bool IsVisibleWithAncestors() const;
    bool IsEnabledWithAncestors() const;
    // Enabled and visible with its ancestors: only such a control takes
    // input (mouse, Tab, Enter, focus) or blocks others as the modal form.
    bool TakesInput() const { return IsEnabledWithAncestors() && IsVisibleWithAncestors(); }
    // Own opacity, times the parent's effective one when that is below 1.
    float GetEffectiveOpacity() const;
    // Visible with its ancestors and the mouse inside its rectangle, as
    // clipped by its parent.
    bool IsMouseOverTest(const Math::Vector2D& mouse) const;
    // No modal form taking input, or this control or its parent is the
    // modal one.
    bool PassesModalTest() const;

    Control* GetParent() const { return parent_; }
    Control* GetTopLevel();
    const std::string& GetName() const { return name_; }
    const Math::Vector2D& GetPosition() const { return position_; }
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    const NRectangle& GetOuterRectangle() const { return outerRectangle_; }
    const NRectangle& GetClientRectangle() const { return clientRectangle_; }
    const NRectangle& GetVisibleOuterRectangle() const { return visibleOuterRectangle_; }
    const NRectangle& GetVisibleClientRectangle() const { return visibleClientRectangle_; }
    Cursor* GetCursor() const { return cursor_.Get(); }
    const Math::Color& GetModulationColor() const { return modulationColor_; }
    const Math::Color& GetTextModulationColor() const { return textModulationColor_; }
    float GetOpacity() const { return opacity_; }
    bool GetVisible() const { return visible_; }
    bool GetEnabled() const { return enabled_; }
    bool GetTabStop() const { return tabStop_; }
    bool IsFocused() const { return focused_; }
    std::int32_t GetTabIndex() const { return tabIndex_; }
    const std::string& GetFontName() const { return fontName_; }
    Engine::BitmapFont* GetFont() const { return font_.Get(); }
    Engine::StringRenderContext* GetTextItem() const { return textItem_.Get(); }
    const std::string& GetSkinName() const { return skinName_; }
    float GetDepth() const { return depth_; }
    std::int32_t GetClipMode() const { return clipMode_; }
    std::int32_t GetCurrentTab() const { return currentTab_; }
    std::int32_t GetPreviousTab() const { return previousTab_; }
    Core::Object* GetUserData() const { return userData_.Get(); }
    const std::vector<Control*>& GetTabList() const { return tabList_; }
    bool GetEnterClicks() const { return enterClicks_; }
    bool IsFocusViaParent() const { return focusViaParent_; }
    void SetFocusViaParent(bool on) { focusViaParent_ = on; }
    Control* GetRememberedChild() const { return rememberedChild_; }
    Control* GetLastAddedChild() const { return lastAddedChild_; }

    // The control's references to other controls, for the HUD's checks of
    // a loaded tree: the children, the removed children, the tab list, and
    // the single references (parent, last-added, remembered, to raise).
    const std::vector<Core::SmartPointer<Control>>& GetChildren() const { return children_; }
    const std::vector<Core::SmartPointer<Control>>& GetRemovedChildren() const { return removedChildren_; }
    virtual std::vector<Control*> GetSingleReferences() const;

    // For a tree read from a stream and then refused: the controls made
    // since a creation count, and dropping every reference a control holds,
    // so that a stored cycle is freed with the rest.
    static std::uint64_t GetCreationCount();
    static std::vector<Core::SmartPointer<Control>> GetControlsCreatedSince(std::uint64_t count);
    void DropLinks();

    ControlEvent OnClick;
    ControlEvent OnDoubleClick;
    ControlEvent OnCustomEvent;
    ControlEvent OnMouseClick;
    ControlEvent OnMouseDoubleClick;
    ControlEvent OnMouseEnter;
    ControlEvent OnMouseHover;
    ControlEvent OnMouseLeave;
    ControlMouseEvent OnMouseMove;
    ControlMouseEvent OnMouseUp;
    ControlMouseEvent OnMouseDown;
    ControlMouseEvent OnCustomMouseEvent;
    ControlEvent OnResized;

protected:
    // The mouse state of this update, for derived controls.
    const Math::Vector2D& GetMousePosition() const { return mousePosition_; }
    void SetClientRectangle(const NRectangle& rectangle) { clientRectangle_ = rectangle; }
    // No tab entry has the focus.
    void ResetTabs()
    {
        currentTab_ = -1;
        previousTab_ = -1;
    }
    // The size without Resized.
    void StoreSize(float width, float height)
    {
        width_ = width;
        height_ = height;
    }
    // True while the HUD reads a saved state: a derived control made then
    // gets only its control part, which Read fills.
    static bool IsHudLoading();

private:
    bool IsAncestorOrSelf(const Control* control) const;
    bool IsInTabList(std::int32_t tabEntry) const;
    bool IsFocusable(std::int32_t tabEntry) const;
    // Out of the tab list, the current and previous entries kept on their
    // controls.
    void DropTabEntry(const Control* entry);
    // In the active form, with the focus held by none, this control or one
    // of its ancestors: a first update may hand the focus on from here.
    bool FocusStandsHere() const;
    // Takes child out of children_, the tab list and the remembered
    // pointers.
    void Forget(Control* child);
    void Select();
    void RestoreSelection();
    void HoverStep();
    void MoveStep();
    void MouseDownHandling();
    void MouseUpHandling();
    MouseEvent MakeEvent(std::int32_t button) const;
    // Depth first, children before their parent: out of the registry.
    void Detach();
    // Every descendant, parents before children.
    template <typename Action>
    void ForEachInSubtree(Action action);

    Math::Vector2D position_;
    NRectangle outerRectangle_;
    NRectangle clientRectangle_;
    NRectangle visibleOuterRectangle_;
    NRectangle visibleClientRectangle_;
    std::vector<Core::SmartPointer<Control>> children_;
    std::vector<Core::SmartPointer<Control>> removedChildren_;
    Control* parent_ = nullptr;
    Control* lastAddedChild_ = nullptr;
    Control* rememberedChild_ = nullptr;
    std::string name_;
    Core::SmartPointer<Cursor> cursor_;
    Math::Color modulationColor_{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color textModulationColor_{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity_ = 1.0f;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = true;
    bool focused_ = false;
    bool firstUpdatePending_ = true;
    std::int32_t tabIndex_ = 0;
    std::string text_;
    std::string fontName_;
    Core::SmartPointer<Engine::BitmapFont> font_;
    Core::SmartPointer<Engine::StringRenderContext> textItem_;
    std::string skinName_;
    float depth_ = 0.0f;
    std::int32_t clipMode_ = kClipClient;
    std::int32_t currentTab_ = -1;
    std::int32_t previousTab_ = -1;
    Core::SmartPointer<Core::Object> userData_;
    std::vector<Control*> tabList_;
    float width_;
    float height_;
    Math::Vector2D previousMousePosition_;
    bool mouseInside_ = false;
    bool pressedInside_ = false;
    bool focusViaParent_ = false;
    bool clickPending_ = false;
    float doubleClickMinimum_ = 0.1f;
    float doubleClickMaximum_ = 0.5f;
    float timeSinceClick_ = 0.0f;
    bool enterClicks_ = true;
    bool mouseOver_ = false;
    Math::Vector2D mousePosition_;
    Core::SmartPointer<Control> childToRaise_;
    // Not stored: set once the destruction was asked for, and once done.
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    // Not stored: the control's place in the creation order.
    std::uint64_t creationNumber_;
};

} // namespace GUI
