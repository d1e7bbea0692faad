/*
 * Tests that a saved HUD loads back unchanged and that bad streams fail cleanly. A round trip
 * saves to a memory file, clears the HUD, loads the bytes and compares structure, hover, focus and
 * behaviour. Describe renders a whole HUD as text with every pointer given as a path, so trees
 * from before and after a load can be compared as strings. CutFinder collects the truncation
 * points a load can tell apart, so each can be fed back as a failing prefix. TreeWriter writes the
 * stored layout by hand to build malformed trees, which each load must refuse, leaving the HUD
 * empty and nothing it read alive.
 */
#include "core/MemoryFile.h"
#include "gui/RadioButton.h"
#include "gui/ResourcePaths.h"
#include "tests/gui/ControlFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace GuiTest {
namespace {

using Core::SmartPointer;
using GUI::Control;

// A second named form holding a labelled control, and a grandchild under C, give the save nested
// trees and two forms to restore.
TEST_F(ControlTest, SaveClearLoadKeepsTheTrees)
{
    const SmartPointer<GUI::Form> second = new GUI::Form();
    second->SetPosition({300, 300});
    const SmartPointer<Control> button = new Control({10, 10}, 30, 20);
    second->SetName("second");
    button->SetName("button");
    button->SetText("press");
    second->AddControl(button.Get());
    hud_->AddForm(second.Get());
    child_->SetName("child");
    const SmartPointer<Control> hidden = new Control({5, 5}, 10, 10);
    child_->AddControl(hidden.Get());
    Step(2);
    MouseTo(150, 150);
    Step(2);
    // Hover is set up before the save so the load can be checked to restore it onto the new copy
    // of C.
    ASSERT_EQ(hud_->GetHoveredControl(), child_.Get());
    Core::MemoryFile file;
    hud_->Save(file);
    const std::vector<std::uint8_t> bytes = FileBytes(file);
    // Focus is kept by name, because the controls from before the Clear are not the ones the load
    // creates.
    const Control* focusedBefore = hud_->GetFocusedControl();
    ASSERT_NE(focusedBefore, nullptr);
    const std::string focusedName = focusedBefore->GetName();

    hud_->Clear();
    Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
    hud_->Load(in);
    ASSERT_FALSE(in.HasFailed());
    ASSERT_EQ(hud_->GetFormCount(), 2);
    GUI::Form* form = hud_->GetForm(0);
    ASSERT_EQ(form->GetChildCount(), 2);
    Control* child = form->FindChild("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), form);
    // F at (100, 100) and C at (20, 20) of its client area put C's outer rectangle at (128, 128),
    // 64 by 64, as the fixture lays out.
    EXPECT_FALSE(child->GetOuterRectangle() != GUI::NRectangle(128, 128, 64, 64));
    EXPECT_EQ(child->GetChildCount(), 1);
    Control* loadedSecond = hud_->FindFormByName("second");
    ASSERT_NE(loadedSecond, nullptr);
    EXPECT_EQ(loadedSecond->FindChild("button")->GetText(), "press");
    EXPECT_EQ(hud_->GetHoveredControl(), child);
    ASSERT_NE(hud_->GetFocusedControl(), nullptr);
    EXPECT_EQ(hud_->GetFocusedControl()->GetName(), focusedName);
    // The registry count after the load catches controls that are registered twice or not at all.
    EXPECT_EQ(hud_->GetControls().size(), 7u);
    EXPECT_EQ(form->GetTabList().size(), 1u);
    EXPECT_EQ(form->GetTabList()[0], child);
    // F was never named, so looking up the empty name must find it.
    EXPECT_EQ(hud_->FindFormByName("")->GetName(), "");

    // The loaded tree works: a click on the child.
    Recorder recorder;
    recorder.ListenTo(*child);
    // Two updates, as in ClickAt, so the loaded child is hovered before the press.
    Step(2);
    SetButton(0, true);
    Step();
    SetButton(0, false);
    Step();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"MouseDown(0)", "Click", "MouseClick", "MouseUp(0)"}));
}

