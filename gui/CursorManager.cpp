/*
 * Holds the current cursor and draws it at the mouse on each Update. A file-scope pointer
 * publishes one manager toolkit-wide: the first one constructed claims it, Publish overrides it,
 * and the destructor clears it if it still points at the dying manager.
 */
#include "gui/CursorManager.h"

#include "core/File.h"
#include "gui/Graphics.h"

namespace GUI {

namespace {

CursorManager* publishedCursorManager = nullptr;

} // namespace

CursorManager::CursorManager()
{
    if (!publishedCursorManager)
        publishedCursorManager = this;
}

// Delegates to the default constructor, so a copy publishes itself only when no manager is
// published.
CursorManager::CursorManager(const CursorManager& other)
    : CursorManager()
{
    currentCursor_ = other.currentCursor_;
}

CursorManager::~CursorManager()
{
    if (publishedCursorManager == this)
        publishedCursorManager = nullptr;
}

void CursorManager::Update(float dt)
{
    if (currentCursor_)
        currentCursor_->Draw(Graphics::GetMousePosition(), dt);
}

void CursorManager::Write(Core::File& file)
{
    file.WriteObject(currentCursor_.Get());
}

void CursorManager::Read(Core::File& file)
{
    // The cursor is replaced only when the read succeeded.
    Cursor* cursor = file.ReadObjectAs<Cursor>();
    if (!file.HasFailed())
        currentCursor_ = cursor;
}

void CursorManager::Publish(CursorManager* manager)
{
    publishedCursorManager = manager;
}

CursorManager* GetCursorManager()
{
    return publishedCursorManager;
}

} // namespace GUI
