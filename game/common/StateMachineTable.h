#pragma once

#include "core/SmartPointer.h"
#include "framework/StateMachine.h"

#include <cstdint>
#include <span>
#include <string_view>

// The game's state machines are data: a table of states and a table of
// transitions, turned into a Kelvane::StateMachine by one call.

template <class T>
using StateAction = void (*)(T& owner, float dt);
template <class T>
using StateTest = bool (*)(T& owner, float dt);

// Null actions do nothing.
template <class T>
struct StateRow
{
    const char* name;
    StateAction<T> enter;
    StateAction<T> update;
    StateAction<T> exit;
    float minimumTime;
};

// Added to the from state in table order, which is the order they are tested.
template <class T>
struct TransitionRow
{
    const char* from;
    const char* to;
    StateTest<T> condition;
    float holdTime;
};

// The framework's conditions as table entries.
template <class T>
bool Always(T& owner, float dt)
{
    return Kelvane::ConditionTrue(owner, dt);
}
template <class T>
bool Never(T& owner, float dt)
{
    return Kelvane::ConditionFalse(owner, dt);
}

// The index of the state of that name, -1 when there is none.
template <class T>
constexpr std::int32_t StateIndex(std::span<const StateRow<T>> states, std::string_view name)
{
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (name == states[i].name)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// For a static_assert beside the tables: every name a transition or the
// initial state gives is a state's.
template <class T>
constexpr bool IsCompleteMachine(std::span<const StateRow<T>> states, std::span<const TransitionRow<T>> transitions,
                                 std::string_view initial)
{
    if (StateIndex(states, initial) < 0)
        return false;
    for (const TransitionRow<T>& row : transitions) {
        if (StateIndex(states, row.from) < 0 || StateIndex(states, row.to) < 0)
            return false;
    }
    return true;
}

// The machine name over the states, in table order, starting in initial,
// with minimum time 0 and that owner.
template <class T>
Core::SmartPointer<Kelvane::StateMachine<T>> BuildStateMachine(const char* name, std::span<const StateRow<T>> states,
                                                               std::span<const TransitionRow<T>> transitions,
                                                               const char* initial, T* owner)
{
    typename Kelvane::StateMachine<T>::States built;
    for (const StateRow<T>& row : states) {
        auto* state = new Kelvane::State<T>(row.minimumTime);
        state->SetName(row.name);
        if (row.enter)
            state->SetOnEnter(row.enter);
        if (row.update)
            state->SetOnUpdate(row.update);
        if (row.exit)
            state->SetOnExit(row.exit);
        built.push_back(state);
    }
    for (const TransitionRow<T>& row : transitions)
        built[static_cast<std::size_t>(StateIndex(states, row.from))]->AddTransition(StateIndex(states, row.to), row.condition, row.holdTime);
    Core::SmartPointer<Kelvane::StateMachine<T>> machine =
        new Kelvane::StateMachine<T>(std::move(built), StateIndex(states, initial), 0.0f, owner);
    machine->SetName(name);
    return machine;
}