// Where a control stands in the HUD: the form's index, then the child
// indices down to it; "-" for none.
std::string PathOf(const GUI::HUD& hud, const Control* control)
{
    // A null control, such as an unset HUD pointer, prints as "-".
    if (!control)
        return "-";
    std::string path;
    // Walks up the parents, prepending each control's index among its siblings; C's grandchild at
    // index 0 of C, itself at index 0 of form 0, gives "0/0/0". A control its parent does not list
    // gets the sibling count as its index.
    for (; control->GetParent(); control = control->GetParent()) {
        const auto& siblings = control->GetParent()->GetChildren();
        const auto index =
            std::find_if(siblings.begin(), siblings.end(), [control](const auto& c) { return c.Get() == control; }) -
            siblings.begin();
        path = "/" + std::to_string(index) + path;
    }
    // The top of the walk is matched against the HUD's forms; a top that is not one of them prints
    // with "?".
    for (int i = 0; i < hud.GetFormCount(); ++i) {
        if (hud.GetForm(i) == control)
            return std::to_string(i) + path;
    }
    return "?" + path;
}

std::string Describe(const GUI::NRectangle& r)
{
    std::ostringstream out;
    // Left, bottom, width and height, in that order.
    out << "(" << r.left << " " << r.bottom << " " << r.width << " " << r.height << ")";
    return out.str();
}

// A control and its subtree as text: what a save must bring back.
std::string Describe(const GUI::HUD& hud, const Control& control)
{
    std::ostringstream out;
    // Each field a round trip must keep, with pointers such as the remembered child and tab
    // entries written as paths so they compare across loads.
    out << PathOf(hud, &control) << " " << control.GetClassName() << " '" << control.GetName() << "' '"
        << control.GetText() << "' at " << control.GetPosition().x << "," << control.GetPosition().y
        << Describe(control.GetOuterRectangle()) << Describe(control.GetClientRectangle())
        << Describe(control.GetVisibleOuterRectangle()) << Describe(control.GetVisibleClientRectangle())
        << " visible " << control.GetVisible() << " focused " << control.IsFocused() << " tab "
        << control.GetTabIndex() << "/" << control.GetCurrentTab() << " remembered "
        << PathOf(hud, control.GetRememberedChild()) << " tab list";
    for (const Control* entry : control.GetTabList())
        out << " " << PathOf(hud, entry);
    // Subclass state is added only for the types the cast finds: skin frame, button state, radio
    // check, and a form's modality and close button.
    if (const auto* skinned = dynamic_cast<const GUI::SkinnedControl*>(&control))
        out << " frame " << skinned->GetSkinImage()->GetFrame() << " at " << skinned->GetSkinImage()->GetPosition().x;
    if (const auto* button = dynamic_cast<const GUI::Button*>(&control))
        out << " state " << button->GetState();
    if (const auto* radio = dynamic_cast<const GUI::RadioButton*>(&control))
        out << " checked " << radio->IsChecked();
    if (const auto* form = dynamic_cast<const GUI::Form*>(&control))
        out << " modal " << form->IsModal() << " close " << PathOf(hud, form->GetCloseButton());
    out << "\n";
    // Children follow their parent, so the text lists the tree depth first.
    for (const auto& child : control.GetChildren())
        out << Describe(hud, *child);
    return out.str();
}

std::string Describe(const GUI::HUD& hud)
{
    std::string text;
    for (int i = 0; i < hud.GetFormCount(); ++i)
        text += Describe(hud, *hud.GetForm(i));
    // The six HUD-wide pointers, in a fixed order, then the registry size, so a pointer restored
    // to the wrong control changes the text.
    for (const Control* pointer : {hud.GetActiveForm(), hud.GetSelectedControl(), hud.GetFocusedControl(),
                                   hud.GetPressedControl(), hud.GetHoveredControl(), hud.GetModalForm()})
        text += " " + PathOf(hud, pointer);
    return text + " registry " + std::to_string(hud.GetControls().size());
}

