/*
 * Tests Input::Keyboard against a scripted input source that the fixture installs, so that local
 * keyboards read it on each Update, while network keyboards take key state only from 12-byte
 * records passed to ApplyNetworkRecords. Each test sets source keys, calls Update, RepeatUpdate,
 * Reset or CancelWait in a set order, and checks the edge queries, replay lists, network records,
 * character mapping or Lua binding. A new keyboard ignores keys until its first wait ends, so most
 * tests begin with ReadyKeyboard. Between sub-cases, ReleaseAll empties the source so the next
 * keyboard starts clean.
 */
#include "platform/Keyboard.h"

#include "core/ScriptBinding.h"
#include "platform/EngineKeyTable.h"
#include "platform/KeyboardImp.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LuaTestState.h"
#include "tests/support/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using Input::KeyRecord;
using KelTest::HexBytes;

constexpr int kLeftKey = 32;    // engine index of the left arrow
constexpr int kLeftCode = 37;   // its virtual-key code
// Two numberings meet here: engine indices go to IsPressed and the other queries, while
// virtual-key codes go to SetKey, the replay key lists and the network records.
constexpr int kAKey = 53;
constexpr int kACode = 65;
constexpr int kZKey = 78;
constexpr int kZCode = 90;
// The shift codes have no engine constants here; the sided-modifier test below names the generic
// shift and the two sided shifts by their engine indices.
constexpr int kLeftShiftCode = 160;
constexpr int kRightShiftCode = 161;

class KeyboardTest : public ::testing::Test
{
protected:
    // Installing in the constructor makes every keyboard made in a test poll source_, unless a
    // test installs another source.
    KeyboardTest() { source_.Install(); }

    // A local keyboard whose first wait is over.
    Core::SmartPointer<Input::Keyboard> ReadyKeyboard()
    {
        Core::SmartPointer<Input::Keyboard> keyboard = Input::CreateKeyboard();
        // This Update ends the creation wait only if the source holds no key at that moment, as
        // NewKeyboardWaitsForEveryKeyToBeUp shows.
        keyboard->Update();
        return keyboard;
    }

    // The engine keys the keyboard reports held.
    static std::set<int> PressedKeys(const Input::Keyboard& keyboard)
    {
        std::set<int> keys;
        // Every engine index is probed, so the set also catches keys reported held that a test
        // never pressed.
        for (int key = 0; key < Input::kEngineKeyCount; ++key) {
            if (keyboard.IsPressed(key))
                keys.insert(key);
        }
        return keys;
    }

    // The returned vector is a copy, so the test's comparison does not depend on the keyboard's
    // buffer after the call.
    static std::vector<std::uint8_t> Collected(Input::Keyboard& keyboard)
    {
        const std::uint8_t* records = nullptr;
        // Starting at -1 means a call that leaves the count unset fails the zero check below.
        int byteCount = -1;
        keyboard.CollectNetworkRecords(&records, &byteCount);
        // A null pointer means there is nothing to send, and it must come with a zero count.
        if (!records) {
            EXPECT_EQ(byteCount, 0);
            return {};
        }
        return {records, records + byteCount};
    }

    Input::ScriptedInputSource source_;
};

