/*
 * Tests the generic state machine with GoogleTest by logging through an Owner what each update
 * does: entry, update and exit callbacks and condition checks. After the entering update, each
 * update first checks the current state's transitions; one that fires exits the state, enters its
 * target and updates it in the same step, otherwise the current state is updated. Scenarios cover
 * minimum and hold times, forced and unknown state names, nested machines and out-of-range
 * targets. Save, read and clone are tested by running a second machine on an owner at the same
 * step and requiring it to log exactly what the first logs.
 */
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "framework/SavedGameVersion.h"
#include "framework/StateMachine.h"
#include "framework/UpdateClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kelvane::ConditionTrue;

// Logs what the machine does with its states: "enter A", "update A",
// "exit A", and "check" for each call of its logging conditions.
struct Owner
{
    bool Go(float)
    {
        // Logging each call makes every check visible in the order the machine makes it.
        log.push_back("check");
        return go;
    }
    bool Scripted(float)
    {
        log.push_back("check");
        // Returns the script's entries one per call, and false once it runs out.
        return next < script.size() && script[next++];
    }
    // These log nothing, so a transition on them shows only through the callbacks it triggers.
    bool Leave(float) { return leave; }
    bool Back(float) { return back; }

    std::vector<std::string> log;
    bool go = false;
    bool leave = false;
    bool back = false;
    std::vector<bool> script;
    std::size_t next = 0;
    // The step the owner is in: the conditions of built machines read it.
    int step = 0;
};

using Machine = Kelvane::StateMachine<Owner>;
using MachinePointer = Core::SmartPointer<Machine>;
using StatePointer = Core::SmartPointer<Kelvane::State<Owner>>;

Kelvane::StateCallback<Owner> Logger(const std::string& entry)
{
    // The entry is captured by value, so the callback does not depend on the string passed in.
    return [entry](Owner& owner, float) { owner.log.push_back(entry); };
}

StatePointer Logged(const std::string& name, float minimumTime = 0.0f)
{
    // The minimum time is how long the machine stays in the state before checking any of its
    // transitions.
    StatePointer state = new Kelvane::State<Owner>(minimumTime);
    state->SetName(name);
    state->SetOnEnter(Logger("enter " + name));
    state->SetOnUpdate(Logger("update " + name));
    state->SetOnExit(Logger("exit " + name));
    return state;
}

// A (with its minimum time) going to B when the condition has held for
// holdTime.
MachinePointer AToB(Owner& owner, Kelvane::StateCondition<Owner> condition, float holdTime, float minimumTime = 0.0f)
{
    StatePointer a = Logged("A", minimumTime);
    a->AddTransition(1, std::move(condition), holdTime);
    // Index 1 is B and initial state 0 is A; the machine keeps the owner's address, so owner must
    // outlive its updates.
    return new Machine({a, Logged("B")}, 0, 0.0f, &owner);
}

// The default 0.25 s step keeps times exact in float: four steps make one second.
void Steps(Machine& machine, int count, float dt = 0.25f)
{
    for (int i = 0; i < count; ++i)
        machine.Update(dt);
}

struct Scenario
{
    const char* title;
    // run builds its own owner and machine and returns the owner's log, so each scenario starts
    // fresh.
    std::function<std::vector<std::string>()> run;
    std::vector<std::string> expected;
};

