/*
 * Exercises the jukebox through a fixture that writes tone files under the game's resources
 * folder. The tests cover how tracks load into a default playlist and how each Update call moves
 * playback, volume glides, cross-fades, repeats, shuffle and stopping forward in time. Most tests
 * build a jukebox from track paths, call PlayMusic, then drive Update with fixed steps and read
 * gains back from the sound engine. The stream tests write a jukebox with Written, rebuild it with
 * ReadBack, and compare both the objects and the bytes. Those cases include saves moved to another
 * game folder, track names edited inside the bytes, and truncated or miscounted streams. Tests
 * that change the executable directory set it back to the fixture folder at their end.
 */
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "framework/JukeBox.h"
#include "framework/Playlist.h"
#include "platform/FileSystem.h"
#include "sound/SoundData.h"
#include "tests/framework/SoundTestSupport.h"
#include "tests/framework/StreamTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using FrameworkTesting::ReadBack;
using FrameworkTesting::Written;
using Kelvane::JukeBox;
using Kelvane::Playlist;
using SoundFixtures::WaitUntil;
using JukeBoxPointer = Core::SmartPointer<JukeBox>;

// Fixture helpers that build track paths under Resources\\JukeBoxes of the game directory, list a
// playlist's file names, and read the current source's gain from the engine.
class JukeBoxes : public FrameworkTesting::SoundGameTest
{
protected:
    // A track of the jukeboxes folder, seconds long.
    std::string Track(const std::string& name, double seconds) { return WriteTone("Resources/JukeBoxes", name, seconds); }

    // Gives the name a track of that folder would have without writing the file, so it can name a
    // missing track or match the names a loaded jukebox reports.
    std::string TrackPath(const std::string& name) const
    {
        return Kelvane::Game::GetDirectory() + "\\Resources\\JukeBoxes\\" + name;
    }

    // Collects file names in playlist order, for comparison against the paths passed to the
    // constructor.
    static std::vector<std::string> TrackNames(const Playlist& playlist)
    {
        std::vector<std::string> names;
        for (const Playlist::Track& track : playlist.GetTracks())
            names.push_back(track.fileName);
        return names;
    }

    // Waits until the current track has ended, then runs one update.
    void UpdateAfterTheTrackEnds(JukeBox& jukeBox)
    {
        // The ASSERTs here return from this helper only, so callers that must stop check
        // HasFatalFailure themselves.
        SoundSource* source = jukeBox.GetCurrentSource();
        ASSERT_NE(source, nullptr);
        // WaitUntil polls the engine until the source is no longer active; the update with zero
        // elapsed time then lets the jukebox react to the ended track without advancing any fade
        // or glide.
        ASSERT_TRUE(WaitUntil([&] { return !Engine().IsActive(source); }));
        jukeBox.Update(0.0f);
    }

    // Reads AL_GAIN of the current source; the tests compare it exactly against fractions built
    // from halves and eighths.
    float CurrentGain(const JukeBox& jukeBox) { return SourceFloat(jukeBox.GetCurrentSource(), AL_GAIN); }
};

TEST_F(JukeBoxes, TracksThatLoadMakeTheDefaultPlaylist)
{
    // The missing file fails to load, so the track data holds three entries and index 2 is
    // files[3]; the default playlist keeps only the loaded tracks, in their order.
    const std::vector<std::string> files = {Track("a.wav", 3.0), TrackPath("missing.wav"), Track("b.wav", 3.0),
                                            Track("c.wav", 3.0)};
    const JukeBoxPointer jukeBox = new JukeBox(files);
    ASSERT_EQ(jukeBox->GetTrackData().size(), 3u);
    EXPECT_EQ(jukeBox->GetTrackData()[0]->GetName(), files[0]);
    EXPECT_EQ(jukeBox->GetTrackData()[2]->GetName(), files[3]);
    ASSERT_EQ(jukeBox->GetPlaylists().size(), 1u);
    Playlist* defaults = jukeBox->GetCurrentPlaylist();
    ASSERT_EQ(defaults, jukeBox->GetPlaylists()[0].Get());
    EXPECT_EQ(defaults->GetName(), "Default");
    EXPECT_EQ(TrackNames(*defaults), (std::vector<std::string>{files[0], files[2], files[3]}));
    // -1 means no current track before any play.
    EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);

    // A track outside the playlist means the first.
    EXPECT_TRUE(jukeBox->PlayMusic(7));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_TRUE(jukeBox->IsPlaying());

    // A jukebox whose only file is missing still gets a default playlist, but with no tracks
    // PlayMusic fails; so does one built with no files at all.
    const JukeBoxPointer empty = new JukeBox({TrackPath("missing.wav")});
    EXPECT_EQ(empty->GetCurrentPlaylist()->GetTrackCount(), 0);
    EXPECT_FALSE(empty->PlayMusic(0));
    EXPECT_FALSE(JukeBoxPointer(new JukeBox())->PlayMusic(0));
}