TEST_F(KeyboardTest, FramesFollowTheEdgeRules)
{
    struct Frame
    {
        bool down; // the key in the source at this update
        // held is what IsPressed should answer, triggered is the answer for both IsTriggered and
        // IsDown, and up is the answer for IsUp.
        bool held;
        bool triggered;
        bool up;
        // The key went the other way and back since the last update: a tap
        // too short for any poll, or a release and a new press.
        bool flicked = false;
    };
    // In the second sequence, IsUp stays true from the first release through update 5 even while
    // the key is pressed again, and it clears only after an update that finds the key still up. In
    // the third, a tap between polls reads as one held and triggered update, followed by an up
    // update.
    const struct
    {
        const char* name;
        std::vector<Frame> frames;
    } sequences[] = {
        {"held three updates, then released",
         {{true, true, true, false},
          {true, true, false, false},
          {true, true, false, false},
          {false, false, false, true},
          {false, false, false, false}}},
        {"released and pressed again at once",
         {{true, true, true, false},
          {false, false, false, true},
          {true, true, true, true},
          {true, true, false, true},
          {false, false, false, true},
          {false, false, false, false}}},
        {"tapped between two updates, twice",
         {{false, true, true, false, true},
          {false, false, false, true},
          {false, false, false, false},
          {false, true, true, false, true},
          {false, false, false, true}}},
        {"released and pressed again between two updates",
         {{true, true, true, false},
          {true, true, true, true, true},
          {true, true, false, true},
          {false, false, false, true}}},
    };
    for (const auto& sequence : sequences) {
        // Each sequence gets a fresh ready keyboard, so no edge carries over from the sequence
        // before it.
        Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
        for (std::size_t i = 0; i < sequence.frames.size(); ++i) {
            const Frame& frame = sequence.frames[i];
            // A flick sets the opposite state first and then the frame's state, so the poll finds
            // the same level as before and can tell only from the source's changed press count.
            if (frame.flicked)
                source_.SetEngineKey(kLeftKey, !frame.down);
            source_.SetEngineKey(kLeftKey, frame.down);
            keyboard->Update();
            const std::string where = std::string(sequence.name) + ", update " + std::to_string(i + 1);
            EXPECT_EQ(keyboard->IsPressed(kLeftKey), frame.held) << where;
            EXPECT_EQ(keyboard->IsTriggered(kLeftKey), frame.triggered) << where;
            // In this table IsDown always answers the same as IsTriggered.
            EXPECT_EQ(keyboard->IsDown(kLeftKey), frame.triggered) << where;
            EXPECT_EQ(keyboard->IsUp(kLeftKey), frame.up) << where;

            // The lists name the key while it is held or just released.
            std::vector<std::uint8_t> keys;
            std::vector<KeyRecord> records;
            // The lists are expected to be non-empty exactly when the key is held or was just
            // released.
            const bool listed = keyboard->GetReplayLists(&keys, &records);
            EXPECT_EQ(listed, frame.held || frame.up) << where;
            if (listed) {
                EXPECT_EQ(keys, std::vector<std::uint8_t>{kLeftCode}) << where;
                const std::uint8_t triggered = frame.triggered ? 1 : 0;
                // A record repeats the held and triggered pair and then adds the up flag. Update 1
                // of the first sequence expects {1,1,1,1,0}.
                const KeyRecord expected{frame.held, triggered, frame.held, triggered, frame.up};
                EXPECT_EQ(records, std::vector<KeyRecord>{expected}) << where;
            }
        }
        // ReleaseAll leaves the source empty, so the next ReadyKeyboard is not held in its
        // creation wait.
        source_.ReleaseAll();
    }
}

// Another update of the same drawn frame takes the keys as the last update
// found them, whatever the source holds meanwhile: the edges last one update.
TEST_F(KeyboardTest, RepeatedUpdateHoldsTheKeysAsTheLastUpdateFoundThem)
{
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    std::vector<std::uint8_t> keys;
    std::vector<KeyRecord> records;
    source_.SetEngineKey(kLeftKey, true);
    keyboard->Update();
    source_.SetEngineKey(kLeftKey, false);
    // RepeatUpdate ignores the release in the source: the key stays held, and its trigger edge
    // from the last Update is dropped.
    keyboard->RepeatUpdate();
    EXPECT_TRUE(keyboard->IsPressed(kLeftKey));
    EXPECT_FALSE(keyboard->IsTriggered(kLeftKey));
    ASSERT_TRUE(keyboard->GetReplayLists(&keys, &records));
    // The record shows the key held but not triggered: {1,0,1,0,0}.
    EXPECT_EQ(records, (std::vector<KeyRecord>{{1, 0, 1, 0, 0}}));
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsUp(kLeftKey));
    // The up edge lasts one update as well, and once it is gone nothing is listed.
    keyboard->RepeatUpdate();
    EXPECT_FALSE(keyboard->IsUp(kLeftKey));
    EXPECT_FALSE(keyboard->GetReplayLists(&keys, &records));

    // A wait for released keys counts the repeated updates as updates, so it
    // lasts as long at any frame rate.
    source_.SetEngineKey(kLeftKey, true);
    keyboard->Update();
    // Reset while the key is held starts a wait. The 60 loops then give 60 Updates and 60 repeats,
    // 120 updates in all, which is the cap seen in the Reset test, so the Update after the loop
    // reports the key again.
    keyboard->Reset();
    for (int frame = 1; frame <= 60; ++frame) {
        keyboard->Update();
        keyboard->RepeatUpdate();
        ASSERT_FALSE(keyboard->IsPressed(kLeftKey)) << "frame " << frame;
    }
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(kLeftKey));
}

