// Every script row of the GUI that sets a number, walked with NaN,
// infinities, 0, negative and huge values: each row takes what its setter
// takes and keeps the old value otherwise; the HUD writes what the rows set
// and reads it back to the same bytes, also after a frame has run with it;
// and its reader refuses what the setters refuse.
#include "core/MemoryFile.h"
#include "gui/Button.h"
#include "gui/FiniteValues.h"
#include "gui/RadioButton.h"
#include "tests/gui/ControlFixtures.h"
#include "tests/support/LuaTestState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace GuiTest {
namespace {

using Bytes = std::vector<std::uint8_t>;


// The controls as the globals the rows use, found again by name in whatever
// tree the HUD holds.
constexpr const char* kBind = R"lua(
form = hud:GetForm("F"); c = form:GetControl("child")
button = form:GetControl("button"); radio = form:GetControl("radio")
)lua";

// What a row stores of the number it is given (as a script number).
enum class Range
{
    // Any finite float.
    Finite,
    // A finite float within GUI::kMaxCoordinate of 0.
    Coordinate,
    // A finite float, clamped to 0 .. 1.
    Opacity,
    // A finite number, brought into the 32-bit range and truncated.
    Index,
    // A finite float added to the old value, when the sum is finite.
    Offset,
};

struct Row
{
    // With %s where the value goes.
    const char* set;
    // A script expression of the stored number.
    const char* get;
    Range range;
    // Whether the HUD's stream holds the value: the rectangle is the
    // script's own.
    bool streamed = true;
};

const Row kRows[] = {
    {"c:SetPosition(P(%s, 1))", "c:GetPositionX()", Range::Coordinate},
    {"c:SetPosition(1, %s)", "c:GetPositionY()", Range::Coordinate},
    {"c:SetPositionX(%s)", "c:GetPositionX()", Range::Coordinate},
    {"c:SetPositionY(%s)", "c:GetPositionY()", Range::Coordinate},
    {"c:SetWidth(%s)", "c:GetWidth()", Range::Coordinate},
    {"c:SetHeight(%s)", "c:GetHeight()", Range::Coordinate},
    {"c:SetControlSize({Width = 3, Height = %s})", "c:GetHeight()", Range::Coordinate},
    {"c:SetModulationColor({R = 1, G = %s, B = 1, A = 1})", "c:GetModulationColor().G", Range::Finite},
    {"c:SetTextModulationColor({R = %s, G = 1, B = 1, A = 1})", "c:GetTextModulationColor().R", Range::Finite},
    {"c:SetOpacity(%s)", "c:GetOpacity()", Range::Opacity},
    {"c:SetTabIndex(%s)", "c:GetTabIndex()", Range::Index},
    {"button:SetPosition(%s, 1)", "button:GetPositionX()", Range::Coordinate},
    {"button:SetWidth(%s)", "button:GetWidth()", Range::Coordinate},
    {"button:SetModulationColor({R = 1, G = 1, B = %s, A = 1})", "button:GetModulationColor().B", Range::Finite},
    {"button:SetOpacity(%s)", "button:GetOpacity()", Range::Opacity},
    {"radio:SetPosition(P(1, %s))", "radio:GetPositionY()", Range::Coordinate},
    {"radio:SetHeight(%s)", "radio:GetHeight()", Range::Coordinate},
    {"radio:SetModulationColor({R = 1, G = 1, B = 1, A = %s})", "radio:GetModulationColor().A", Range::Finite},
    {"radio:SetOpacity(%s)", "radio:GetOpacity()", Range::Opacity},
    {"form:SetPosition(P(%s, 100))", "form:GetPositionX()", Range::Coordinate},
    {"form:SetHeight(%s)", "form:GetHeight()", Range::Coordinate},
    {"form:SetCaptionHeight(%s)", "form:GetCaptionHeight()", Range::Coordinate},
    {"form:SetBottomBorderHeight(%s)", "form:GetBottomBorderHeight()", Range::Coordinate},
    {"form:SetLeftBorderWidth(%s)", "form:GetLeftBorderWidth()", Range::Coordinate},
    {"form:SetRightBorderWidth(%s)", "form:GetRightBorderWidth()", Range::Coordinate},
    {"form:SetInactiveModulationColor({R = 1, G = 1, B = 1, A = %s})", "form:GetInactiveModulationColor().A",
     Range::Finite},
    // After the children's: they read their effective opacity, their own
    // while the form's is 1.
    {"form:SetOpacity(%s)", "form:GetOpacity()", Range::Opacity},
    {"r:SetPosition(P(%s, 1))", "r:GetLeft()", Range::Finite, false},
    {"r:SetSize({Width = 1, Height = %s})", "r:GetHeight()", Range::Finite, false},
    {"r:SetLeft(%s)", "r:GetLeft()", Range::Finite, false},
    {"r:SetBottom(%s)", "r:GetBottom()", Range::Finite, false},
    {"r:SetWidth(%s)", "r:GetWidth()", Range::Finite, false},
    {"r:SetHeight(%s)", "r:GetHeight()", Range::Finite, false},
    {"r:Translate(0, %s)", "r:GetBottom()", Range::Offset, false},
};

const double kInfinity = std::numeric_limits<double>::infinity();

// NaN, both infinities, 0, negative, a fraction, the largest coordinate and
// twice it, huge (finite as a double, infinite as a float) and huge and
// finite.
const struct
{
    const char* script;
    double number;
} kValues[] = {
    {"0/0", std::numeric_limits<double>::quiet_NaN()},
    {"math.huge", kInfinity},
    {"-math.huge", -kInfinity},
    {"0", 0.0},
    {"-1", -1.0},
    {"2.5", 2.5},
    {"1e9", 1e9},
    {"-2e9", -2e9},
    {"1e39", 1e39},
    {"-1e39", -1e39},
    {"1e30", 1e30},
    {"-1e30", -1e30},
};