// A memory file that notes where each read starts and where its last byte
// lies. A read that runs past the end reads nothing, so a stream cut inside a
// field fails as one cut where the field starts; the cut before its last byte
// is kept too, since counts are checked against the bytes left. These are the
// strict prefixes a load can tell apart.
class CutFinder : public Core::MemoryFile
{
public:
    // The full size is kept because the reader only reports bytes left; the offset of a read is
    // the size minus that.
    explicit CutFinder(const std::vector<std::uint8_t>& bytes)
        : MemoryFile(bytes.data(), static_cast<int>(bytes.size()))
        , size_(static_cast<std::int64_t>(bytes.size()))
    {
    }

    void Read(void* bytes, int count) override
    {
        // For a read of 4 bytes starting at offset 2, this records 2 and 5.
        const std::int64_t start = size_ - GetBytesLeft();
        cuts_.insert(start);
        // For a read of zero bytes the maximum keeps the second cut at the start instead of one
        // before it.
        cuts_.insert(start + std::max(count - 1, 0));
        MemoryFile::Read(bytes, count);
    }

    // The cuts shorter than the whole stream, in order.
    std::vector<int> GetCuts() const
    {
        std::vector<int> cuts;
        for (const std::int64_t cut : cuts_) {
            // A cut at the full size would be the whole stream, which must load, so only shorter
            // ones are returned.
            if (cut < size_)
                cuts.push_back(static_cast<int>(cut));
        }
        return cuts;
    }

private:
    std::int64_t size_;
    // A set, so the cuts come out sorted and each only once.
    std::set<std::int64_t> cuts_;
};

// F gets a button and three radio buttons and a second form M gets a button, so the save covers
// skins, button state, radio checks, focus and modality.
TEST_F(ControlTest, FormsOfWidgetsComeBackFromASave)
{
    // F: C, a button and three radio buttons; M, modal: a button.
    const SmartPointer<GUI::Button> ok = new GUI::Button();
    ok->SetName("ok");
    ok->SetText("OK");
    ok->SetPosition({100, 20});
    ok->SetControlSize(75, 25);
    form_->AddControl(ok.Get());
    std::vector<SmartPointer<GUI::RadioButton>> radios;
    for (int i = 0; i < 3; ++i) {
        radios.emplace_back(new GUI::RadioButton());
        radios.back()->SetPosition({20.0f * static_cast<float>(i), 150});
        form_->AddControl(radios.back().Get());
    }
    const SmartPointer<GUI::Form> modal = new GUI::Form();
    modal->SetName("modal");
    modal->SetPosition({450, 100});
    const SmartPointer<GUI::Button> cancel = new GUI::Button();
    // A non-default frame that Describe records, so the skin frame must survive the save.
    cancel->SetNormalFrame(3);
    cancel->RefreshSkin();
    modal->AddControl(cancel.Get());
    hud_->AddForm(modal.Get());
    Step();
    // The third radio button, clicked before M becomes modal.
    ClickAt(154, 264);
    ASSERT_TRUE(radios[2]->IsChecked());
    ASSERT_TRUE(radios[2]->IsFocused());
    modal->SetModal(true);
    Step();
    // The text every later full load must reproduce.
    const std::string before = Describe(*hud_);
    Core::MemoryFile file;
    hud_->Save(file);
    const std::vector<std::uint8_t> bytes = FileBytes(file);

    // Every strict prefix fails and leaves the HUD cleared, with nothing it
    // read left alive.
    CutFinder finder(bytes);
    // The first pass reads the whole stream once to gather the cuts and must succeed.
    hud_->Load(finder);
    ASSERT_FALSE(finder.HasFailed());
    // Held for the whole loop, so the blank image stays one object instead of coming and going
    // with each load's cursors.
    const auto blank = HoldBlankTexture();
    int live = 0;
    for (const int count : finder.GetCuts()) {
        Core::MemoryFile in(bytes.data(), count);
        hud_->Load(in);
        ASSERT_TRUE(in.HasFailed()) << count;
        ASSERT_EQ(hud_->GetFormCount(), 0) << count;
        ASSERT_TRUE(hud_->GetControls().empty()) << count;
        // The baseline is taken after the first failed load, so each later failed load must leave
        // no more objects alive than that one did.
        if (count == 0)
            live = Core::Object::GetLiveObjectCount();
    }
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), live);

    hud_->Clear();
    Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
    hud_->Load(in);
    ASSERT_FALSE(in.HasFailed());
    EXPECT_EQ(Describe(*hud_), before);

    // The reloaded close button still closes its form.
    GUI::Form* loaded = hud_->FindFormByName("modal");
    ASSERT_NE(loaded, nullptr);
    MouseTo(694, 344);
    Step(2);
    // The chosen point must lie on the reloaded form's close button, which proves that reference
    // was restored.
    ASSERT_EQ(hud_->GetHoveredControl(), loaded->GetCloseButton());
    SetButton(0, true);
    Step();
    SetButton(0, false);
    Step(2);
    EXPECT_EQ(hud_->GetFormCount(), 1);
    EXPECT_EQ(hud_->FindFormByName("modal"), nullptr);
}