TEST_F(KeyboardTest, NewKeyboardWaitsForEveryKeyToBeUp)
{
    source_.SetEngineKey(kLeftKey, true);
    Core::SmartPointer<Input::Keyboard> keyboard = Input::CreateKeyboard();
    // A key held when the keyboard is created stays hidden for as long as it is held.
    for (int i = 0; i < 5; ++i) {
        keyboard->Update();
        EXPECT_FALSE(keyboard->IsPressed(kLeftKey));
    }
    // The release ends the creation wait, so the next press is a new trigger.
    source_.SetEngineKey(kLeftKey, false);
    keyboard->Update();
    source_.SetEngineKey(kLeftKey, true);
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(kLeftKey));
}

TEST_F(KeyboardTest, ResetWaitsForTheReleaseOrAtMost120Updates)
{
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    source_.SetEngineKey(kLeftKey, true);
    keyboard->Update();
    keyboard->Reset();
    // Reset hides the held key at once, before any Update.
    EXPECT_FALSE(keyboard->IsPressed(kLeftKey));
    // For 120 updates the held key is neither pressed nor listed. Update 121 reports it as both
    // pressed and triggered, like a fresh press.
    for (int i = 1; i <= 120; ++i) {
        keyboard->Update();
        ASSERT_FALSE(keyboard->IsPressed(kLeftKey)) << "update " << i;
        std::vector<std::uint8_t> keys;
        std::vector<KeyRecord> records;
        ASSERT_FALSE(keyboard->GetReplayLists(&keys, &records)) << "update " << i;
    }
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsPressed(kLeftKey));
    EXPECT_TRUE(keyboard->IsTriggered(kLeftKey));

    // A wait ended by the release counts afresh next time.
    keyboard->Reset();
    keyboard->Update();
    EXPECT_FALSE(keyboard->IsPressed(kLeftKey));
    source_.SetEngineKey(kLeftKey, false);
    keyboard->Update();
    // The release ends the wait without an up edge, because the keyboard never reported the key as
    // pressed.
    EXPECT_FALSE(keyboard->IsUp(kLeftKey));
    source_.SetEngineKey(kLeftKey, true);
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(kLeftKey));
}

TEST_F(KeyboardTest, MouseButtonKeepsTheKeyboardWaitingAndCancelWaitEndsIt)
{
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    // ReadyKeyboard has no key held, so this Reset starts a wait that only the mouse button,
    // pressed next, prolongs.
    keyboard->Reset();
    source_.SetButton(0, true);
    source_.SetEngineKey(kAKey, true);
    keyboard->Update();
    source_.SetEngineKey(kAKey, false);
    keyboard->Update();
    source_.SetEngineKey(kAKey, true);
    keyboard->Update();
    // Releasing and pressing A again does not end the wait while button 0 is held.
    EXPECT_FALSE(keyboard->IsPressed(kAKey));

    keyboard->CancelWait();
    // After CancelWait, the next Update reports A, held all along, as newly triggered.
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(kAKey));
}