TEST(StateMachine, StepsThroughItsStatesAsItsTransitionsSay)
{
    const Scenario scenarios[] = {
        {"hold time 0 fires on the first check in which the condition holds",
         [] {
             Owner owner;
             // Step 1 only enters and updates A; step 2 checks and fails; with go set, step 3
             // checks, exits A, enters B and updates B, all in one update.
             const MachinePointer machine = AToB(owner, &Owner::Go, 0.0f);
             Steps(*machine, 2);
             owner.go = true;
             Steps(*machine, 1);
             return owner.log;
         },
         {"enter A", "update A", "check", "update A", "check", "exit A", "enter B", "update B"}},
        {"a minimum time of 1.0 first checks in the fourth step; no hold time gathers before",
         [] {
             Owner owner;
             owner.go = true;
             // Steps 2 to 4 bring time in A to 0.75 without a check; step 5 reaches 1.0, checks
             // and gathers 0.25 of the 0.5 hold; step 6 gathers 0.5 and fires.
             Steps(*AToB(owner, &Owner::Go, 0.5f, 1.0f), 6);
             return owner.log;
         },
         {"enter A", "update A", "update A", "update A", "update A", "check", "update A", "check", "exit A",
          "enter B", "update B"}},
        {"a condition that breaks needs its whole hold time again",
         [] {
             Owner owner;
             owner.script = {true, true, false, true, true, true};
             // Two true checks gather 0.5, the false third resets the hold to 0, and three more
             // true ones reach 0.75 on step 7.
             Steps(*AToB(owner, &Owner::Scripted, 0.75f), 7);
             return owner.log;
         },
         {"enter A", "update A", "check", "update A", "check", "update A", "check", "update A", "check", "update A",
          "check", "update A", "check", "exit A", "enter B", "update B"}},
        {"the current state's own name leaves it and enters it again in the next step",
         [] {
             Owner owner;
             const MachinePointer machine = AToB(owner, &Owner::Go, 0.0f);
             Steps(*machine, 1);
             // Naming the current state re-enters it on the next update, and that update checks no
             // transition.
             machine->SetState("A");
             Steps(*machine, 1);
             return owner.log;
         },
         {"enter A", "update A", "exit A", "enter A", "update A"}},
        {"a state set before the first update is the first entered",
         [] {
             Owner owner;
             Machine machine({Logged("A"), Logged("B")}, 0, 0.0f, &owner);
             // No update has run yet, so B becomes the state the first update enters and A is
             // never entered.
             machine.SetState("B");
             Steps(machine, 2);
             return owner.log;
         },
         {"enter B", "update B", "update B"}},
        {"leaving a nested machine resets it without its exit callback",
         [] {
             Owner owner;
             StatePointer x = Logged("X");
             x->AddTransition(1, &Owner::Go, 0.0f);
             // The nested machine starts without an owner; its transition from X to Y reads go,
             // and N's own transition to B reads leave.
             MachinePointer nested = new Machine({x, Logged("Y")}, 0, 0.0f, nullptr);
             nested->SetName("N");
             nested->SetOnEnter(Logger("enter N"));
             nested->SetOnExit(Logger("exit N"));
             nested->AddTransition(1, &Owner::Leave, 0.0f);
             StatePointer b = Logged("B");
             b->AddTransition(0, &Owner::Back, 0.0f);
             Machine machine({nested, b}, 0, 0.0f, &owner);
             machine.SetOwner(&owner);
             Steps(machine, 1);
             owner.go = true;
             Steps(machine, 1);
             owner.go = false;
             owner.leave = true;
             // Leaving N logs neither exit Y nor exit N, and step 4's return enters N at X again,
             // showing it was reset to its initial state.
             Steps(machine, 1);
             owner.leave = false;
             owner.back = true;
             Steps(machine, 1);
             return owner.log;
         },
         {"enter N", "enter X", "update X", "check", "exit X", "enter Y", "update Y", "enter B", "update B", "exit B",
          "enter N", "enter X", "update X"}},
        {"of two transitions ready in one check the earlier fires",
         [] {
             Owner owner;
             StatePointer a = Logged("A");
             // Both conditions hold at once; the transition added first, to B, wins.
             a->AddTransition(1, ConditionTrue, 0.0f);
             a->AddTransition(2, ConditionTrue, 0.0f);
             Machine machine({a, Logged("B"), Logged("C")}, 0, 0.0f, &owner);
             Steps(machine, 2);
             return owner.log;
         },
         {"enter A", "update A", "exit A", "enter B", "update B"}},
        {"a pending step advances no time and checks no transition",
         [] {
             Owner owner;
             owner.go = true;
             const MachinePointer machine = AToB(owner, &Owner::Go, 0.0f, 0.5f);
             Steps(*machine, 1);
             machine->SetState("A");
             // The re-entry step advances no time, so time in A is 0.25 after step 3 and first
             // reaches the 0.5 minimum in step 4.
             Steps(*machine, 3);
             return owner.log;
         },
         {"enter A", "update A", "exit A", "enter A", "update A", "update A", "check", "exit A", "enter B",
          "update B"}},
        {"ConditionTrue with hold 0 leaves in the update after the entry",
         [] {
             Owner owner;
             const MachinePointer machine = AToB(owner, ConditionTrue, 0.0f);
             // ConditionFalse keeps B, so step 3 only updates it; neither constant condition logs
             // a check.
             machine->GetStates()[1]->AddTransition(0, Kelvane::ConditionFalse, 0.0f);
             Steps(*machine, 3);
             return owner.log;
         },
         {"enter A", "update A", "exit A", "enter B", "update B", "update B"}},
        {"without an owner an update does nothing",
         [] {
             Owner owner;
             Machine machine({Logged("A")}, 0, 0.0f, nullptr);
             Steps(machine, 2);
             // Two updates without an owner log nothing and leave the entering update pending, so
             // the first update after SetOwner enters A.
             machine.SetOwner(&owner);
             Steps(machine, 1);
             return owner.log;
         },
         {"enter A", "update A"}},
        {"an unknown name changes nothing",
         [] {
             Owner owner;
             Machine machine({Logged("A"), Logged("B")}, 0, 0.0f, &owner);
             Steps(machine, 1);
             // A name matching no state is ignored, so A is updated, not re-entered.
             machine.SetState("none");
             Steps(machine, 1);
             return owner.log;
         },
         {"enter A", "update A", "update A"}},
        {"a target outside the state list changes nothing",
         [] {
             Owner owner;
             StatePointer a = Logged("A");
             // Both targets lie outside the one-state list, so A stays although both conditions
             // always hold.
             a->AddTransition(9, ConditionTrue, 0.0f);
             a->AddTransition(-2, ConditionTrue, 0.0f);
             Machine machine({a}, 0, 0.0f, &owner);
             Steps(machine, 3);
             return owner.log;
         },
         {"enter A", "update A", "update A", "update A"}},
    };
    for (const Scenario& scenario : scenarios)
        EXPECT_EQ(scenario.run(), scenario.expected) << scenario.title;
}