// Writes controls in the stored layout by hand, so that a test can store
// trees the toolkit never builds.
class TreeWriter
{
public:
    // Controls by id; 0 is none.
    struct Stored
    {
        // Every argument defaults, so a case can list only a control's children and the leading
        // fields it needs.
        Stored(std::vector<int> children = {}, int parent = 0, int lastAdded = 0, std::vector<int> tabList = {},
               bool form = false, std::string text = "")
            : children(std::move(children))
            , parent(parent)
            , lastAdded(lastAdded)
            , tabList(std::move(tabList))
            , form(form)
            , text(std::move(text))
        {
        }

        std::vector<int> children;
        int parent;
        int lastAdded;
        std::vector<int> tabList;
        // Stored as a form, without images or close button.
        bool form;
        // Stored as the font name and, for a form, the picture.
        std::string text;
        // A form's close button, by id.
        int closeButton = 0;
    };

    // A second Add with the same id replaces the first.
    void Add(int id, Stored control) { controls_[id] = std::move(control); }

    // A HUD stream: the forms, then the registry, with the seven pointers
    // naming the hovered control.
    std::vector<std::uint8_t> Hud(const std::vector<int>& forms, const std::vector<int>& registry, int hovered)
    {
        // Forms, an empty list, the registry, another empty list, then the seven pointer
        // references; only the fifth names a control, the hovered one.
        Core::MemoryFile file;
        List(file, forms);
        List(file, {});
        List(file, registry);
        List(file, {});
        file.WriteObject(nullptr);
        for (int pointer = 0; pointer < 7; ++pointer)
            Reference(file, pointer == 4 ? hovered : 0);
        file.WriteBool(true);
        file.WriteBool(false);
        file.WriteFloat(0);
        const GUI::Graphics graphics;
        graphics.Save(file);
        file.WriteObject(nullptr);
        file.WriteFloat(10);
        file.WriteFloat(10);
        return FileBytes(file);
    }

private:
    // A list is a 32-bit count followed by that many references.
    void List(Core::File& file, const std::vector<int>& ids)
    {
        file.WriteUInt32(static_cast<std::uint32_t>(ids.size()));
        for (int id : ids)
            Reference(file, id);
    }

    // Id 0 writes a single zero byte; any other id writes a flag, the class name and the id.
    void Reference(Core::File& file, int id)
    {
        if (id == 0) {
            file.WriteByte(0);
            return;
        }
        const Stored& control = controls_.at(id);
        file.WriteByte(1);
        Core::WriteString(file, control.form ? "GUI::Form" : "GUI::Control");
        file.WriteUInt32(static_cast<std::uint32_t>(id));
        // Only the first reference to an id carries the control's data. Later ones, including
        // those met inside its own data, are bare back references, so cyclic cases such as a
        // control listing itself as a child still end.
        if (!written_.insert(id).second)
            return;
        Data(file, control, id);
        if (control.form)
            FormData(file, control);
    }

