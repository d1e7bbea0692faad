#pragma once

#include "core/File.h"
#include "core/SmartPointer.h"
#include "framework/StateMachine.h"
#include "framework/StepTime.h"
#include "game/screens/PanelMenu.h"

#include <cstddef>
#include <utility>

// The panels drop this far from above onto their resting place, and rise
// as far.
inline constexpr float kPanelDropHeight = 600.0f;
// A slide's shifts of y from where its objects began it: still up there,
// and dropped onto the resting place.
inline constexpr float kPanelUpShift = 0.0f;
inline constexpr float kPanelDownShift = -kPanelDropHeight;
// A drop's length.
inline constexpr float kPanelDropSeconds = 1.0f;
// The selector's position y before a drop: the top row's, that far up.
inline constexpr float kSelectorDropY = 676.0f;
// The upper and lower buttons' mount offset y before a two-button drop.
inline constexpr float kUpperButtonDropY = 550.0f;
inline constexpr float kLowerButtonDropY = 487.0f;

// What the race's panels share: their machine (the only thing a stream
// keeps), the menu, the timer of the running slide or fade, the objects that
// slide together, and the state operations built from them. P is the panel,
// which owns the machine; N is the number of sliding objects.
template <class P, std::size_t N>
class MenuPanel : public Core::Object
{
public:
    using Machine = Kelvane::StateMachine<P>;

    void Write(Core::File& file) override { machine_->Write(file); }
    void Read(Core::File& file) override { machine_->Read(file); }

    const Machine& GetMachine() const { return *machine_; }
    const PanelMenu& GetMenu() const { return menu_; }

protected:
    explicit MenuPanel(Core::SmartPointer<Machine> machine)
        : machine_(std::move(machine))
    {
    }
    // A clone of the machine, owned by the copy (the panel being built);
    // the rest as constructed.
    MenuPanel(const MenuPanel& other, P* copy)
        : Object(other)
        , machine_(static_cast<Machine*>(other.machine_->Clone()))
    {
        machine_->SetOwner(copy);
    }

    // Starts a slide or fade.
    static void StartTimer(P& panel, float) { Base(panel).slideTimer_ = Kelvane::StepTime(); }
    // The sliding objects' y eased from their starts shifted by from to
    // their starts shifted by to.
    template <const float& seconds, const float& from, const float& to>
    static void Slide(P& panel, float dt)
    {
        MenuPanel& base = Base(panel);
        base.slideTimer_ += dt;
        base.slide_.Place(base.slideTimer_.Seconds(), seconds, from, to);
    }
    // A slide or fade of that many seconds lasts that many updates' worth.
    template <const float& seconds>
    static bool TimerUp(P& panel, float)
    {
        return Base(panel).slideTimer_.Reached(seconds);
    }
    // An input page entered with its first item chosen.
    static void EnterFirstItem(P& panel, float)
    {
        Base(panel).menu_.SetSelection(0);
        Base(panel).menu_.Enter();
    }
    static void UpdateInput(P& panel, float dt) { Base(panel).menu_.Update(dt); }
    static void LeaveInput(P& panel, float) { Base(panel).menu_.Leave(); }
    template <int item>
    static bool ConfirmedWithSound(P& panel, float)
    {
        return Base(panel).menu_.ConfirmsWithSound(item);
    }

    Core::SmartPointer<Machine> machine_;
    PanelMenu menu_;
    Kelvane::StepTime slideTimer_;
    PanelSlide<N> slide_;

private:
    static MenuPanel& Base(P& panel) { return panel; }
};
