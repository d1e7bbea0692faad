/*
 * Sets the menu level up and keeps the helpers its state machine's states share. OnStart finds
 * each named object, reads from the best-time file which levels are open, hides the locks of
 * those, and starts the menu music at the current sound setting. Update lets F5 open every level,
 * tracks the mouse, and hands the frame to the machine, which does the rest. Write and Read store
 * the level before the machine, so the two must keep the same order.
 */
#include "game/screens/MenuClass.h"

#include "core/String.h"
#include "framework/Game.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/DunehopClass.h"
#include "game/common/GameUtilities.h"
#include "game/common/NamedSounds.h"
#include "game/screens/LevelButtonClass.h"
#include "game/screens/SelectorClass.h"
#include "platform/EngineKeyTable.h"
#include "platform/Mouse.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace {

constexpr float kEntryWidth = 250.0f;
constexpr float kEntryHeight = 67.0f;
// A record names its level after these five characters ("level").
constexpr std::size_t kLevelNamePrefixLength = 5;
// A record is three lines: the level's name, its lock flag, and a third line LoadUnlocks never
// reads.
constexpr std::size_t kRecordLines = 3;
constexpr std::array<const char*, 3> kMenuSounds{"selectionBgm", "selection", "enter"};

// Pads numbers below 10 with a zero, so 1 gives "01" and the name "level01", while 10 gives "10".
std::string TwoDigits(int number)
{
    return (number < 10 ? "0" : "") + Core::IntToString(number);
}

// With no game the sound counts as on, so the menu sounds play at full volume and the audio cross
// stays hidden.
bool IsSoundOn()
{
    const DunehopClass* game = GetGame();
    return !game || game->IsSoundOn();
}

} // namespace

MenuClass::MenuClass()
    : levelSelectionSM_(BuildLevelSelectionSM(this))
{
}

void MenuClass::Write(Core::File& file)
{
    Level::Write(file);
    levelSelectionSM_->Write(file);
}

void MenuClass::Read(Core::File& file)
{
    Level::Read(file);
    levelSelectionSM_->Read(file);
}

// Any name the content lacks leaves its pointer null.
void MenuClass::OnStart()
{
    selector_ = FindObjectByName<SelectorClass>("selector");
    for (int i = 0; i < kTrackCount; ++i) {
        const std::string number = TwoDigits(i + 1);
        buttons_[static_cast<std::size_t>(i)] = FindObjectByName<LevelButtonClass>("level" + number);
        locks_[static_cast<std::size_t>(i)] = FindObjectByName<LevelButtonClass>("lock" + number);
    }
    menuSelector_ = FindObjectByName<SelectorClass>("menuSelector");
    rover_ = FindObjectByName<Kelvane::Sprite>("rover");
    wheelLeft_ = FindObjectByName<Kelvane::Sprite>("wheelLeft");
    wheelRight_ = FindObjectByName<Kelvane::Sprite>("wheelRight");
    track_ = FindObjectByName<Kelvane::Sprite>("track");
    levelSelect_ = FindObjectByName<Kelvane::Sprite>("levelSelect");
    options_ = FindObjectByName<Kelvane::Sprite>("options");
    credits_ = FindObjectByName<Kelvane::Sprite>("credits");
    quit_ = FindObjectByName<Kelvane::Sprite>("quit");
    copyright_ = FindObjectByName<Kelvane::Sprite>("copyright");
    logo_ = FindObjectByName<Kelvane::Sprite>("harbrook_logo");
    yes_ = FindObjectByName<Kelvane::Sprite>("yes");
    no_ = FindObjectByName<Kelvane::Sprite>("no");
    quitText_ = FindObjectByName<Kelvane::Sprite>("quitText");
    fullScreen_ = FindObjectByName<Kelvane::Sprite>("fullscreen");
    audio_ = FindObjectByName<Kelvane::Sprite>("audio");
    fullScreenCross_ = FindObjectByName<Kelvane::Sprite>("cross1");
    audioCross_ = FindObjectByName<Kelvane::Sprite>("cross2");
    goBack_ = FindObjectByName<Kelvane::Sprite>("goback");
    title_ = FindObjectByName<Kelvane::Text>("title");
    for (int i = 0; i < kCreditLineCount; ++i) {
        Kelvane::Text* line = FindObjectByName<Kelvane::Text>("credits" + Core::IntToString(i + 1));
        creditLines_[static_cast<std::size_t>(i)] = line;
        // The start height is kept as a whole number, or 0 for a missing line, for
        // GetCreditStartHeight to report.
        creditStartHeights_[static_cast<std::size_t>(i)] = line ? static_cast<int>(line->GetPositionY()) : 0;
    }

    // The flags are read again on each OnStart, so they follow the file at every visit.
    LoadUnlocks(kBestTimeFile);
    for (std::size_t i = 0; i < locks_.size(); ++i) {
        if (!locked_[i] && locks_[i])
            locks_[i]->SetOpacity(0.0f);
    }
    mouse_.TakePosition();
    PlayNamedSound("selectionBgm");
    SetMenuVolumes();
}

