#pragma once

#include "core/File.h"
#include "core/Object.h"
#include "core/SmartPointer.h"
#include "framework/SavedGameVersion.h"
#include "framework/StepTime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Finite-state machines owned by an object of type T: states with enter,
// update and exit callbacks and timed, guarded transitions. A machine is a
// state itself, so machines nest. Conditions and callbacks are member
// functions of T, or free functions of (T&, float), called with the owner
// and the frame's time step. Times add up step by step in StepTime, so a
// minimum or hold time that is a whole number of steps is met on its last
// step.

namespace Kelvane {

template <class T>
using StateCondition = std::function<bool(T&, float)>;
template <class T>
using StateCallback = std::function<void(T&, float)>;

// Conditions for any owner: one always holds, one never does.
struct ConditionTrueType
{
    template <class T>
    bool operator()(T&, float) const
    {
        return true;
    }
};
struct ConditionFalseType
{
    template <class T>
    bool operator()(T&, float) const
    {
        return false;
    }
};
inline constexpr ConditionTrueType ConditionTrue{};
inline constexpr ConditionFalseType ConditionFalse{};

template <class T>
struct StateTransition
{
    // Index of the state to go to in the machine's list.
    std::int32_t target = -1;
    StateCondition<T> condition;
    // Seconds the condition must hold without a break.
    float holdTime = 0.0f;
    // How long it has held so far.
    StepTime elapsed;
};

template <class T>
class StateBase : public Core::Object
{
public:
    using Transition = StateTransition<T>;

    explicit StateBase(float minimumTime = 0.0f)
        : minimumTime_(minimumTime)
    {
    }

    void SetOnEnter(StateCallback<T> callback) { onEnter_ = std::move(callback); }
    void SetOnExit(StateCallback<T> callback) { onExit_ = std::move(callback); }
    void AddTransition(std::int32_t target, StateCondition<T> condition, float holdTime)
    {
        transitions_.push_back({target, std::move(condition), holdTime, StepTime()});
    }
    std::vector<Transition>& GetTransitions() { return transitions_; }
    const std::vector<Transition>& GetTransitions() const { return transitions_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    // Seconds the machine stays in the state before its transitions count.
    void SetMinimumTime(float seconds) { minimumTime_ = seconds; }
    float GetMinimumTime() const { return minimumTime_; }

    // A copy with the same callbacks, transitions and their elapsed times.
    Core::Object* Clone() const override = 0;
    virtual void ResetTransitions(T&, float)
    {
        for (Transition& transition : transitions_)
            transition.elapsed = StepTime();
    }
    virtual void Update(T& owner, float dt) = 0;
    virtual void Enter(T& owner, float dt) { Run(onEnter_, owner, dt); }
    virtual void Exit(T& owner, float dt) { Run(onExit_, owner, dt); }
    // The target of the first transition, in list order, whose condition
    // has held for its hold time; -1 when none has. A condition that fails
    // starts its hold time again.
    virtual std::int32_t CheckTransitions(T& owner, float dt)
    {
        for (Transition& transition : transitions_) {
            if (!transition.condition || !transition.condition(owner, dt)) {
                transition.elapsed = StepTime();
                continue;
            }
            transition.elapsed += dt;
            if (transition.elapsed.Reached(transition.holdTime)) {
                transition.elapsed = StepTime();
                const std::int32_t target = transition.target;
                ResetTransitions(owner, dt);
                return target;
            }
        }
        return -1;
    }

    // Per transition its target, hold time and elapsed time (in whole ticks,
    // so that it loads as it was), then the name and the minimum time. No
    // count: reading fills the transitions the state's builder made.
    void Write(Core::File& file) override
    {
        for (const Transition& transition : transitions_) {
            file.WriteInt32(transition.target);
            file.WriteFloat(transition.holdTime);
            transition.elapsed.Write(file);
        }
        Core::WriteString(file, name_);
        file.WriteFloat(minimumTime_);
    }
    void Read(Core::File& file) override
    {
        std::vector<Transition> transitions = transitions_;
        for (Transition& transition : transitions) {
            file.ReadInt32(transition.target);
            file.ReadFloat(transition.holdTime);
            ReadTime(file, transition.elapsed);
        }
        std::string name;
        float minimumTime = minimumTime_;
        Core::ReadString(file, name);
        file.ReadFloat(minimumTime);
        if (file.HasFailed())
            return;
        transitions_ = std::move(transitions);
        name_ = std::move(name);
        minimumTime_ = minimumTime;
    }

protected:
    StateBase(const StateBase&) = default;

    // A time as the record's version stores it: whole ticks, or float
    // seconds in the previous version.
    static void ReadTime(Core::File& file, StepTime& time)
    {
        if (!HoldsPreviousSavedGame(file)) {
            time.Read(file);
            return;
        }
        float seconds = 0.0f;
        file.ReadFloat(seconds);
        time = StepTime(seconds);
    }

    static void Run(const StateCallback<T>& callback, T& owner, float dt)
    {
        if (callback)
            callback(owner, dt);
    }

private:
    std::vector<Transition> transitions_;
    std::string name_;
    StateCallback<T> onEnter_;
    StateCallback<T> onExit_;
    float minimumTime_ = 0.0f;
};

template <class T>
class State : public StateBase<T>
{
public:
    explicit State(float minimumTime = 0.0f)
        : StateBase<T>(minimumTime)
    {
    }
    State(const State&) = default;

