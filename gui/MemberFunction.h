#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace GUI {

// An event handler: something to invoke with the event's arguments.
template <typename... Args>
class MemberFunctionBase
{
public:
    virtual ~MemberFunctionBase() = default;
    virtual void Invoke(Args... args) = 0;
};

// A member function of a target object as an event handler. The target is
// not owned: whoever adds a handler keeps its target alive while the list
// can be raised.
template <typename Target, typename... Args>
class MemberFunction : public MemberFunctionBase<Args...>
{
public:
    using Member = void (Target::*)(Args...);

    MemberFunction(Target* target, Member member)
        : target_(target)
        , member_(member)
    {
    }

    void Invoke(Args... args) override { (target_->*member_)(args...); }
    bool Is(const Target* target, Member member) const { return target_ == target && member_ == member; }

private:
    Target* target_;
    Member member_;
};

// The handler forms of the control's events: the control, and for the
// mouse events the control and the mouse event.
template <typename Arg>
using MemberFunctionBase1Param = MemberFunctionBase<Arg>;
template <typename Target, typename Arg>
using MemberFunction1Param = MemberFunction<Target, Arg>;
template <typename Arg1, typename Arg2>
using MemberFunctionBase2Param = MemberFunctionBase<Arg1, Arg2>;
template <typename Target, typename Arg1, typename Arg2>
using MemberFunction2Param = MemberFunction<Target, Arg1, Arg2>;

// The handlers of one event, owned, raised in the order they were added.
template <typename... Args>
class EventList
{
public:
    // Nothing without a target, or when the list already holds that
    // target's member.
    template <typename Target>
    void Add(Target* target, void (Target::*member)(Args...))
    {
        if (!target)
            return;
        for (const auto& handler : handlers_) {
            const auto* same = dynamic_cast<const MemberFunction<Target, Args...>*>(handler.get());
            if (same && same->Is(target, member))
                return;
        }
        handlers_.push_back(std::make_unique<MemberFunction<Target, Args...>>(target, member));
    }

    // A handler added while the list is raised runs from the next raise.
    void Raise(Args... args)
    {
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count && i < handlers_.size(); ++i)
            handlers_[i]->Invoke(args...);
    }

    std::size_t GetCount() const { return handlers_.size(); }

private:
    std::vector<std::unique_ptr<MemberFunctionBase<Args...>>> handlers_;
};

} // namespace GUI