TEST_F(KeyboardTest, PressedAndAnyKeySkipTheMouseButtons)
{
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    int key = -1;

    source_.SetButton(0, true);
    keyboard->CancelWait();
    keyboard->Update();
    // When no key is held, GetPressed and GetTriggered return false and leave the out value
    // untouched.
    EXPECT_FALSE(keyboard->GetPressed(&key));
    EXPECT_EQ(key, -1);
    EXPECT_FALSE(keyboard->GetTriggered(&key));
    EXPECT_EQ(key, -1);

    source_.ReleaseAll();
    source_.SetKey(kLeftShiftCode, true);
    keyboard->Update();
    ASSERT_TRUE(keyboard->GetPressed(&key));
    // A press of the left shift code is reported as 10, the index the next test names kShiftKey.
    EXPECT_EQ(key, 10);
    ASSERT_TRUE(keyboard->GetTriggered(&key));
    EXPECT_EQ(key, 10);

    source_.ReleaseAll();
    // Codes 1 to 5 held alone do not make AnyKey true, but code 6 does.
    for (int code = 1; code <= 5; ++code)
        source_.SetKey(code, true);
    keyboard->Update();
    EXPECT_FALSE(keyboard->AnyKey());
    source_.SetKey(6, true);
    keyboard->Update();
    EXPECT_TRUE(keyboard->AnyKey());
}

TEST_F(KeyboardTest, ATappedSidedModifierTapsTheGenericOneUnlessTheOtherSideIsHeld)
{
    constexpr int kShiftKey = 10;
    constexpr int kLeftShiftKey = 131;
    constexpr int kRightShiftKey = 132;
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    // A press and release before one Update is a tap: both the sided and the generic shift trigger
    // on that update.
    source_.SetKey(kLeftShiftCode, true);
    source_.SetKey(kLeftShiftCode, false);
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(kLeftShiftKey));
    EXPECT_TRUE(keyboard->IsTriggered(kShiftKey));
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsUp(kShiftKey));
    // This extra update clears the up edge, so the next part starts with no shift edges.
    keyboard->Update();

    source_.SetKey(kLeftShiftCode, true);
    keyboard->Update();
    source_.SetKey(kRightShiftCode, true);
    source_.SetKey(kRightShiftCode, false);
    // With left shift held, a right shift tap triggers only the right index. The generic shift
    // stays pressed with no new trigger and no up edge.
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(kRightShiftKey));
    EXPECT_TRUE(keyboard->IsPressed(kShiftKey));
    EXPECT_FALSE(keyboard->IsTriggered(kShiftKey));
    EXPECT_FALSE(keyboard->IsUp(kShiftKey));
}

// Press counts of two sources do not compare: a keyboard that moves to
// another source sees its taps from then on, not its earlier ones.
TEST_F(KeyboardTest, ANewSourcesEarlierPressesAreNoTaps)
{
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    source_.SetEngineKey(kAKey, true);
    source_.SetEngineKey(kAKey, false);
    Input::ScriptedInputSource other;
    other.SetEngineKey(kZKey, true);
    other.SetEngineKey(kZKey, false);
    // Installing other replaces source_ for the existing keyboard. A and Z were each tapped before
    // the switch.
    other.Install();
    keyboard->Update();
    // The first update after the switch reports no key, not even other's earlier Z tap.
    EXPECT_EQ(PressedKeys(*keyboard), std::set<int>{});
    other.SetEngineKey(kZKey, true);
    other.SetEngineKey(kZKey, false);
    // A Z tap on the new source after the switch does show, as a held key for one update.
    keyboard->Update();
    EXPECT_EQ(PressedKeys(*keyboard), std::set<int>{kZKey});
}