    Core::Object* Clone() const override { return new State(*this); }
    void Update(T& owner, float dt) override { StateBase<T>::Run(onUpdate_, owner, dt); }
    void SetOnUpdate(StateCallback<T> callback) { onUpdate_ = std::move(callback); }

private:
    StateCallback<T> onUpdate_;
};

template <class T>
class StateMachine : public StateBase<T>
{
public:
    using States = std::vector<Core::SmartPointer<StateBase<T>>>;

    // Idle until the first update enters the initial state.
    StateMachine(States states, std::int32_t initial, float minimumTime, T* owner)
        : StateBase<T>(minimumTime)
        , states_(std::move(states))
        , owner_(owner)
        , current_(initial)
        , initial_(initial)
    {
    }
    // Every state cloned; the machine's own state part, time, indices, flag
    // and owner copied.
    StateMachine(const StateMachine& other)
        : StateBase<T>(other)
        , owner_(other.owner_)
        , timeInState_(other.timeInState_)
        , current_(other.current_)
        , pending_(other.pending_)
        , initial_(other.initial_)
        , firstUpdate_(other.firstUpdate_)
    {
        for (const auto& state : other.states_)
            states_.push_back(static_cast<StateBase<T>*>(state->Clone()));
    }

    Core::Object* Clone() const override { return new StateMachine(*this); }

    // One step, with the stored owner; nothing without one.
    void Update(float dt) { UpdateWithOwner(dt); }
    void UpdateWithOwner(float dt)
    {
        if (owner_)
            Update(*owner_, dt);
    }
    // Back to the initial state, entered again at the next update.
    void Reset(float dt) { ResetWithOwner(dt); }
    void ResetWithOwner(float dt)
    {
        if (owner_)
            Reset(*owner_, dt);
    }

    // One step: the first update enters the current state; a pending state
    // is left for at once; otherwise time passes and, after the state's
    // minimum time, its transitions are checked. The (new) current state's
    // update runs in every step.
    void Update(T& owner, float dt) override
    {
        StateBase<T>* state = StateAt(current_);
        if (!state)
            return;
        if (firstUpdate_) {
            timeInState_ = StepTime();
            firstUpdate_ = false;
            state->Enter(owner, dt);
        } else if (pending_ >= 0) {
            timeInState_ = StepTime();
            state = ChangeTo(pending_, owner, dt);
            pending_ = -1;
        } else {
            timeInState_ += dt;
            if (timeInState_.Reached(state->GetMinimumTime())) {
                // A target outside the list leaves the state as it is.
                const std::int32_t target = state->CheckTransitions(owner, dt);
                if (StateAt(target)) {
                    timeInState_ = StepTime();
                    state = ChangeTo(target, owner, dt);
                }
            }
        }
        state->Update(owner, dt);
    }
    void Reset(T& owner, float dt)
    {
        timeInState_ = StepTime();
        current_ = initial_;
        firstUpdate_ = true;
        pending_ = -1;
        for (const auto& state : states_)
            state->ResetTransitions(owner, dt);
    }
    void ResetTransitions(T& owner, float dt) override { Reset(owner, dt); }
    // Leaving a nested machine resets it; its exit callback does not run.
    void Exit(T& owner, float dt) override { Reset(owner, dt); }