void MenuClass::Update(float dt)
{
    // F5 opens every level and hides every lock for this visit only: nothing is written, and the
    // next OnStart reads the flags again.
    if (IsKeyTriggered(Input::EngineKey::kF5)) {
        locked_.fill(false);
        for (LevelButtonClass* lock : locks_) {
            if (lock)
                lock->SetOpacity(0.0f);
        }
    }
    mouse_.Track();
    levelSelectionSM_->Update(*this, dt);
}

// With records "level3", "0", "x", the name "level3" is longer than five, its tail "3" gives level
// 3, and flag 0 sets locked_[2] to false.
void MenuClass::LoadUnlocks(std::string path)
{
    locked_.fill(true);
    // When no lines come back, all levels stay locked at this point.
    const std::optional<std::vector<std::string>> lines = ReadBestTimeFile(Kelvane::Game::GetDirectory() + path);
    if (lines) {
        // Records step by three; a short last record still has its name read, and a missing flag
        // line reads as an empty string.
        for (std::size_t first = 0; first < lines->size(); first += kRecordLines) {
            const std::string& name = (*lines)[first];
            const int level = name.size() > kLevelNamePrefixLength
                                  ? Core::String(name.substr(kLevelNamePrefixLength)).ToInt()
                                  : 0;
            // The file is outside input: only the ten levels have a flag.
            if (level < 1 || level > kTrackCount)
                continue;
            const std::string flag = first + 1 < lines->size() ? (*lines)[first + 1] : std::string();
            locked_[static_cast<std::size_t>(level - 1)] = ParseLeadingInt(flag).value_or(0) != 0;
        }
    }
    // The first locked level is always opened: with no file level 1 opens, and with levels 1 and 2
    // open and 3 locked, level 3 opens too; with none locked nothing changes.
    const auto firstLocked = std::find(locked_.begin(), locked_.end(), true);
    if (firstLocked != locked_.end())
        *firstLocked = false;
}

// Entry positions get half the view's size added before they are compared with the pointer's
// position; the first entry whose box holds the pointer wins, and -1 means no mouse or no hit.
int MenuClass::HoverIndex(std::span<Kelvane::Sprite* const> entries) const
{
    const Input::Mouse* mouse = GameMouse();
    if (!mouse)
        return -1;
    const float x = static_cast<float>(mouse->GetPositionX());
    const float y = static_cast<float>(mouse->GetPositionY());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Kelvane::Sprite* entry = entries[i];
        if (entry && IsPointInBox(x, y, entry->GetPositionX() + kViewHalfWidth,
                                  entry->GetPositionY() + kViewHalfHeight, kEntryWidth, kEntryHeight))
            return static_cast<int>(i);
    }
    return -1;
}

// Only the first half second after the timer's reset changes the opacity; later calls leave it at
// its last eased value.
void MenuClass::FadeInMenuSelector() const
{
    const float t = timer_.Seconds();
    if (menuSelector_ && t < kHighlightFadeSeconds)
        menuSelector_->SetOpacity(EaseOutCubic(t, kHighlightFadeSeconds, 0.0f, 1.0f));
}

void MenuClass::TargetMenuSelector(Kelvane::Sprite* entry) const
{
    if (menuSelector_ && entry)
        menuSelector_->SetTarget(entry->GetPositionX(), entry->GetPositionY());
}

// Setting both selections keeps the next update from seeing a change, so it neither plays
// "selection" nor retargets the highlight.
void MenuClass::ParkMenuSelector(int selection, Kelvane::Sprite* entry, bool atCentre)
{
    selection_ = selection;
    previousSelection_ = selection;
    if (!menuSelector_)
        return;
    if (entry)
        menuSelector_->SetPosition(entry->GetPosition());
    if (atCentre)
        menuSelector_->SetPositionX(0.0f);
    menuSelector_->SetOpacity(0.0f);
}

// A false guard returns before any sound, so of a state's several confirm checks only the one for
// the current entry can restart "enter"; confirm_ is left as it is here.
bool MenuClass::IsConfirmed(bool guard) const
{
    if (!guard)
        return false;
    const bool confirmed = IsKeyTriggered(Input::EngineKey::kEnter) || confirm_;
    if (confirmed)
        RestartNamedSound("enter");
    return confirmed;
}

// A cross shows, at opacity 1, when its option is off; with no game, full screen counts as off and
// sound as on.
void MenuClass::ShowCrosses() const
{
    const DunehopClass* game = GetGame();
    if (fullScreenCross_)
        fullScreenCross_->SetOpacity(game && game->IsFullscreen() ? 0.0f : 1.0f);
    if (audioCross_)
        audioCross_->SetOpacity(IsSoundOn() ? 0.0f : 1.0f);
}

void MenuClass::SetMenuVolumes() const
{
    SetNamedSoundVolumes(kMenuSounds, IsSoundOn() ? 1.0f : 0.0f);
}