TEST_F(KeyboardTest, IndicesOutsideTheTableAnswerNothing)
{
    // Caps and num lock are set before the keyboard exists, and then every code is held, so every
    // index in the table reads pressed.
    source_.SetCapsLock(true);
    source_.SetNumLock(true);
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    for (int code = 0; code < 256; ++code)
        source_.SetKey(code, true);
    keyboard->Update();
    // Indices 0 and 195 answer, which marks the ends of the table that the out-of-range probes
    // below fall outside.
    ASSERT_TRUE(keyboard->IsPressed(0));
    ASSERT_TRUE(keyboard->IsPressed(195));
    for (int key : {-1, 196, 255, 256, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(keyboard->IsPressed(key)) << key;
        EXPECT_FALSE(keyboard->IsTriggered(key)) << key;
        EXPECT_FALSE(keyboard->IsDown(key)) << key;
        EXPECT_FALSE(keyboard->IsUp(key)) << key;
        EXPECT_EQ(keyboard->GetKeyAsChar(key), 0) << key;
    }
}

TEST_F(KeyboardTest, KeyAsCharFollowsTheUsLayout)
{
    enum Shift { kNoShift, kLeftShift, kRightShift };
    struct Case
    {
        int key;
        Shift shift;
        bool caps;
        bool num;
        int character;
    };
    std::vector<Case> cases = {
        {53, kNoShift, false, false, 'a'},  {53, kNoShift, true, false, 'A'},   {53, kLeftShift, true, false, 'a'},
        {78, kRightShift, false, false, 'Z'}, {43, kNoShift, false, false, '0'}, {43, kLeftShift, false, false, ')'},
        {44, kLeftShift, false, false, '!'}, {52, kRightShift, false, false, '('}, {83, kNoShift, false, true, '0'},
        {83, kNoShift, false, false, 0},     {92, kNoShift, false, true, '9'},    {97, kNoShift, false, true, '.'},
        {97, kNoShift, false, false, 0},     {93, kNoShift, false, false, '*'},   {94, kNoShift, false, false, '+'},
        {95, kNoShift, false, true, 0},      {96, kNoShift, false, false, '-'},   {98, kNoShift, false, false, '/'},
        {9, kNoShift, false, false, 10},     {7, kNoShift, false, false, 9},      {27, kNoShift, false, false, ' '},
        {102, kNoShift, false, false, 0},    {32, kLeftShift, true, true, 0},     {166, kLeftShift, false, false, 0},
    };
    // Engine indices 155 to 165 take these pairs in order: the first character unshifted, the
    // second with left shift.
    const char* const oemRows[] = {";:", "=+", ",<", "-_", ".>", "/?", "`~", "[{", "\\|", "]}", "'\""};
    for (int i = 0; i < 11; ++i) {
        cases.push_back({155 + i, kNoShift, false, false, oemRows[i][0]});
        cases.push_back({155 + i, kLeftShift, false, false, oemRows[i][1]});
    }

    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    for (const Case& c : cases) {
        source_.ReleaseAll();
        // Each case sets both shift sides and both locks afresh, then updates so the keyboard
        // takes that state.
        source_.SetKey(kLeftShiftCode, c.shift == kLeftShift);
        source_.SetKey(kRightShiftCode, c.shift == kRightShift);
        source_.SetCapsLock(c.caps);
        source_.SetNumLock(c.num);
        keyboard->Update();
        EXPECT_EQ(keyboard->GetKeyAsChar(c.key), c.character)
            << "key " << c.key << ", shift " << c.shift << ", caps " << c.caps << ", num " << c.num;
    }
}

TEST_F(KeyboardTest, CollectsTheRecordsOfActiveKeysInItsOwnBuffer)
{
    Core::SmartPointer<Input::Keyboard> first = ReadyKeyboard();
    // A fresh keyboard with nothing held hands out a null buffer and a zero count.
    EXPECT_TRUE(Collected(*first).empty());

    source_.SetEngineKey(kLeftKey, true);
    first->Update();
    const std::uint8_t* firstRecords = nullptr;
    int firstCount = 0;
    first->CollectNetworkRecords(&firstRecords, &firstCount);
    // One held key gives one 12-byte record.
    ASSERT_EQ(firstCount, 12);
    EXPECT_EQ(std::vector<std::uint8_t>(firstRecords, firstRecords + firstCount),
              HexBytes("01 01 01 01 00 00 00 00 25 00 00 00"));

    source_.ReleaseAll();
    // Made now, it has seen no press of the left key.
    Core::SmartPointer<Input::Keyboard> second = ReadyKeyboard();
    source_.SetEngineKey(kAKey, true);
    second->Update();
    EXPECT_EQ(Collected(*second), HexBytes("01 01 01 01 00 00 00 00 41 00 00 00"));
    EXPECT_EQ(std::vector<std::uint8_t>(firstRecords, firstRecords + firstCount),
              HexBytes("01 01 01 01 00 00 00 00 25 00 00 00"));

    // Records come in code order, a released key with its up byte.
    source_.SetEngineKey(kLeftKey, true);
    // The first keyboard was not updated since ReleaseAll, so it still sees left as held and A as
    // newly pressed. The next Update releases left.
    first->Update();
    source_.SetEngineKey(kLeftKey, false);
    first->Update();
    EXPECT_EQ(Collected(*first), HexBytes("00 00 00 00 01 00 00 00 25 00 00 00"
                                          "01 00 01 00 00 00 00 00 41 00 00 00"));

    Core::SmartPointer<Input::Keyboard> remote = Input::CreateNetworkKeyboard();
    const std::vector<std::uint8_t> record = HexBytes("01 01 01 01 00 00 00 00 25 00 00 00");
    // A network keyboard given records still has nothing of its own to collect.
    remote->ApplyNetworkRecords(record.data(), static_cast<int>(record.size()));
    EXPECT_TRUE(Collected(*remote).empty());
}

TEST_F(KeyboardTest, RemoteKeyboardTakesWholeRecordsOnly)
{
    const std::string left = "01 01 01 01 00 00 00 00 25 00 00 00";
    const std::string a = "01 00 01 00 00 00 00 00 41 00 00 00";
    const struct
    {
        const char* name;
        std::string bytes;
        bool nullRecords;
        int byteCount; // -1: the size of bytes
        std::set<int> pressed;
    } cases[] = {
        {"two records", left + a, false, -1, {kLeftKey, kAKey}},
        {"two records and a stray byte", left + a + "07", false, -1, {kLeftKey, kAKey}},
        {"codes outside 0 to 255", "01 00 00 00 00 00 00 00 2C 01 00 00" "01 00 00 00 00 00 00 00 FF FF FF FF" + a,
         false, -1, {kAKey}},
        {"less than a record", left, false, 11, {}},
        {"null records", left, true, 12, {kZKey}},
        {"negative count", left, false, INT_MIN, {kZKey}},
    };
    const std::vector<std::uint8_t> z = HexBytes("01 01 01 01 00 00 00 00 5A 00 00 00");
    // Each case starts from a remote keyboard holding only Z, so the pressed set shows whether the
    // call replaced that state. Whole records are taken and a trailing partial record is dropped.
    // Records with codes outside 0 to 255 are skipped. Fewer bytes than one record clear
    // everything, while a null pointer or a negative count leaves Z held.
    for (const auto& c : cases) {
        Core::SmartPointer<Input::Keyboard> remote = Input::CreateNetworkKeyboard();
        remote->ApplyNetworkRecords(z.data(), static_cast<int>(z.size()));
        const std::vector<std::uint8_t> bytes = HexBytes(c.bytes);
        const int count = c.byteCount == -1 ? static_cast<int>(bytes.size()) : c.byteCount;
        remote->ApplyNetworkRecords(c.nullRecords ? nullptr : bytes.data(), count);
        EXPECT_EQ(PressedKeys(*remote), c.pressed) << c.name;
    }

    // The record's five bytes arrive as they were sent.
    Core::SmartPointer<Input::Keyboard> remote = Input::CreateNetworkKeyboard();
    const std::vector<std::uint8_t> bytes = HexBytes(left + a);
    remote->ApplyNetworkRecords(bytes.data(), static_cast<int>(bytes.size()));
    // The left record's triggered byte makes it both triggered and down; the A record has zero
    // there.
    EXPECT_TRUE(remote->IsTriggered(kLeftKey));
    EXPECT_TRUE(remote->IsDown(kLeftKey));
    EXPECT_FALSE(remote->IsTriggered(kAKey));
    // Never polled.
    source_.SetEngineKey(kZKey, true);
    // Update does not poll the source for a network keyboard, so Z, held in the source, never
    // appears.
    remote->Update();
    EXPECT_EQ(PressedKeys(*remote), (std::set<int>{kLeftKey, kAKey}));
}

TEST_F(KeyboardTest, LocalKeyboardIgnoresNetworkRecords)
{
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    source_.SetEngineKey(kLeftKey, true);
    keyboard->Update();
    const std::vector<std::uint8_t> bytes = HexBytes("01 01 01 01 00 00 00 00 41 00 00 00");
    // A local keyboard drops network records: A is not added and left stays held.
    keyboard->ApplyNetworkRecords(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(PressedKeys(*keyboard), std::set<int>{kLeftKey});
}

TEST_F(KeyboardTest, ReplayListsHandOverTheListedKeys)
{
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    EXPECT_EQ(keyboard->GetReplayStopKey(), 22);
    keyboard->SetReplayStopKey(102);
    EXPECT_EQ(keyboard->GetReplayStopKey(), 102);

    // The sentinel entries show that a false return leaves both vectors as they were.
    std::vector<std::uint8_t> keys{99};
    std::vector<KeyRecord> records{KeyRecord{9, 9, 9, 9, 9}};
    EXPECT_FALSE(keyboard->GetReplayLists(&keys, &records));
    EXPECT_EQ(keys, std::vector<std::uint8_t>{99});
    EXPECT_EQ(records, (std::vector<KeyRecord>{KeyRecord{9, 9, 9, 9, 9}}));

    source_.SetEngineKey(kLeftKey, true);
    keyboard->Update();
    ASSERT_TRUE(keyboard->GetReplayLists(&keys, &records));
    EXPECT_EQ(keys, std::vector<std::uint8_t>{kLeftCode});
    // A first press lists its code with the record {1,1,1,1,0}.
    EXPECT_EQ(records, (std::vector<KeyRecord>{KeyRecord{1, 1, 1, 1, 0}}));

    // Unequal lists go as far as the shorter; every other key is cleared.
    const std::vector<std::uint8_t> replayKeys{kACode, kZCode};
    const std::vector<KeyRecord> replayRecords{KeyRecord{1, 0, 1, 0, 0}};
    // Only the first key is paired with a record, so Z is dropped. A becomes held without a
    // trigger, and left, held until now, is cleared.
    keyboard->SetFromReplayLists(replayKeys, replayRecords);
    EXPECT_EQ(PressedKeys(*keyboard), std::set<int>{kAKey});
    EXPECT_FALSE(keyboard->IsTriggered(kAKey));
}

TEST_F(KeyboardTest, OnlyTheLocalKeyboardIsProcessWideAndOnlyWhileItLives)
{
    // Only a local keyboard registers as GetKeyboard. Creating a network keyboard neither sets nor
    // replaces it, and destroying the local one clears it.
    EXPECT_EQ(Input::GetKeyboard(), nullptr);
    {
        Core::SmartPointer<Input::Keyboard> keyboard = Input::CreateKeyboard();
        EXPECT_EQ(Input::GetKeyboard(), keyboard.Get());
        Core::SmartPointer<Input::Keyboard> remote = Input::CreateNetworkKeyboard();
        EXPECT_EQ(Input::GetKeyboard(), keyboard.Get());
    }
    EXPECT_EQ(Input::GetKeyboard(), nullptr);
    Core::SmartPointer<Input::Keyboard> remote = Input::CreateNetworkKeyboard();
    EXPECT_EQ(Input::GetKeyboard(), nullptr);
}

TEST_F(KeyboardTest, ScriptTableAnswersByEngineIndex)
{
    const Core::Script::BindingTable& table = Input::KeyboardImp::GetScriptTable();
    EXPECT_STREQ(table.className, "KeyboardImp");
    EXPECT_EQ(table.methods.size(), 8u);
    // AuditTable returns an empty result for this table, and the table has exactly eight methods.
    EXPECT_TRUE(Core::Script::AuditTable(table).empty());

    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    KelTest::LuaTestState state;
    // The keyboard object is pushed and then bound to the global name the scripts use.
    keyboard->PushToScript(state.Get());
    lua_setglobal(state.Get(), "keyboard");

    // With nothing held, GetPressed and GetTriggered return no values at all, not nil.
    // GetKeyAsChar(53) gives 97, the code of 'a', and without an argument it returns nothing.
    EXPECT_EQ(state.Run("assert(select('#', keyboard:GetPressed()) == 0)"
                        "assert(select('#', keyboard:GetTriggered()) == 0)"
                        "assert(keyboard:AnyKey() == false)"
                        "assert(keyboard:GetKeyAsChar(53) == 97)"
                        "assert(select('#', keyboard:GetKeyAsChar()) == 0)"),
              "");

    source_.SetEngineKey(kLeftKey, true);
    keyboard->Update();
    // 2^40 + 32 does not wrap around to index 32. A missing or nil index returns no values.
    EXPECT_EQ(state.Run("assert(keyboard:IsPressed(32) == true)"
                        "assert(keyboard:IsTriggered(32) == true)"
                        "assert(keyboard:IsDown(32) == true)"
                        "assert(keyboard:IsUp(32) == false)"
                        "assert(keyboard:IsPressed(33) == false)"
                        "assert(keyboard:IsPressed(2^40 + 32) == false)"
                        "assert(select('#', keyboard:IsPressed()) == 0)"
                        "assert(select('#', keyboard:IsUp(nil)) == 0)"
                        "assert(keyboard:AnyKey() == true)"
                        "assert(keyboard:GetPressed() == 32)"
                        "assert(keyboard:GetTriggered() == 32)"),
              "");
    // A string index raises a script error, so Run returns a message that is not empty.
    EXPECT_NE(state.Run("keyboard:IsPressed('left')"), "");
}

// The index door of the input rows (they have no setters): every number reads
// as a defined index, and none outside the table answers anything.
TEST_F(KeyboardTest, ScriptIndicesOfAnyNumberAnswerOnlyInsideTheTable)
{
    Core::SmartPointer<Input::Keyboard> keyboard = ReadyKeyboard();
    // Every code is held, so any index inside the table reads as pressed and down but never up.
    for (int code = 0; code < 256; ++code)
        source_.SetKey(code, true);
    keyboard->Update();
    KelTest::LuaTestState state;
    keyboard->PushToScript(state.Get());
    lua_setglobal(state.Get(), "keyboard");
    struct Case
    {
        const char* index;
        bool inside;
    };
    // NaN, the infinities, 1e39 and the values just past the 32-bit range read as outside the
    // table. 32.7 is inside, as is 195, the last index.
    const Case cases[] = {
        {"0/0", false},   {"math.huge", false}, {"-math.huge", false}, {"1e39", false}, {"2^31", false},
        {"-2^31 - 1", false}, {"-1", false},    {"0", true},           {"32.7", true},  {"195", true},
    };
    for (const Case& c : cases) {
        const std::string expected = c.inside ? "true" : "false";
        const std::string check = std::string("local i = ") + c.index + " assert(keyboard:IsPressed(i) == " + expected +
                                  " and keyboard:IsDown(i) == " + expected + " and keyboard:IsUp(i) == false)" +
                                  (c.inside ? "" : " assert(keyboard:GetKeyAsChar(i) == 0)");
        EXPECT_EQ(state.Run(check.c_str()), "") << c.index;
    }
}

} // namespace