    // The first state of that name: current before the first update,
    // otherwise entered at the next update. An unknown name changes nothing.
    void SetState(const std::string& name)
    {
        for (std::size_t i = 0; i < states_.size(); ++i) {
            if (states_[i]->GetName() != name)
                continue;
            if (firstUpdate_)
                current_ = static_cast<std::int32_t>(i);
            else
                pending_ = static_cast<std::int32_t>(i);
            return;
        }
    }

    // Also the owner of every nested machine.
    void SetOwner(T* owner)
    {
        owner_ = owner;
        for (const auto& state : states_) {
            if (auto* machine = dynamic_cast<StateMachine*>(state.Get()))
                machine->SetOwner(owner);
        }
    }
    T* GetOwner() const { return owner_; }

    std::int32_t GetCurrentStateIndex() const { return current_; }
    // Empty when the current index names no state.
    std::string GetCurrentStateName() const
    {
        const StateBase<T>* state = StateAt(current_);
        return state ? state->GetName() : std::string();
    }
    const States& GetStates() const { return states_; }

    // Every state's own form, then time in state, current, pending and
    // initial index and the first-update flag. The machine's own
    // transitions, name and minimum time are not written, nor is any count.
    void Write(Core::File& file) override
    {
        for (const auto& state : states_)
            state->Write(file);
        timeInState_.Write(file);
        file.WriteInt32(current_);
        file.WriteInt32(pending_);
        file.WriteInt32(initial_);
        file.WriteBool(firstUpdate_);
    }
    // Fills a machine built with the same states. Indices outside the state
    // list fail the read.
    void Read(Core::File& file) override
    {
        for (const auto& state : states_)
            state->Read(file);
        StepTime timeInState;
        std::int32_t current = 0;
        std::int32_t pending = 0;
        std::int32_t initial = 0;
        bool firstUpdate = false;
        StateBase<T>::ReadTime(file, timeInState);
        file.ReadInt32(current);
        file.ReadInt32(pending);
        file.ReadInt32(initial);
        file.ReadBool(firstUpdate);
        if (!StateAt(current) || !StateAt(initial) || (pending != -1 && !StateAt(pending)) || !TargetsInList())
            file.MarkFailed();
        if (file.HasFailed())
            return;
        timeInState_ = timeInState;
        current_ = current;
        pending_ = pending;
        initial_ = initial;
        firstUpdate_ = firstUpdate;
    }

private:
    StateBase<T>* StateAt(std::int32_t index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= states_.size())
            return nullptr;
        return states_[static_cast<std::size_t>(index)].Get();
    }
    // Leaves the current state for the state at index (which exists) and
    // enters it.
    StateBase<T>* ChangeTo(std::int32_t index, T& owner, float dt)
    {
        StateAt(current_)->Exit(owner, dt);
        current_ = index;
        StateBase<T>* state = StateAt(index);
        state->Enter(owner, dt);
        return state;
    }
    bool TargetsInList() const
    {
        for (const auto& state : states_) {
            for (const auto& transition : state->GetTransitions()) {
                if (!StateAt(transition.target))
                    return false;
            }
        }
        return true;
    }

    States states_;
    // Not counted: the owner holds the machine.
    T* owner_ = nullptr;
    StepTime timeInState_;
    std::int32_t current_ = 0;
    // A state asked for by SetState, -1 when none.
    std::int32_t pending_ = -1;
    std::int32_t initial_ = 0;
    // Set until the first update enters the current state.
    bool firstUpdate_ = true;
};

} // namespace Kelvane
