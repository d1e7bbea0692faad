// The stored form of a control.
#include "gui/Control.h"

#include "core/File.h"
#include "core/ReferenceList.h"
#include "core/String.h"
#include "engine/FontCache.h"
#include "gui/FiniteValues.h"
#include "gui/ResourcePaths.h"
#include "math/FloatStream.h"

#include <algorithm>
#include <array>

namespace GUI {

// Stored state.

void Control::Write(Core::File& file)
{
    // Write and Read must keep the same order of items; a new field needs a matching step in both.
    // The position comes first, then the four rectangles: outer, client, visible outer, visible
    // client.
    Math::WriteVector2D(file, position_);
    for (const NRectangle* rectangle :
         {&outerRectangle_, &clientRectangle_, &visibleOuterRectangle_, &visibleClientRectangle_})
        rectangle->Write(file);
    Core::WriteReferenceList(file, children_);
    Core::WriteReferenceList(file, removedChildren_);
    // The parent is written as an ordinary object, and Read takes it back as a back-reference to
    // the control being read.
    file.WriteObject(parent_);
    file.WriteObject(lastAddedChild_);
    file.WriteObject(rememberedChild_);
    Core::WriteString(file, name_);
    file.WriteObject(cursor_.Get());
    Math::WriteColor(file, modulationColor_);
    Math::WriteColor(file, textModulationColor_);
    file.WriteFloat(opacity_);
    // The five flags are written in this order, and Read's flags array relies on it: visible,
    // enabled, tab stop, focused, first update pending.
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
    // The tab list is written as a count followed by each entry.
    file.WriteUInt32(static_cast<std::uint32_t>(tabList_.size()));
    for (Control* entry : tabList_)
        file.WriteObject(entry);
    // Width and height are written together, and Read takes them back as its two-element size
    // array.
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

void Control::Read(Core::File& file)
{
    // Every item is read into a local first, so a failed read leaves the control as it was. The
    // name, text, font name and skin name start from their current values.
    Math::Vector2D position;
    std::array<NRectangle, 4> rectangles;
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
    std::vector<Core::SmartPointer<Control>> children;
    std::vector<Core::SmartPointer<Control>> removedChildren;
    // A null entry in either child list is refused.
    Core::ReadReferenceList(file, children, Core::NullReferences::kRefused);
    Core::ReadReferenceList(file, removedChildren, Core::NullReferences::kRefused);
    // The parent is what this control is read inside of: a back-reference.
    Control* parent = file.ReadBackReferenceAs<Control>();
    Control* lastAdded = file.ReadObjectAs<Control>();
    Control* remembered = file.ReadObjectAs<Control>();
    Core::ReadString(file, name);
    // The pointer keeps the read cursor alive until it is assigned. A null cursor fails the file
    // below.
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
    // The three integers are, in this order, the clip mode, the current tab entry and the previous
    // tab entry.
    for (std::int32_t& mode : modes)
        file.ReadInt32(mode);
    const Core::SmartPointer<Core::Object> userData(file.ReadObject());
    std::vector<Core::SmartPointer<Control>> tabEntries;
    // The tab entries are read with null refused, like the child lists. Only plain pointers are
    // kept from them, at the copy below.
    Core::ReadReferenceList(file, tabEntries, Core::NullReferences::kRefused);
    Math::ReadFloats(file, size);
    Math::ReadVector2D(file, previousMouse);
    for (bool& flag : mouseFlags)
        file.ReadBool(flag);
    Math::ReadFloats(file, clickTimes);
    file.ReadBool(enterClicks);
    file.ReadBool(mouseOver);
    Math::ReadVector2D(file, mouse);
    const Core::SmartPointer<Control> toRaise(file.ReadObjectAs<Control>());
    // What the setters refuse, the stream cannot bring either.
    if (!cursor || !AreCoordinates(position, size[0], size[1]) ||
        !AreFinite(modulation, textModulation, opacity, depth, previousMouse, clickTimes, mouse))
        file.MarkFailed();
    if (file.HasFailed())
        return;

    // From here on nothing can fail, so the assignments either all happen or none do.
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
    // Opacity is clamped like SetOpacity does. For example, a stored 1.5 becomes 1 and a stored
    // -0.2 becomes 0.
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
    // The tab list keeps plain pointers; the HUD's Load checks the references of the loaded tree.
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
    // An empty font name, or no font cache, leaves the control without a font.
    font_ = fontName_.empty() || !cache ? nullptr : cache->GetFont(GetFontPath(fontName_)).Get();
}

} // namespace GUI