// At the game's updates of 1/60 s, a minimum or a hold time of whole
// seconds is met on the update that completes it: after 60, 120 and 180
// updates in the state, as 0.5 s after 30.
TEST(StateMachine, TimesOfWholeUpdatesAreMetOnTheirLastUpdate)
{
    constexpr float kUpdate = Kelvane::UpdateClock::kUpdateTime;
    const struct
    {
        float seconds;
        int updates;
    } cases[] = {{0.5f, 30}, {1.0f, 60}, {2.0f, 120}, {3.0f, 180}};
    for (const auto& c : cases) {
        for (const bool hold : {false, true}) {
            Owner owner;
            // The hold case sets the transition's hold time with no minimum; the other sets the
            // minimum time with a hold of 0.
            const MachinePointer machine =
                hold ? AToB(owner, ConditionTrue, c.seconds) : AToB(owner, ConditionTrue, 0.0f, c.seconds);
            // The first update enters A; the time in it counts from the next.
            Steps(*machine, 1, kUpdate);
            int updates = 0;
            // Counts updates after the entering one until the machine leaves A; the cap of 1000
            // ends the loop if the transition never fires.
            while (machine->GetCurrentStateName() == "A" && updates < 1000) {
                Steps(*machine, 1, kUpdate);
                ++updates;
            }
            EXPECT_EQ(updates, c.updates) << c.seconds << " s, " << (hold ? "hold" : "minimum") << " time";
        }
    }
}