    void Data(Core::File& file, const Stored& control, int id)
    {
        // Eighteen floats, the first two 0 and the rest 10.
        for (int i = 0; i < 18; ++i)
            file.WriteFloat(i < 2 ? 0.0f : 10.0f);
        List(file, control.children);
        List(file, {});
        Reference(file, control.parent);
        Reference(file, control.lastAdded);
        Reference(file, 0);
        Core::WriteString(file, "");
        // A cursor of its own.
        file.WriteByte(1);
        Core::WriteString(file, "GUI::Cursor");
        // The cursor id is offset by 1000 so it stays apart from the small control ids the cases
        // use.
        file.WriteUInt32(static_cast<std::uint32_t>(1000 + id));
        file.WriteFloat(0);
        file.WriteFloat(32);
        Core::WriteString(file, "Arrow.png");
        for (int i = 0; i < 9; ++i)
            file.WriteFloat(1);
        for (int i = 0; i < 5; ++i)
            file.WriteBool(i < 3);
        file.WriteInt32(0);
        Core::WriteString(file, "");
        // The stored text lands in the font name slot, matching the field's comment.
        Core::WriteString(file, control.text);
        Core::WriteString(file, "");
        file.WriteFloat(0);
        file.WriteInt32(2);
        file.WriteInt32(-1);
        file.WriteInt32(-1);
        file.WriteObject(nullptr);
        // The tab list, as ids that the load must check against the children.
        List(file, control.tabList);
        for (const float value : {64.0f, 64.0f, 0.0f, 0.0f})
            file.WriteFloat(value);
        for (int i = 0; i < 4; ++i)
            file.WriteBool(false);
        for (const float value : {0.1f, 0.5f, 0.0f})
            file.WriteFloat(value);
        file.WriteBool(true);
        file.WriteBool(false);
        file.WriteFloat(0);
        file.WriteFloat(0);
        Reference(file, 0);
    }

    void FormData(Core::File& file, const Stored& form)
    {
        for (int i = 0; i < 4; ++i)
            file.WriteObject(nullptr);
        // The close button goes right after the four image slots, which are written as null.
        Reference(file, form.closeButton);
        Core::WriteString(file, form.text);
        for (int i = 0; i < 5; ++i)
            file.WriteBool(i == 3);
        for (const float value : {0.0f, 0.0f, 32.0f, 8.0f, 8.0f, 8.0f, 0.5f, 0.5f, 0.5f, 1.0f})
            file.WriteFloat(value);
        file.WriteBool(false);
        file.WriteFloat(0);
        file.WriteFloat(0);
    }

    std::map<int, Stored> controls_;
    std::set<int> written_;
};

// Each case stores one fault in the tree, and only "sound" is valid.
TEST_F(ControlTest, HostileTreesFailTheLoadAndLeaveAWorkingHud)
{
    using Stored = TreeWriter::Stored;
    struct Case
    {
        const char* what;
        std::map<int, Stored> controls;
        std::vector<int> forms;
        std::vector<int> registry;
        int hovered;
    };
    const std::vector<Case> cases = {
        {"sound", {{1, {{2}, 0, 2, {2}}}, {2, {{}, 1}}}, {1}, {1, 2}, 2},
        {"itself as a child", {{1, {{1}}}}, {1}, {1}, 0},
        {"an ancestor as a child", {{1, {{2}}}, {2, {{1}, 1}}}, {1}, {1}, 0},
        {"two parents", {{1, {{3}}}, {2, {{3}}}, {3, {{}, 1}}}, {1, 2}, {}, 0},
        {"a parent that does not list it", {{1, {{2}}}, {2, {{}, 3}}, {3, {}}}, {1}, {}, 0},
        {"a form with a parent", {{1, {{}, 2}}, {2, {}}}, {1}, {}, 0},
        {"hovered outside the forms", {{1, {}}, {2, {}}}, {1}, {}, 2},
        {"a registry entry outside the forms", {{1, {}}, {2, {}}}, {1}, {2}, 0},
        {"a tab entry that is no child", {{1, {{2}, 0, 0, {3}}}, {2, {{}, 1}}, {3, {}}}, {1}, {}, 0},
        {"a last-added control that is no child", {{1, {{}, 0, 2}}, {2, {}}}, {1}, {}, 0},
        {"a plain control as close button", {{1, {{2}}}, {2, {{}, 1}}}, {1}, {}, 0},
    };
    // The count before any case, so a refused tree left alive shows up at the end.
    const int live = Core::Object::GetLiveObjectCount();
    for (const Case& c : cases) {
        TreeWriter writer;
        for (auto [id, control] : c.controls) {
            // Ids listed as forms are stored as forms; all others are stored as plain controls.
            control.form = std::find(c.forms.begin(), c.forms.end(), id) != c.forms.end();
            // Only in this case does form 1 name a close button, and control 2 is a plain control.
            if (std::string(c.what) == "a plain control as close button" && id == 1)
                control.closeButton = 2;
            writer.Add(id, control);
        }
        const std::vector<std::uint8_t> bytes = writer.Hud(c.forms, c.registry, c.hovered);
        {
            Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
            hud_->Load(in);
            const bool sound = std::string(c.what) == "sound";
            EXPECT_EQ(in.HasFailed(), !sound) << c.what;
            EXPECT_EQ(hud_->GetFormCount(), sound ? 1 : 0) << c.what;
            // A failed load must still end the loading state.
            EXPECT_FALSE(hud_->IsLoading()) << c.what;
        }
        hud_->Clear();
        Step();
    }
    // The fixture's own form and child are released so only the HUD's objects count against the
    // baseline.
    form_ = nullptr;
    child_ = nullptr;
    EXPECT_LE(Core::Object::GetLiveObjectCount(), live) << "a refused tree stayed alive";

    // Still working.
    const SmartPointer<GUI::Form> fresh = new GUI::Form();
    hud_->AddForm(fresh.Get());
    MouseTo(100, 100);
    Step(2);
    EXPECT_EQ(hud_->GetHoveredControl(), fresh.Get());
}

