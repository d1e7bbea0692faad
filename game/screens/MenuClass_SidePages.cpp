// The menu's side pages: the options, the quit box and the credits.
#include "game/screens/MenuClass.h"

#include "framework/Game.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/DunehopClass.h"
#include "game/common/GameUtilities.h"
#include "game/common/NamedSounds.h"
#include "game/screens/SelectorClass.h"
#include "platform/EngineKeyTable.h"

#include <array>
#include <cstddef>

namespace {

// These values are indices into the list that OptionsUpdate builds, where goBack_ is index 2 and
// has no entry here.
enum OptionsEntry
{
    kFullScreenEntry = 0,
    kAudioEntry = 1,
};
// These are the main menu's row indices, passed to ParkMenuSelector together with options_ and
// quit_ when those pages fly out.
constexpr int kOptionsMenuEntry = 1;
constexpr int kQuitMenuEntry = 3;
// The logo and the notice fade in and out over this, and the credit lines
// stand still for it.
constexpr float kCreditsLogoSeconds = 1.0f;
// The bands of the credit lines' fades.
constexpr float kFadeInBandBottom = -160.0f;
// A line inside a band gets an opacity proportional to how far it is across that band. For
// example, y = -150 gives (-150 + 160) / 20 = 0.5.
constexpr float kFadeInBandTop = -140.0f;
constexpr float kFadeOutBandBottom = 80.0f;
constexpr float kFadeOutBandTop = 100.0f;
constexpr float kBandHeight = 20.0f;

// Enter, Escape or a left click in this frame; both IsSkipPressed and IsCreditsOver use it.
bool IsSkipInput()
{
    return IsKeyTriggered(Input::EngineKey::kEnter) || IsKeyTriggered(Input::EngineKey::kEscape) ||
           IsMouseButtonTriggered(0);
}

} // namespace

// Up and Down move the selection within 0 to last and play the sound even when the selection is
// stuck at an end. A hovered entry takes the selection, and a click on it sets confirm_.
void MenuClass::UpdateList(std::span<Kelvane::Sprite* const> entries, float dt)
{
    const int last = static_cast<int>(entries.size()) - 1;
    timer_ += dt;
    FadeInMenuSelector();
    if (IsKeyTriggered(Input::EngineKey::kUp)) {
        if (selection_ > 0)
            --selection_;
        RestartNamedSound("selection");
    } else if (IsKeyTriggered(Input::EngineKey::kDown)) {
        if (selection_ < last)
            ++selection_;
        RestartNamedSound("selection");
    } else if (mouse_.IsActive()) {
        if (const int hovered = HoverIndex(entries); hovered >= 0) {
            selection_ = hovered;
            if (selection_ != previousSelection_)
                RestartNamedSound("selection");
            if (IsMouseButtonTriggered(0))
                confirm_ = true;
        }
    }
    // Comparing with previousSelection_ makes the selector retarget once per change, whether the
    // change came from the keys or the mouse.
    if (selection_ != previousSelection_) {
        TargetMenuSelector(entries[static_cast<std::size_t>(selection_)]);
        previousSelection_ = selection_;
    }
}

void MenuClass::OptionsFlyInEnter(MenuClass& menu, float)
{
    menu.timer_ = Kelvane::StepTime();
    menu.ShowCrosses();
}

// Setting previousSelection_ equal to selection_ stops UpdateList from retargeting on the first
// frame, because the selector is snapped onto the full-screen sprite here instead.
void MenuClass::OptionsEnter(MenuClass& menu, float)
{
    menu.timer_ = Kelvane::StepTime();
    menu.selection_ = kFullScreenEntry;
    menu.previousSelection_ = kFullScreenEntry;
    if (menu.menuSelector_ && menu.fullScreen_)
        menu.menuSelector_->SetPosition(menu.fullScreen_->GetPosition());
    SetGuiCursorVisible(true);
    // Clearing confirm_ keeps a click left over from an earlier page from confirming an option.
    menu.confirm_ = false;
}

void MenuClass::OptionsUpdate(MenuClass& menu, float dt)
{
    // The order of the list fixes the indices: full screen 0, audio 1, go back 2.
    menu.UpdateList(std::array<Kelvane::Sprite*, 3>{menu.fullScreen_, menu.audio_, menu.goBack_}, dt);
    // The window was minimised by the display switch of the last update.
    if (menu.restorePending_) {
        if (DunehopClass* game = GetGame())
            game->GetWindow()->Restore();
        menu.restorePending_ = false;
    }
    if (IsKeyTriggered(Input::EngineKey::kEnter) || menu.confirm_) {
        menu.ConfirmOption();
        menu.ShowCrosses();
    }
}