TEST(StateMachine, ResetReturnsToTheInitialState)
{
    Owner owner;
    const MachinePointer machine = AToB(owner, ConditionTrue, 0.0f);
    Steps(*machine, 2);
    EXPECT_EQ(machine->GetCurrentStateName(), "B");
    // Reset returns to index 0, and the next update enters A again with its entry callback.
    machine->Reset(0.25f);
    EXPECT_EQ(machine->GetCurrentStateIndex(), 0);
    owner.log.clear();
    Steps(*machine, 1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enter A", "update A"}));
}

// A machine of the kind the game builds: a nested machine among plain
// states, minimum times and hold times, conditions on the owner's step.
MachinePointer Build(Owner* owner)
{
    // every(p) holds when the owner's step is a multiple of p, so the path through A, N's X and Y,
    // and B is set by the step counter alone.
    const auto every = [](int period) { return [period](Owner& o, float) { return o.step % period == 0; }; };
    StatePointer a = Logged("A", 0.5f);
    a->AddTransition(1, every(3), 0.25f);
    StatePointer x = Logged("X");
    x->AddTransition(1, every(2), 0.0f);
    StatePointer y = Logged("Y", 0.25f);
    y->AddTransition(0, every(5), 0.5f);
    // The nested machine gets the same owner, so its conditions read the same step.
    MachinePointer nested = new Machine({x, y}, 0, 0.0f, owner);
    nested->SetName("N");
    nested->SetOnEnter(Logger("enter N"));
    nested->AddTransition(2, every(7), 0.0f);
    StatePointer b = Logged("B");
    b->AddTransition(0, every(4), 0.25f);
    b->AddTransition(1, every(11), 0.0f);
    return new Machine({a, nested, b}, 0, 0.0f, owner);
}

// Runs both machines count steps in step with each other; what each owner
// logged meanwhile.
void RunTogether(Machine& first, Owner& firstOwner, Machine& second, Owner& secondOwner, int count)
{
    firstOwner.log.clear();
    secondOwner.log.clear();
    for (int i = 0; i < count; ++i) {
        // Both steps rise before either update so the two machines' conditions see the same step
        // value.
        ++firstOwner.step;
        ++secondOwner.step;
        first.Update(0.25f);
        second.Update(0.25f);
    }
}

TEST(StateMachine, ReadMachineContinuesLikeTheWrittenOne)
{
    Owner owner;
    const MachinePointer machine = Build(&owner);
    for (owner.step = 1; owner.step <= 9; ++owner.step)
        machine->Update(0.25f);
    // The loop leaves step at 10; decrementing restores 9, the step the last update saw, and other
    // starts from it too.
    --owner.step;
    Core::MemoryFile file;
    machine->Write(file);

    Owner other;
    other.step = owner.step;
    const MachinePointer read = Build(&other);
    const auto& buffer = file.GetBuffer();
    Core::MemoryFile in(buffer.GetData(), buffer.GetSize());
    // The conditions come from Build; the stream restores the machine's progress onto them.
    read->Read(in);
    ASSERT_FALSE(in.HasFailed());
    // Every written byte is consumed by the read.
    EXPECT_EQ(in.GetBytesLeft(), 0);
    EXPECT_EQ(read->GetCurrentStateName(), machine->GetCurrentStateName());

    RunTogether(*machine, owner, *read, other, 20);
    EXPECT_EQ(other.log, owner.log);
    // These entries show the 20 steps reach the nested machine and one of its transitions, so
    // equal logs cover more than plain states.
    EXPECT_NE(std::find(owner.log.begin(), owner.log.end(), "enter N"), owner.log.end());
    EXPECT_NE(std::find(owner.log.begin(), owner.log.end(), "exit X"), owner.log.end());
}

// A time read back is met on the update it would have been met on unsaved:
// twelve seconds, saved after 500 updates, after the 720th, whether the
// machine's time in its state or a transition's hold counts it. Float
// seconds lose ticks and meet it an update late.
TEST(StateMachine, ASavedTimeIsMetOnTheSameUpdateAfterItIsRead)
{
    constexpr float kUpdate = Kelvane::UpdateClock::kUpdateTime;
    constexpr int kSavedAfter = 500;
    constexpr int kMetAfter = 720;
    for (const bool hold : {false, true}) {
        const auto build = [hold](Owner& owner) {
            return hold ? AToB(owner, ConditionTrue, 12.0f) : AToB(owner, ConditionTrue, 0.0f, 12.0f);
        };
        Owner owner;
        const MachinePointer machine = build(owner);
        // The first update enters A.
        Steps(*machine, 1 + kSavedAfter, kUpdate);
        Core::MemoryFile file;
        machine->Write(file);
        Owner other;
        const MachinePointer read = build(other);
        Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
        read->Read(in);
        ASSERT_FALSE(in.HasFailed());
        int updates = kSavedAfter;
        // Counting resumes at 500, so the total includes the updates made before the save.
        while (read->GetCurrentStateName() == "A" && updates < 1000) {
            Steps(*read, 1, kUpdate);
            ++updates;
        }
        // 720 updates is 12 s at 60 updates per second.
        EXPECT_EQ(updates, kMetAfter) << (hold ? "hold" : "minimum") << " time";
    }
}

// A saved game of the previous version stores the machines' times in float
// seconds, and is read as it was written.
TEST(StateMachine, ARecordOfThePreviousVersionIsReadInSeconds)
{
    Core::MemoryFile file;
    // A: its transition to B (hold 12 s, held 2.5 s), name, minimum time.
    file.WriteInt32(1);
    file.WriteFloat(12.0f);
    file.WriteFloat(2.5f);
    Core::WriteString(file, "A");
    file.WriteFloat(0.0f);
    // B, without transitions.
    Core::WriteString(file, "B");
    file.WriteFloat(0.0f);
    // Time in state, current, pending, initial, first update.
    file.WriteFloat(2.5f);
    file.WriteInt32(0);
    // -1 marks that no state is pending.
    file.WriteInt32(-1);
    file.WriteInt32(0);
    file.WriteBool(false);

    Owner owner;
    const MachinePointer machine = AToB(owner, ConditionTrue, 12.0f);
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    // The record version tells Read to take the times as float seconds.
    in.SetRecordVersion(Kelvane::kPreviousSavedGameVersion);
    machine->Read(in);
    ASSERT_FALSE(in.HasFailed());
    EXPECT_EQ(in.GetBytesLeft(), 0);
    // The hold has 9.5 s to go: 38 updates of 0.25 s.
    Steps(*machine, 37);
    EXPECT_EQ(machine->GetCurrentStateName(), "A");
    Steps(*machine, 1);
    EXPECT_EQ(machine->GetCurrentStateName(), "B");
}

TEST(StateMachine, CloneDrivesItsNewOwnerNestedMachinesIncluded)
{
    Owner owner;
    const MachinePointer machine = Build(&owner);
    for (owner.step = 1; owner.step <= 5; ++owner.step)
        machine->Update(0.25f);
    --owner.step;
    // The clone then gets its own owner; the X entry in its log shows the nested machine follows
    // that owner too.
    const MachinePointer clone = static_cast<Machine*>(machine->Clone());
    Owner other;
    other.step = owner.step;
    clone->SetOwner(&other);

    RunTogether(*machine, owner, *clone, other, 20);
    EXPECT_EQ(other.log, owner.log);
    EXPECT_NE(std::find(other.log.begin(), other.log.end(), "enter X"), other.log.end());
}

TEST(StateMachine, StreamedIndicesOutsideTheStateListFailTheRead)
{
    Owner owner;
    StatePointer a = Logged("A");
    a->AddTransition(1, &Owner::Go, 0.0f);
    const MachinePointer machine = new Machine({a, Logged("B")}, 0, 0.0f, &owner);
    Core::MemoryFile file;
    machine->Write(file);
    const auto& buffer = file.GetBuffer();
    // Copied into a vector so each damaged copy starts from the intact bytes.
    const std::vector<std::uint8_t> bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());

    // The fields end with current, pending, initial and the flag; state A's
    // first transition target opens the stream.
    const std::pair<const char*, std::size_t> fields[] = {
        {"current", bytes.size() - 13},
        {"pending", bytes.size() - 9},
        {"initial", bytes.size() - 5},
        {"target", 0},
    };
    for (const auto& [name, offset] : fields) {
        auto damaged = bytes;
        // A 9 in the field's first byte makes it no valid index of the two states, whatever the
        // byte order.
        damaged[offset] = 9;
        Owner reader;
        StatePointer readA = Logged("A");
        readA->AddTransition(1, &Owner::Go, 0.0f);
        // The reader starts in state 1, B, so any field a failed read had applied would show as a
        // different state or log.
        const MachinePointer read = new Machine({readA, Logged("B")}, 1, 0.0f, &reader);
        Core::MemoryFile in(damaged.data(), static_cast<int>(damaged.size()));
        read->Read(in);
        EXPECT_TRUE(in.HasFailed()) << name;
        EXPECT_EQ(read->GetCurrentStateIndex(), 1) << name;
        Steps(*read, 2);
        // After the failed read the machine is as constructed: at B, which the next update enters.
        EXPECT_EQ(reader.log, (std::vector<std::string>{"enter B", "update B", "update B"})) << name;
    }
}

} // namespace
