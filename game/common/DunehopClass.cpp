/*
 * Sets up the game's application object: the constructor fixes the frame rate, volume, physics
 * scale and accuracy, title and icon, and reserves the stored names of both save files. The first
 * level hides the GUI cursor and resets the two option flags, F4 quits before each update, and
 * Write and Read defer wholly to the base.
 */
#include "game/common/DunehopClass.h"

#include "core/String.h"
#include "game/common/SaveFiles.h"
#include "gui/HUD.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"

DunehopClass::DunehopClass(Kelvane::LevelFactory* factory, const Engine::ApplicationParameters& parameters,
                           unsigned startingLevel)
    : Kelvane::Game(factory, parameters, startingLevel)
{
    SetDesiredFrameRate(60.0);
    LockFrameRate(true);
    SetMasterVolume(1.0f);
    Physics2D::PhysicsEngine::SetScale(50.0f);
    GetPhysicsEngine()->SetAccuracy(150);
    SetTitle("Dunehop");
    SetIcon(GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    for (const char* file : {kBestTimeFile, kMedalTimeFile})
        ReserveSavesFileName(Core::GetStoredFileName(file));
}

void DunehopClass::Write(Core::File& file)
{
    Kelvane::Game::Write(file);
}

void DunehopClass::Read(Core::File& file)
{
    Kelvane::Game::Read(file);
}

void DunehopClass::OnFirstLevel()
{
    GUI::HUD::GetInstance()->SetCursorVisible(false);
    soundOn_ = true;
    // The flag starts from the display's actual state rather than the default false.
    fullscreen_ = IsFullScreen();
}

void DunehopClass::OnPreUpdate(float)
{
    if (GetKeyboard()->IsTriggered(Input::EngineKey::kF4))
        Exit();
}

void DunehopClass::SwitchFullScreen()
{
    fullscreen_ = !fullscreen_;
    ToggleFullScreen();
    GetWindow()->Minimize();
}

DunehopClass* GetGame()
{
    return static_cast<DunehopClass*>(Kelvane::Game::GetInstance());
}