TEST_F(JukeBoxes, MusicVolumeGlidesToItsTarget)
{
    const JukeBoxPointer jukeBox = new JukeBox({Track("long.wav", 10.0)});
    // Without a current source there is nothing to set.
    jukeBox->SetMusicVolume(0.25f, 0.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->Update(0.0f);
    // The first Update with zero time applies the starting gain of 1.0.
    EXPECT_EQ(CurrentGain(*jukeBox), 1.0f);

    jukeBox->SetMusicVolume(0.5f, 4.0f);
    // A glide from 1.0 to 0.5 over 4 s moves 0.125 per second, so four 1 s updates give 0.875,
    // 0.75, 0.625 and 0.5, and the fifth stays at the target.
    for (float expected : {0.875f, 0.75f, 0.625f, 0.5f, 0.5f}) {
        jukeBox->Update(1.0f);
        EXPECT_EQ(CurrentGain(*jukeBox), expected);
    }
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.5f);
}

TEST_F(JukeBoxes, NextTrackCrossFadesInTheFadeTimeBeforeTheEnd)
{
    // The second track outlasts the fade-out of the first.
    const JukeBoxPointer jukeBox = new JukeBox({Track("a.wav", 3.0), Track("b.wav", 6.0)});
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->Update(0.0f);
    ASSERT_EQ(CurrentGain(*jukeBox), 1.0f);
    // With a 2 s fade on a 3 s track, the hand-over comes once 1 s has elapsed, so the first three
    // 0.25 s updates keep track 0 with nothing fading.
    jukeBox->SetFadeTime(2.0f);
    SoundSource* first = jukeBox->GetCurrentSource();

    for (int update = 1; update <= 3; ++update) {
        jukeBox->Update(0.25f);
        EXPECT_EQ(jukeBox->GetCurrentTrack(), 0) << update;
        EXPECT_EQ(jukeBox->GetFadingSource(), nullptr) << update;
    }
    // Elapsed 1.0, 2 s left: the hand-over.
    jukeBox->Update(0.25f);

    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    ASSERT_EQ(jukeBox->GetFadingSource(), first);
    // The hand-over update already counts as the first 0.25 s of the 2 s fade, so at check k the
    // old source is at 1 - 0.125k and the new one at 0.125k; the eighth update ends the fade and
    // releases the old source.
    for (int step = 1; step <= 7; ++step) {
        EXPECT_EQ(SourceFloat(first, AL_GAIN), 1.0f - 0.125f * static_cast<float>(step)) << step;
        EXPECT_EQ(CurrentGain(*jukeBox), 0.125f * static_cast<float>(step)) << step;
        // Only the old and the new source are held during the fade.
        EXPECT_LE(SourcesInUse(), 2u) << step;
        jukeBox->Update(0.25f);
    }
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(CurrentGain(*jukeBox), 1.0f);
    EXPECT_EQ(SourcesInUse(), 1u);
}