// The float a script number becomes on its way to a setter.
float ToFloat(double number)
{
    if (std::abs(number) > std::numeric_limits<float>::max())
        return static_cast<float>(std::copysign(kInfinity, number));
    return static_cast<float>(number);
}

double Stored(Range range, double number, double before)
{
    const float value = ToFloat(number);
    switch (range) {
    case Range::Finite:
        return std::isfinite(value) ? value : before;
    case Range::Coordinate:
        return std::abs(value) <= GUI::kMaxCoordinate ? value : before;
    case Range::Opacity:
        return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : before;
    case Range::Index:
        return std::isfinite(number) ? std::trunc(std::clamp<double>(number, std::numeric_limits<std::int32_t>::min(),
                                                                     std::numeric_limits<std::int32_t>::max()))
                                     : before;
    case Range::Offset:
        const float sum = static_cast<float>(before) + value;
        return std::isfinite(sum) ? sum : before;
    }
    return before;
}

std::string WithValue(const char* code, const char* value)
{
    std::string text(code);
    text.replace(text.find("%s"), 2, value);
    return text;
}

class SetterValuesTest : public ControlTest
{
protected:
    // The form F holds the plain control "child", a button and a radio
    // button; r is a rectangle of the script's own.
    void SetUp() override
    {
        ControlTest::SetUp();
        form_->SetName("F");
        child_->SetName("child");
        button_->SetName("button");
        radio_->SetName("radio");
        form_->AddControl(button_.Get());
        form_->AddControl(radio_.Get());
        ASSERT_EQ(lua_.Run(kScriptPrelude), "");
        hud_->PushToScript(lua_.Get());
        lua_setglobal(lua_.Get(), "hud");
        ASSERT_EQ(lua_.Run(kBind), "");
        ASSERT_EQ(lua_.Run("r = c:GetRectangle()"), "");
        Step();
    }

    double Number(const char* expression)
    {
        const std::string code = std::string("result = ") + expression;
        EXPECT_EQ(lua_.Run(code.c_str()), "") << expression;
        lua_getglobal(lua_.Get(), "result");
        const double number = lua_tonumber(lua_.Get(), -1);
        lua_pop(lua_.Get(), 1);
        return number;
    }

    Bytes Saved()
    {
        Core::MemoryFile file;
        hud_->Save(file);
        const Core::ByteBuffer& buffer = file.GetBuffer();
        return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
    }

    // Clears the HUD and loads the bytes, the globals then naming the loaded
    // controls; whether the stream failed.
    bool Load(const Bytes& bytes)
    {
        hud_->Clear();
        Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
        hud_->Load(in);
        if (in.HasFailed())
            return true;
        EXPECT_EQ(lua_.Run(kBind), "");
        return false;
    }

    // What the HUD writes, it reads back and writes again the same.
    void ExpectRoundTrip(const std::string& code)
    {
        const Bytes bytes = Saved();
        ASSERT_FALSE(Load(bytes)) << code;
        EXPECT_EQ(Saved(), bytes) << code;
    }

    // The row's value replaced in the stream by each number its reader
    // must refuse fails the load; by one it takes, it loads.
    void ExpectReaderRefuses(const Row& row)
    {
        const float marker = row.range == Range::Opacity ? 0.4375f : 777.25f;
        ASSERT_EQ(lua_.Run(WithValue(row.set, std::to_string(marker).c_str()).c_str()), "") << row.set;
        const Bytes bytes = Saved();
        const float infinity = std::numeric_limits<float>::infinity();
        std::vector<std::pair<float, bool>> cases = {
            {std::numeric_limits<float>::quiet_NaN(), true}, {infinity, true}, {-infinity, true}, {0.25f, false}};
        if (row.range == Range::Coordinate)
            cases.emplace_back(-2e9f, true);
        for (const auto& [value, refused] : cases) {
            Bytes patched = bytes;
            int found = 0;
            for (std::size_t i = 0; i + sizeof marker <= patched.size(); ++i) {
                if (std::memcmp(&patched[i], &marker, sizeof marker) == 0) {
                    std::memcpy(&patched[i], &value, sizeof value);
                    ++found;
                }
            }
            ASSERT_GT(found, 0) << row.set;
            EXPECT_EQ(Load(patched), refused) << row.set << " " << value;
        }
        ASSERT_FALSE(Load(bytes)) << row.set;
    }

    Core::SmartPointer<GUI::Button> button_{new GUI::Button()};
    Core::SmartPointer<GUI::RadioButton> radio_{new GUI::RadioButton()};
    KelTest::LuaTestState lua_;
};

TEST_F(SetterValuesTest, RowsTakeTheirRangeAndTheHudStreamCarriesIt)
{
    const auto blank = HoldBlankTexture();
    for (const Row& row : kRows) {
        for (const auto& value : kValues) {
            const std::string code = WithValue(row.set, value.script);
            const double before = Number(row.get);
            ASSERT_EQ(lua_.Run(code.c_str()), "") << code;
            EXPECT_EQ(Number(row.get), Stored(row.range, value.number, before)) << code;
            // Right after the row, and after a frame run with what it set.
            ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(code));
            Step();
            ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(code));
        }
        if (row.streamed && row.range != Range::Index) {
            ASSERT_NO_FATAL_FAILURE(ExpectReaderRefuses(row));
        }
    }
}

} // namespace
} // namespace GuiTest
