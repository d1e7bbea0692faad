/*
 * Records and plays back input replays. Recording first saves the game state under the replay's
 * state name. RecordReplayFrame then appends each frame's keyboard, mouse and frame time to
 * replayTape_, and stopping schedules the tape to be written through pendingAction_. Playback
 * saves the running state, loads the recorded state and reads the tape in ProcessReplayRead.
 * PlayReplayFrame then feeds frames back until the tape ends or the stop key is pressed, and
 * ReplayStop loads the saved state again. recording_ and replaying_ decide which of these steps
 * run.
 */
#include "core/DiskFile.h"
#include "framework/Game.h"
#include "framework/SavesFolder.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Kelvane {

namespace {

// The state kept while a replay plays.
const std::string kStateBeforeReplay = "gameSaved_OnReplayStart";

} // namespace

void Game::ReplayRecordingStart(const std::string& name)
{
    if (replaying_)
        return;
    recording_ = true;
    replayTape_.Clear();
    replayName_ = name;
    // Written at the next frame, before that frame's input is recorded.
    Save(name + kReplayStateSuffix);
}

void Game::ReplayRecordingStop()
{
    if (!recording_ || replaying_)
        return;
    recording_ = false;
    // A network game keeps no replay file, although recording still ends.
    if (network_->IsNetworkGame())
        return;
    replayName_ = SavesFilePath(replayName_ + kReplayDataSuffix);
    if (!replayName_.empty())
        pendingAction_ = kActionWriteReplay;
}

void Game::ReplayStart(const std::string& name)
{
    // A recording in progress pauses; its frames are dropped.
    replaying_ = true;
    replayTape_.Clear();
    Save(kStateBeforeReplay);
    Load(name + kReplayStateSuffix);
    if (!network_->IsNetworkGame()) {
        playbackPath_ = SavesFilePath(name + kReplayDataSuffix);
        // Save and Load only stored their paths. This action replaces theirs, so the pending file
        // step writes the current state and loads the replay's state together.
        pendingAction_ = kActionStartReplay;
    }
    playbackPosition_ = 0;
}

void Game::ReplayStop()
{
    if (!replaying_)
        return;
    replaying_ = false;
    // A recording that the playback paused goes on without them.
    replayTape_.Clear();
    Load(kStateBeforeReplay);
}

// Appends to names without clearing it. The suffix is matched without regard to case and then cut
// off, so a file named run1 followed by the data suffix is listed as run1.
void Game::GetReplayFiles(std::vector<std::string>& names) const
{
    std::vector<std::string> files;
    ListSavesFiles(files);
    const std::string suffix = kReplayDataSuffix;
    for (const std::string& file : files) {
        if (EndsWithNoCase(file, suffix))
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
}

void Game::WriteReplayData(Core::File& file) const
{
    replayTape_.Write(file);
}

bool Game::ReadReplayData(Core::File& file)
{
    return replayTape_.Read(file);
}

void Game::ProcessReplayWrite()
{
    if (pendingAction_ != kActionWriteReplay)
        return;
    Core::DiskFile file(replayName_, Core::DiskFile::kModeWrite);
    // Only an opened file receives data; Close's result decides whether the failure message is
    // printed.
    if (!file.HasFailed())
        WriteReplayData(file);
    if (!file.Close())
        std::fprintf(stderr, "Writing the replay \"%s\" failed; the previous file is kept.\n", replayName_.c_str());
}

void Game::ProcessReplayRead()
{
    if (pendingAction_ != kActionStartReplay)
        return;
    // A missing, oversized or damaged file cancels the start: nothing is
    // saved or loaded.
    Core::DiskFile file(playbackPath_, Core::DiskFile::kModeRead);
    bool read = IsReadableSavesFile(file, playbackPath_);
    if (read && !ReadReplayData(file)) {
        std::fprintf(stderr, "The replay \"%s\" is not played: the file is damaged.\n", playbackPath_.c_str());
        read = false;
    }
    // Clearing the action and replaying_ keeps the pending file step from loading the replay
    // state.
    if (!read) {
        pendingAction_ = 0;
        replaying_ = false;
    }
}

void Game::RecordReplayFrame(float dt)
{
    if (!recording_ || replaying_)
        return;
    ReplayFrame frame;
    frame.keyboardChanged = GetKeyboard()->GetReplayLists(&frame.keys, &frame.keyRecords);
    frame.mouseChanged = GetMouse()->GetReplayRecord(&frame.mouse, &frame.buttons, &frame.buttonRecords);
    frame.dt = dt;
    // A replay the game could not read back is not recorded further.
    if (!replayTape_.Append(frame)) {
        std::fprintf(stderr, "The replay \"%s\" reached the largest size a replay may have; recording stops.\n",
                     replayName_.c_str());
        ReplayRecordingStop();
    }
}

void Game::PlayReplayFrame(float& dt)
{
    Input::Keyboard* keyboard = GetKeyboard();
    // The stop key is checked before a frame is taken. The keyboard is then reset, so no recorded
    // key stays held.
    if (keyboard->IsTriggered(keyboard->GetReplayStopKey())) {
        ReplayStop();
        keyboard->Reset();
        keyboard->CancelWait();
        return;
    }
    ReplayFrame frame;
    if (!replayTape_.TakeNext(frame)) {
        ReplayStop();
        return;
    }
    // A frame recorded without keyboard changes leaves the keyboard reset rather than holding the
    // previous frame's keys.
    if (frame.keyboardChanged) {
        keyboard->SetFromReplayLists(frame.keys, frame.keyRecords);
    } else {
        keyboard->Reset();
        keyboard->CancelWait();
    }
    GetMouse()->SetFromReplayRecord(frame.mouse, frame.buttons, frame.buttonRecords);
    // The caller's frame time is replaced, so the game steps with the recorded timing.
    dt = frame.dt;
    ++playbackPosition_;
    // With 3 frames on the tape, the third frame played brings the position to 3 and stops the
    // replay at once.
    if (static_cast<std::uint32_t>(playbackPosition_) == replayTape_.GetCount())
        ReplayStop();
}

} // namespace Kelvane