TEST_F(JukeBoxes, OneTrackWithRepeatStartsAgainInTheSameUpdate)
{
    const JukeBoxPointer jukeBox = new JukeBox({Track("short.wav", 0.1)});
    jukeBox->SetRepeat(true);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->SetMusicVolume(0.5f, 0.0f);
    jukeBox->Update(0.0f);
    // With repeat on and a single track, the ended track restarts in that same update on one
    // source, keeps the 0.5 volume set earlier, and the playlist does not report it played.
    UpdateAfterTheTrackEnds(*jukeBox);
    ASSERT_NE(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_TRUE(jukeBox->IsPlaying());
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_EQ(CurrentGain(*jukeBox), 0.5f);
    EXPECT_FALSE(jukeBox->GetCurrentPlaylist()->IsPlayed(0));
    EXPECT_EQ(SourcesInUse(), 1u);
}

TEST_F(JukeBoxes, RepeatCountPlaysATrackAgainBeforeTheNext)
{
    const JukeBoxPointer jukeBox = new JukeBox({Track("a.wav", 0.1), Track("b.wav", 0.1)});
    Playlist* twice = jukeBox->AddPlaylist("twice");
    ASSERT_TRUE(twice->AddTrack(TrackPath("a.wav"), 2));
    ASSERT_TRUE(twice->AddTrack(TrackPath("b.wav"), 0));
    ASSERT_TRUE(jukeBox->SetCurrentPlaylist("twice"));
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    SoundSource* first = jukeBox->GetCurrentSource();
    // Each pair is the track and repeats done after the current track ends: a, with count 2, plays
    // twice more (1, then 2) before b starts with the count back at 0.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 0}};
    for (const auto& [track, repeats] : expected) {
        UpdateAfterTheTrackEnds(*jukeBox);
        EXPECT_EQ(jukeBox->GetCurrentTrack(), track);
        EXPECT_EQ(jukeBox->GetRepeatsDone(), repeats);
        EXPECT_TRUE(jukeBox->IsPlaying());
        // Repeats replay the same source.
        if (track == 0) {
            // The same source pointer shows a repeat reuses it rather than taking a new one.
            EXPECT_EQ(jukeBox->GetCurrentSource(), first);
        }
    }
}

TEST_F(JukeBoxes, ShufflePlaysEveryTrackOncePerCycle)
{
    std::vector<std::string> files;
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
        files.push_back(Track(name, 0.1));
    const JukeBoxPointer jukeBox = new JukeBox(files);
    jukeBox->SetRepeat(true);
    jukeBox->SetShuffle(true);
    // The fixed seed makes the shuffled order the same on each run; with repeat on, twelve plays
    // make three cycles of four.
    JukeBox::SeedShuffle(7);
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    std::vector<int> played = {jukeBox->GetCurrentTrack()};
    while (played.size() < 12) {
        UpdateAfterTheTrackEnds(*jukeBox);
        // A failed assertion inside the helper only leaves the helper, so the test stops here
        // itself.
        if (HasFatalFailure())
            return;
        played.push_back(jukeBox->GetCurrentTrack());
    }
    for (std::size_t cycle = 0; cycle < 3; ++cycle) {
        // Each slice of four plays must hold every track exactly once.
        const std::set<int> tracks(played.begin() + static_cast<std::ptrdiff_t>(4 * cycle),
                                   played.begin() + static_cast<std::ptrdiff_t>(4 * cycle + 4));
        EXPECT_EQ(tracks, (std::set<int>{0, 1, 2, 3})) << cycle;
    }
}

TEST_F(JukeBoxes, StopMusicFadesOutAndLeavesNoTrack)
{
    const JukeBoxPointer jukeBox = new JukeBox({Track("a.wav", 3.0)});
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->Update(0.0f);
    jukeBox->SetFadeTime(2.0f);
    SoundSource* source = jukeBox->GetCurrentSource();
    // StopMusic moves the current source into the fading slot at once and clears track and source;
    // with a 2 s fade each 1 s update lowers its gain by 0.5, and the second update releases it.
    jukeBox->StopMusic();
    EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_FALSE(jukeBox->IsPlaying());
    ASSERT_EQ(jukeBox->GetFadingSource(), source);
    jukeBox->Update(1.0f);
    EXPECT_EQ(SourceFloat(source, AL_GAIN), 0.5f);
    jukeBox->Update(1.0f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(SourcesInUse(), 0u);

    // With no fade time the source ends at the next update.
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->SetFadeTime(0.0f);
    jukeBox->StopMusic();
    EXPECT_NE(jukeBox->GetFadingSource(), nullptr);
    jukeBox->Update(0.0f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(SourcesInUse(), 0u);
}

TEST_F(JukeBoxes, UnknownPlaylistIsRefused)
{
    // A refused playlist change leaves the current playlist and playback untouched.
    const JukeBoxPointer jukeBox = new JukeBox({Track("a.wav", 3.0)});
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    EXPECT_FALSE(jukeBox->SetCurrentPlaylist("none"));
    EXPECT_EQ(jukeBox->GetCurrentPlaylist()->GetName(), "Default");
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_TRUE(jukeBox->IsPlaying());
}

TEST_F(JukeBoxes, StreamRestoresPlaylistsAndPlaysAgain)
{
    const std::string a = Track("a.wav", 3.0);
    const std::string b = Track("b.wav", 3.0);
    const JukeBoxPointer jukeBox = new JukeBox({a, b});
    Playlist* second = jukeBox->AddPlaylist("second");
    ASSERT_TRUE(second->AddTrack(b, 2));
    // A negative repeat count is accepted here and reads back as 0.
    ASSERT_TRUE(second->AddTrack(a, -3));
    jukeBox->SetRepeat(true);
    jukeBox->SetFadeTime(1.5f);
    ASSERT_TRUE(jukeBox->PlayMusic(1));

    const auto bytes = Written(jukeBox.Get());
    // No fade has started: the fade-out step, the fourth of the five floats
    // before the playing byte, is written as 0.
    EXPECT_EQ(FrameworkTesting::Bytes(bytes.end() - 9, bytes.end() - 5), (FrameworkTesting::Bytes{0, 0, 0, 0}));
    const JukeBoxPointer read = ReadBack<JukeBox>(bytes);
    ASSERT_NE(read.Get(), nullptr);
    ASSERT_EQ(read->GetTrackData().size(), 2u);
    EXPECT_EQ(read->GetTrackData()[0]->GetName(), a);
    EXPECT_EQ(read->GetTrackData()[1]->GetName(), b);
    // The stored playlists, no more.
    std::vector<std::string> names;
    for (const auto& playlist : read->GetPlaylists())
        names.push_back(playlist->GetName());
    ASSERT_EQ(names, (std::vector<std::string>{"Default", "second"}));
    const Playlist& readSecond = *read->GetPlaylists()[1];
    // Each restored playlist points back at the jukebox that read it, and its tracks share that
    // jukebox's track data.
    EXPECT_EQ(readSecond.GetOwner(), read.Get());
    EXPECT_EQ(TrackNames(readSecond), (std::vector<std::string>{b, a}));
    EXPECT_EQ(readSecond.GetTracks()[0].repeatCount, 2);
    EXPECT_EQ(readSecond.GetTracks()[1].repeatCount, 0);
    EXPECT_EQ(readSecond.GetTracks()[0].data, read->GetTrackData()[1]);
    // The current playlist is the default one, as it was when written.
    EXPECT_EQ(read->GetCurrentPlaylist(), read->GetPlaylists()[0].Get());
    EXPECT_TRUE(read->GetRepeat());
    EXPECT_FALSE(read->GetShuffle());
    EXPECT_EQ(read->GetFadeTime(), 1.5f);
    // Stored playing: its track starts again.
    EXPECT_EQ(read->GetCurrentTrack(), 1);
    EXPECT_TRUE(read->IsPlaying());
    EXPECT_EQ(read->GetCurrentSource()->GetSoundData(), read->GetTrackData()[1]);
    // Written again, the same bytes: a load adds nothing.
    EXPECT_EQ(Written(read.Get()), bytes);
}

// The game folder moved between the save and the load: the jukebox and its
// playlists find their music under the new folder's resources, from the
// names stored now and from the full names earlier saves hold.
TEST_F(JukeBoxes, ASaveLoadedInAnotherGameFolderPlaysItsMusic)
{
    const std::string a = Track("a.wav", 3.0);
    const std::string b = Track("b.wav", 3.0);
    const JukeBoxPointer jukeBox = new JukeBox({a, b});
    ASSERT_TRUE(jukeBox->AddPlaylist("second")->AddTrack(b, 0));
    ASSERT_TRUE(jukeBox->SetCurrentPlaylist("second"));
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    const auto bytes = Written(jukeBox.Get());
    // The last stored name of b is the second playlist's track.
    const auto earlier = FrameworkTesting::ReplaceStoredString(bytes, "\\Resources\\JukeBoxes\\b.wav", b);
    // The replacement must change the bytes, or both passes of the loop below would read the same
    // stream.
    ASSERT_NE(earlier, bytes);

    const KelTest::TemporaryFolder moved;
    // Only the resources are copied and the old folder stays, so the starts_with check shows names
    // resolve under the moved folder rather than the old one.
    std::filesystem::copy(Folder().Path() + "/Resources", moved.Path() + "/Resources",
                          std::filesystem::copy_options::recursive);
    // From here, names built from the game directory, TrackPath included, resolve against the
    // moved folder.
    PAL::SetExecutableDirectory(moved.Path().c_str());
    for (const auto& stored : {bytes, earlier}) {
        const JukeBoxPointer read = ReadBack<JukeBox>(stored);
        ASSERT_NE(read.Get(), nullptr);
        ASSERT_EQ(read->GetTrackData().size(), 2u);
        const Playlist* current = read->GetCurrentPlaylist();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetName(), "second");
        ASSERT_EQ(current->GetTrackCount(), 1);
        EXPECT_EQ(current->GetTracks()[0].fileName, TrackPath("b.wav"));
        EXPECT_TRUE(current->GetTracks()[0].fileName.starts_with(moved.Path()));
        EXPECT_TRUE(read->IsPlaying());
        EXPECT_EQ(read->GetCurrentSource()->GetSoundData(), read->GetTrackData()[1]);
        read->StopMusic();
    }
    // Restores the fixture's folder for the tests that follow.
    PAL::SetExecutableDirectory(Folder().Path().c_str());
}

TEST_F(JukeBoxes, StoredNamesStayUnderTheResources)
{
    const std::string a = Track("a.wav", 0.1);
    const std::string b = Track("b.wav", 0.1);
    const JukeBoxPointer jukeBox = new JukeBox({a, b});
    const auto bytes = Written(jukeBox.Get());
    // Same-length stand-ins for b's stored name, in the jukebox's list and in
    // the playlist's full names alike.
    const std::string stored = "\\Resources\\JukeBoxes\\b.wav";
    // Names differing only in the letter case of the first folder, or in '/' for '\\', still
    // resolve to b; the rest climb out with .., point at a folder holding no b.wav, or do not
    // begin with the resources folder, and are dropped.
    const std::pair<const char*, bool> names[] = {
        {"\\resources\\JukeBoxes\\b.wav", true},  {"\\resources\\..\\..\\..\\xb.wav", false},
        {"\\Resources\\JukeBoxes/b.wav", true},   {"\\Resources\\.\\JukeBox\\b.wav", false},
        {"xResources\\JukeBoxes\\b.wav", false},  {"\\Resourcesx\\JukeBoxe\\b.wav", false},
    };
    for (const auto& [name, accepted] : names) {
        // Equal length keeps every length field of the stream valid, so only the name's content
        // changes.
        ASSERT_EQ(std::string(name).size(), stored.size()) << name;
        auto hostile = bytes;
        // std::search resumes just past each copied name, so every occurrence is replaced until
        // none is left.
        for (auto at = hostile.begin();
             (at = std::search(at, hostile.end(), stored.begin(), stored.end())) != hostile.end();)
            at = std::copy(name, name + stored.size(), at);
        const JukeBoxPointer read = ReadBack<JukeBox>(hostile);
        ASSERT_NE(read.Get(), nullptr) << name;
        // A dropped b leaves one track both in the data and in the default playlist, with a still
        // first.
        const std::size_t count = accepted ? 2u : 1u;
        EXPECT_EQ(read->GetTrackData().size(), count) << name;
        ASSERT_EQ(read->GetPlaylists().size(), 1u) << name;
        EXPECT_EQ(read->GetPlaylists()[0]->GetTrackCount(), static_cast<int>(count)) << name;
        EXPECT_EQ(read->GetTrackData()[0]->GetName(), a) << name;
    }
}

// A level's track inside the resources folder, however its name is written
// ('\\' and '/' alike), plays on through a save and load three times over,
// and every save is the first one's bytes; a track outside it stays refused.
TEST_F(JukeBoxes, ATrackInsideTheResourcesSurvivesEveryLoad)
{
    Track("a.wav", 3.0);
    // A real file outside the resources, so the refused names fail on their place rather than on a
    // missing file.
    WriteTone("Saves", "outside.wav", 0.1);
    const std::pair<const char*, bool> names[] = {
        {"\\Resources\\JukeBoxes\\..\\JukeBoxes\\a.wav", true},
        {"\\Resources\\.\\JukeBoxes\\\\a.wav", true},
        {"\\Resources\\JukeBoxes/a.wav", true},
        {"/Resources/JukeBoxes/a.wav", true},
        {"/Resources\\JukeBoxes/a.wav", true},
        {"/resources/JukeBoxes/a.wav", true},
        {"\\Resources\\..\\Saves\\outside.wav", false},
        {"\\Resources\\JukeBoxes\\..\\..\\Saves\\outside.wav", false},
        {"/Resources/../Saves/outside.wav", false},
    };
    for (const auto& [name, inside] : names) {
        // Every name loads at construction, refused ones included; the place check shows up only
        // when the stream is read.
        const JukeBoxPointer jukeBox = new JukeBox({Kelvane::Game::GetDirectory() + name});
        ASSERT_EQ(jukeBox->GetTrackData().size(), 1u) << name;
        ASSERT_TRUE(jukeBox->PlayMusic(0)) << name;
        const auto bytes = Written(jukeBox.Get());
        jukeBox->StopMusic();
        auto saved = bytes;
        for (int load = 0; load < 3; ++load) {
            const JukeBoxPointer read = ReadBack<JukeBox>(saved);
            ASSERT_NE(read.Get(), nullptr) << name;
            EXPECT_EQ(read->GetTrackData().size(), inside ? 1u : 0u) << name << ' ' << load;
            EXPECT_EQ(read->IsPlaying(), inside) << name << ' ' << load;
            // Each round writes the loaded copy and reads that back, so a name must stay stable
            // through three saves.
            saved = Written(read.Get());
            if (inside) {
                EXPECT_EQ(saved, bytes) << name << ' ' << load;
            }
            read->StopMusic();
        }
    }
}

// A game folder inside folders named resources and Resources: a track's name
// is cut where the game's own resources begin, so the music plays on after a
// load.
TEST_F(JukeBoxes, AGameFolderInsideAResourcesFolderKeepsItsMusic)
{
    Track("a.wav", 3.0);
    const KelTest::TemporaryFolder outer;
    // The game sits under outer/resources/Resources/game, so the first resources folder in the
    // path is not the game's own.
    const std::string game = outer.Path() + "/resources/Resources/game";
    std::filesystem::create_directories(game);
    std::filesystem::copy(Folder().Path() + "/Resources", game + "/Resources", std::filesystem::copy_options::recursive);
    PAL::SetExecutableDirectory(game.c_str());
    const JukeBoxPointer jukeBox = new JukeBox({game + "/Resources/JukeBoxes/a.wav"});
    EXPECT_TRUE(jukeBox->PlayMusic(0));
    const auto bytes = Written(jukeBox.Get());
    jukeBox->StopMusic();
    const JukeBoxPointer read = ReadBack<JukeBox>(bytes);
    // Results are taken before the directory is restored, so a null read or a failed check still
    // lets the restore below run.
    const bool playing = read.Get() != nullptr && read->IsPlaying();
    const auto again = read.Get() != nullptr ? Written(read.Get()) : decltype(bytes){};
    if (read.Get() != nullptr)
        read->StopMusic();
    PAL::SetExecutableDirectory(Folder().Path().c_str());
    EXPECT_TRUE(playing);
    EXPECT_EQ(again, bytes);
}

// Saved part-way through a track, a repeat or a volume glide, a jukebox
// loads with the same counts: a save at once writes the same bytes, and the
// next track comes when it would have without the load.
TEST_F(JukeBoxes, ALoadKeepsWhereTheTrackWas)
{
    const std::string a = Track("a.wav", 3.0);
    const std::string b = Track("b.wav", 6.0);
    const std::string shortTrack = Track("short.wav", 0.1);
    // Each state is reached by a callback: 2.5 s into a 3 s track, 2.5 s into a 4 s glide, or one
    // repeat done on a short track repeated twice.
    const std::pair<const char*, std::function<void(JukeBox&)>> states[] = {
        {"part-way", [](JukeBox& jukeBox) { jukeBox.Update(2.5f); }},
        {"gliding",
         [](JukeBox& jukeBox) {
             jukeBox.SetMusicVolume(0.5f, 4.0f);
             jukeBox.Update(2.5f);
         }},
        {"repeated",
         [&](JukeBox& jukeBox) {
             Playlist* twice = jukeBox.AddPlaylist("twice");
             ASSERT_TRUE(twice->AddTrack(shortTrack, 2));
             ASSERT_TRUE(twice->AddTrack(b, 0));
             ASSERT_TRUE(jukeBox.SetCurrentPlaylist("twice"));
             ASSERT_TRUE(jukeBox.PlayMusic(0));
             UpdateAfterTheTrackEnds(jukeBox);
             ASSERT_EQ(jukeBox.GetRepeatsDone(), 1);
         }},
    };
    for (const auto& [name, reach] : states) {
        const JukeBoxPointer jukeBox = new JukeBox({a, b, shortTrack});
        ASSERT_TRUE(jukeBox->PlayMusic(0)) << name;
        jukeBox->Update(0.0f);
        reach(*jukeBox);
        // ASSERTs inside a callback only leave the callback, so failures are checked here.
        ASSERT_FALSE(HasFatalFailure()) << name;
        const auto bytes = Written(jukeBox.Get());
        jukeBox->StopMusic();
        const JukeBoxPointer read = ReadBack<JukeBox>(bytes);
        ASSERT_NE(read.Get(), nullptr) << name;
        EXPECT_TRUE(read->IsPlaying()) << name;
        // Writing the loaded copy at once must give the same bytes, so elapsed time, glide and
        // repeat counts all come back.
        EXPECT_EQ(Written(read.Get()), bytes) << name;
        read->StopMusic();
    }

    // Half a second before the end of a 3-second track: the next one starts
    // half a second after the load.
    const JukeBoxPointer jukeBox = new JukeBox({a, b});
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->Update(2.5f);
    // The copy is read before the original stops, so it holds the playing state at 2.5 s.
    const JukeBoxPointer read = ReadBack<JukeBox>(Written(jukeBox.Get()));
    jukeBox->StopMusic();
    ASSERT_NE(read.Get(), nullptr);
    // 0.25 s leaves a quarter second of a, still track 0; the next 0.25 s reaches its end and
    // starts b.
    read->Update(0.25f);
    EXPECT_EQ(read->GetCurrentTrack(), 0);
    read->Update(0.25f);
    EXPECT_EQ(read->GetCurrentTrack(), 1);
    EXPECT_TRUE(read->IsPlaying());
}

TEST_F(JukeBoxes, DamagedStreamsFailCleanly)
{
    const JukeBoxPointer jukeBox = new JukeBox({Track("a.wav", 0.1)});
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    const auto bytes = Written(jukeBox.Get());
    // Every prefix shorter than the whole stream, from empty to one byte short, must leave the
    // file failed.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile file(bytes.data(), static_cast<int>(length));
        file.ReadObject();
        EXPECT_TRUE(file.HasFailed()) << length;
    }

    // The current track, before the repeats, the three flags, the five
    // floats and the playing byte: one outside the playlist becomes -1.
    jukeBox->PauseMusic();
    auto paused = Written(jukeBox.Get());
    EXPECT_EQ(ReadBack<JukeBox>(paused)->GetCurrentTrack(), 0);
    // The track index sits 32 bytes from the end: an index of 4 bytes, repeats of 4, three flag
    // bytes, five 4-byte floats and the playing byte give 4 + 4 + 3 + 20 + 1 = 32.
    paused[paused.size() - 32] = 7;
    const JukeBoxPointer read = ReadBack<JukeBox>(paused);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetCurrentTrack(), -1);

    // A track count beyond the bytes left.
    auto counted = bytes;
    // A leading byte, a four-byte field, the class name and another four-byte field come before
    // the track count; setting its byte at head + 3 to 0x7F makes the count exceed the bytes left,
    // and ReadBack must then give null.
    const std::size_t head = 1 + 4 + std::string(JukeBox::kClassName).size() + 4;
    counted[head + 3] = 0x7F;
    EXPECT_EQ(ReadBack<JukeBox>(counted).Get(), nullptr);
}

} // namespace
