#include "gui/CursorManager.h"

#include "core/File.h"
#include "gui/Graphics.h"

namespace GUI {

namespace {

CursorManager* published = nullptr;

} // namespace

CursorManager::CursorManager()
{
    if (!published)
        published = this;
}

CursorManager::CursorManager(const CursorManager& other)
    : CursorManager()
{
    currentCursor_ = other.currentCursor_;
}

CursorManager::~CursorManager()
{
    if (published == this)
        published = nullptr;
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
    Cursor* cursor = file.ReadObjectAs<Cursor>();
    if (!file.HasFailed())
        currentCursor_ = cursor;
}

void CursorManager::Publish(CursorManager* manager)
{
    published = manager;
}

CursorManager* GetCursorManager()
{
    return published;
}

} // namespace GUI
