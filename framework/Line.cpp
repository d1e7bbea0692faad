#include "framework/Line.h"

#include "core/File.h"
#include "framework/RenderObject.h"
#include "math/FiniteValues.h"

#include <cmath>

namespace Kelvane {

namespace {

using Math::IsFinite;

Math::Vector3D InPlane(const Math::Vector2D& point)
{
    return {point.x, point.y, 0.0f};
}

Math::Vector2D FromPlane(const Math::Vector3D* point)
{
    return {point->x, point->y};
}

} // namespace

Line::Line(const Math::Vector2D& start, const Math::Vector2D& end)
{
    Build(start, end);
}

Line::Line(const Line& other)
    : GameObject(other)
{
    // A source with no render object leaves the copy without one as well.
    if (other.lines_) {
        lines_ = new Engine::Lines(*other.lines_);
        ReplaceRenderObject(*this, nullptr, lines_.Get());
    }
}

void Line::Build(const Math::Vector2D& start, const Math::Vector2D& end)
{
    Core::SmartPointer<Engine::Lines> lines = new Engine::Lines();
    lines->AddLine(InPlane(start), InPlane(end), 0);
    // The old render object is replaced before lines_ takes the new one, so the swap still sees
    // the object it removes.
    ReplaceRenderObject(*this, lines_.Get(), lines.Get());
    lines_ = lines;
}

void Line::Write(Core::File& file)
{
    GameObject::Write(file);
    GetStart().Write(file);
    GetEnd().Write(file);
}

void Line::Read(Core::File& file)
{
    // The base object's data comes first, in the same order as Write.
    GameObject::Read(file);
    Math::Vector2D start;
    Math::Vector2D end;
    start.Read(file);
    end.Read(file);
    if (!IsFinite(start) || !IsFinite(end))
        file.MarkFailed();
    // Points that failed to read or are not finite leave the existing render object as it was.
    if (file.HasFailed())
        return;
    Build(start, end);
}

void Line::SyncRenderObject(float dt)
{
    // The line's look is synced before the base pass runs.
    SyncLineLook(*this, lines_.Get());
    GameObject::SyncRenderObject(dt);
}

void Line::SetStart(const Math::Vector2D& start)
{
    if (lines_ && IsFinite(start))
        lines_->SetLineStart(0, InPlane(start));
}

void Line::SetEnd(const Math::Vector2D& end)
{
    if (lines_ && IsFinite(end))
        lines_->SetLineEnd(0, InPlane(end));
}

Math::Vector2D Line::GetStart() const
{
    return lines_ ? FromPlane(lines_->GetLineStart(0)) : Math::Vector2D();
}

Math::Vector2D Line::GetEnd() const
{
    return lines_ ? FromPlane(lines_->GetLineEnd(0)) : Math::Vector2D();
}

} // namespace Kelvane