// Go-back is taken by the transition out of the page.
void MenuClass::ConfirmOption()
{
    DunehopClass* game = GetGame();
    // A missing game, or the go-back index, does nothing and leaves confirm_ as it is.
    if (!game || (selection_ != kFullScreenEntry && selection_ != kAudioEntry))
        return;
    if (selection_ == kFullScreenEntry) {
        game->SwitchFullScreen();
        restorePending_ = true;
    } else {
        // The sound is toggled first, and SetMenuVolumes then applies the new state.
        game->SetSoundOn(!game->IsSoundOn());
        SetMenuVolumes();
    }
    // Clearing confirm_ here means that one click confirms only once.
    confirm_ = false;
    RestartNamedSound("enter");
}

void MenuClass::OptionsFlyOutExit(MenuClass& menu, float)
{
    menu.ParkMenuSelector(kOptionsMenuEntry, menu.options_, true);
}

void MenuClass::QuitFlyInExit(MenuClass& menu, float)
{
    // When the quit box has flown in, the selector rests on yes_, at index 0.
    menu.ParkMenuSelector(0, menu.yes_, false);
}

void MenuClass::QuitUpdate(MenuClass& menu, float dt)
{
    // yes_ is index 0 and no_ is index 1.
    menu.UpdateList(std::array<Kelvane::Sprite*, 2>{menu.yes_, menu.no_}, dt);
}

void MenuClass::QuitFlyOutExit(MenuClass& menu, float)
{
    menu.ParkMenuSelector(kQuitMenuEntry, menu.quit_, true);
}

void MenuClass::ExitEnter(MenuClass&, float)
{
    if (Kelvane::Game* game = Kelvane::Game::GetInstance())
        game->Exit();
}

void MenuClass::SetLogoOpacity(float opacity) const
{
    SetOpacityOf(copyright_, opacity);
    SetOpacityOf(logo_, opacity);
}

void MenuClass::CreditsFlyInExit(MenuClass& menu, float)
{
    menu.SetLogoOpacity(0.0f);
}

// For the first kCreditsLogoSeconds, the logo's opacity eases from 1 down to 0 while the lines
// stay put. After that, each line's y is a Lerp over the whole timer, so the logo second is
// counted in as well.
void MenuClass::CreditsUpdate(MenuClass& menu, float dt)
{
    menu.timer_ += dt;
    const float t = menu.timer_.Seconds();
    if (t <= kCreditsLogoSeconds) {
        menu.SetLogoOpacity(EaseOutCubic(t, kCreditsLogoSeconds, 1.0f, 0.0f));
        return;
    }
    for (std::size_t i = 0; i < menu.creditLines_.size(); ++i) {
        Kelvane::Text* line = menu.creditLines_[i];
        if (!line)
            continue;
        // creditStartHeights_ runs in parallel with creditLines_, one entry per index.
        const auto start = static_cast<float>(menu.creditStartHeights_[i]);
        const float y = Lerp(t, kCreditsSeconds, start, start + kCreditsClimb);
        line->SetPositionY(y);
        // An empty result leaves the line at its last opacity.
        if (const std::optional<float> opacity = CreditLineOpacity(y))
            line->SetOpacity(*opacity);
    }
}

// The comparisons are strict, so a y exactly on a band edge (-160, -140, 80 or 100) gives no
// value. For example, y = 90 gives 1 - (90 - 80) / 20 = 0.5.
std::optional<float> MenuClass::CreditLineOpacity(float y)
{
    if (kFadeInBandBottom < y && y < kFadeInBandTop)
        return (y - kFadeInBandBottom) / kBandHeight;
    if (y < kFadeInBandBottom)
        return 0.0f;
    if (kFadeOutBandBottom < y && y < kFadeOutBandTop)
        return 1.0f - (y - kFadeOutBandBottom) / kBandHeight;
    if (y > kFadeOutBandTop)
        return 0.0f;
    // Between the bands a line keeps the opacity of its last fading step.
    return std::nullopt;
}

// Every line is reset to its starting height at opacity 0, so the next visit begins the climb from
// the bottom.
void MenuClass::CreditsExit(MenuClass& menu, float)
{
    // Left during their fade-in, the logo and the notice would stay over the
    // menu at the opacity the fade had reached.
    menu.SetLogoOpacity(0.0f);
    for (std::size_t i = 0; i < menu.creditLines_.size(); ++i) {
        if (Kelvane::Text* line = menu.creditLines_[i]) {
            line->SetOpacity(0.0f);
            line->SetPositionY(static_cast<float>(menu.creditStartHeights_[i]));
        }
    }
}

bool MenuClass::IsSkipPressed(MenuClass&, float)
{
    return IsSkipInput();
}

bool MenuClass::IsCreditsOver(MenuClass& menu, float)
{
    // The credits end when the timer reaches kCreditsSeconds or when any skip input arrives.
    return menu.timer_.Reached(kCreditsSeconds) || IsSkipInput();
}
