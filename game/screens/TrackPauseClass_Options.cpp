// The pause panel's options page: the full-screen and sound switches.
#include "game/screens/TrackPauseClass.h"

#include "game/common/DunehopClass.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/NamedSounds.h"

#include <array>

namespace {

// The rows of full screen (the page's first item) and of the main page's
// options item, which the page returns to.
constexpr float kFullScreenRowY = 76.0f;
constexpr float kOptionsRowY = -50.0f;

enum OptionsItem
{
    kFullScreen = 0,
    kSound = 1,
    kCancel = 2,
};
// The main page's options item.
constexpr int kOptionsItem = 2;

// The sounds the sound switch mutes, in the order it sets them.
constexpr std::array<const char*, 8> kSwitchedSounds{"checkPointSound", "boost",     "trackClear", "trackFail",
                                                     "accelerate",      "brake",     "selection",  "enter"};

float CrossOpacity(bool on)
{
    return on ? 0.0f : 1.0f;
}

} // namespace

void TrackPauseClass::EnterOptionsFadeIn(TrackPauseClass& panel, float)
{
    panel.slideTimer_ = Kelvane::StepTime();
    panel.menu_.SetSelection(kFullScreen);
    panel.menu_.PlaceSelector(kFullScreenRowY);
    panel.ShowCrosses();
}


void TrackPauseClass::LeaveOptions(TrackPauseClass& panel, float)
{
    panel.menu_.SetSelection(kOptionsItem);
    panel.menu_.PlaceSelector(kOptionsRowY);
}

void TrackPauseClass::EnterOptionsPage(TrackPauseClass& panel, float)
{
    panel.menu_.SetItems({panel.fullScreen_, panel.sound_, panel.cancel_});
    panel.menu_.SetSelection(kFullScreen);
    panel.menu_.SetSlide(kSelectorDropY, kSelectorDropY);
    panel.menu_.Enter();
}

void TrackPauseClass::UpdateOptionsPage(TrackPauseClass& panel, float dt)
{
    panel.menu_.Update(dt);
    if (panel.windowRestore_) {
        GetGame()->GetWindow()->Restore();
        panel.windowRestore_ = false;
    }
    if (panel.menu_.IsConfirmed())
        panel.ConfirmOption();
    panel.ShowCrosses();
}

bool TrackPauseClass::CancelConfirmed(TrackPauseClass& panel, float)
{
    return panel.menu_.Confirms(kCancel);
}

template <const float& from, const float& to>
void TrackPauseClass::FadeOptions(TrackPauseClass& panel, float dt)
{
    panel.slideTimer_ += dt;
    const float opacity = EaseOutCubic(panel.slideTimer_.Seconds(), kFadeSeconds, from, to);
    SetOpacities({panel.cancel_, panel.fullScreen_, panel.sound_, panel.selector_}, opacity);
    // A cross fades only over a switch that is off; over one that is on it stays hidden.
    const DunehopClass& game = *GetGame();
    if (!game.IsFullscreen())
        SetOpacities({panel.fullScreenCross_}, opacity);
    if (!game.IsSoundOn())
        SetOpacities({panel.soundCross_}, opacity);
}

void TrackPauseClass::ShowCrosses() const
{
    const DunehopClass& game = *GetGame();
    SetOpacities({fullScreenCross_}, CrossOpacity(game.IsFullscreen()));
    SetOpacities({soundCross_}, CrossOpacity(game.IsSoundOn()));
}

void TrackPauseClass::ConfirmOption()
{
    DunehopClass& game = *GetGame();
    switch (menu_.GetSelection()) {
    case kFullScreen:
        game.SwitchFullScreen();
        windowRestore_ = true;
        break;
    case kSound:
        game.SetSoundOn(!game.IsSoundOn());
        SetNamedSoundVolumes(kSwitchedSounds, game.IsSoundOn() ? 1.0f : 0.0f);
        break;
    default:
        // Cancel: the transition out of the page has taken Enter, and takes
        // the click at the next update.
        return;
    }
    menu_.ClearClick();
    RestartNamedSound("enter");
}

// The machine's table, in the panel's other file, takes both fades.
using P = TrackPauseClass;
template void P::FadeOptions<P::kHidden, P::kShown>(P& panel, float dt);
template void P::FadeOptions<P::kShown, P::kHidden>(P& panel, float dt);
