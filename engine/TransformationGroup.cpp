/*
 * Keeps a local matrix and turns it into the node's world matrix. Update stores the parent's world
 * matrix times the local one; GetWorldMatrix computes the same product on demand from the parent's
 * stored matrix. Read and SetTransformation accept only finite matrices.
 */
#include "engine/TransformationGroup.h"

#include "core/File.h"
#include "engine/FiniteValues.h"
#include "renderer/PredefinedEffects.h"

namespace Engine {

TransformationGroup::TransformationGroup()
    : effect_(Renderer::CreateBlendedEffect())
{
}

TransformationGroup::TransformationGroup(const TransformationGroup& other)
    : Group(other)
    , transformation_(other.transformation_)
{
}

void TransformationGroup::SetTransformation(const Math::Matrix4x4& transformation)
{
    if (IsFinite(transformation))
        transformation_ = transformation;
}

void TransformationGroup::Write(Core::File& file)
{
    Group::Write(file);
    Math::WriteMatrix4x4(file, transformation_);
    // Read takes the two stored matrices in this same order, after the local one.
    for (const Math::Matrix4x4& matrix : storedMatrices_)
        Math::WriteMatrix4x4(file, matrix);
}

void TransformationGroup::Read(Core::File& file)
{
    Group::Read(file);
    Math::Matrix4x4 transformation;
    Math::ReadMatrix4x4(file, transformation);
    for (Math::Matrix4x4& matrix : storedMatrices_)
        Math::ReadMatrix4x4(file, matrix);
    if (file.HasFailed())
        return;
    if (IsFinite(transformation))
        transformation_ = transformation;
    else
        file.MarkFailed();
}

Math::Matrix4x4& TransformationGroup::GetWorldMatrix(Math::Matrix4x4& out) const
{
    // Without a parent, the local transform is the world matrix.
    out = parent_ ? parent_->GetStoredWorldMatrix() * transformation_ : transformation_;
    return out;
}

void TransformationGroup::Update(float dt)
{
    BeginUpdate(dt);
    // Set between BeginUpdate and FinishGroupUpdate, so the finishing step sees this update's
    // matrix.
    worldMatrix_ = GetParentWorldMatrix() * transformation_;
    FinishGroupUpdate(dt);
}

void TransformationGroup::Draw()
{
    QueueBoundingBox(effect_.Get());
}

} // namespace Engine