// Stored picture and font names that climb out of their folders must come back as just their last
// part, joined to the skin or font folder.
TEST_F(ControlTest, StoredNamesOnlyNameFilesInTheirFolders)
{
    TreeWriter writer;
    // Stored as a form, the text here is its picture name, written with backslashes.
    writer.Add(1, TreeWriter::Stored({}, 0, 0, {}, true, "..\\..\\x.png"));
    // The same climb written with forward slashes, checked as the font name.
    writer.Add(2, TreeWriter::Stored({}, 0, 0, {}, true, "../../x"));
    const std::vector<std::uint8_t> bytes = writer.Hud({1, 2}, {1, 2}, 0);
    Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
    hud_->Load(in);
    ASSERT_FALSE(in.HasFailed());
    ASSERT_EQ(hud_->GetFormCount(), 2);
    EXPECT_EQ(hud_->GetForm(0)->GetPictureName(), GUI::GetSkinFilePath("x.png"));
    EXPECT_EQ(hud_->GetForm(1)->GetFontName(), "x");
    ASSERT_NE(hud_->GetForm(1)->GetFont(), nullptr);
    EXPECT_EQ(hud_->GetForm(1)->GetFont()->GetPath(), GUI::GetFontPath("x"));
    // Loaded without images or close button, they draw nothing and work.
    Step(2);
}

TEST_F(ControlTest, CountsAndPrefixesFailTheLoad)
{
    Step();
    Core::MemoryFile file;
    hud_->Save(file);
    std::vector<std::uint8_t> bytes = FileBytes(file);
    const auto blank = HoldBlankTexture();
    // Every seventh prefix length from 0 up to, but not including, the full stream must fail and
    // leave no forms.
    for (std::size_t count = 0; count < bytes.size(); count += 7) {
        Core::MemoryFile in(bytes.data(), static_cast<int>(count));
        hud_->Load(in);
        ASSERT_TRUE(in.HasFailed()) << count;
        ASSERT_EQ(hud_->GetFormCount(), 0) << count;
    }
    // The form's child count: after the forms' count, the form's reference
    // (flag, name, id) and its position and rectangles.
    const std::size_t childCount = 4 + 1 + 4 + 9 + 4 + 8 + 64;
    // All 0xFF makes the child count 4294967295 as an unsigned 32-bit value, far more than the
    // bytes left, so the load must fail.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[childCount + i] = 0xFF;
    Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
    hud_->Load(in);
    EXPECT_TRUE(in.HasFailed());
}

} // namespace
} // namespace GuiTest
