#pragma once

#include "core/SmartPointer.h"
#include "engine/Group.h"
#include "math/Matrix4x4.h"
#include "renderer/Effect.h"

namespace Engine {

// A group with a local transform: its world matrix is the parent's times the
// local one. It draws its box (when shown) with an effect of its own.
class TransformationGroup : public Group
{
    KEL_CLASS(TransformationGroup, "Engine::TransformationGroup")

    // Identity transforms and a blended effect for the box.
    TransformationGroup();
    // The subtree and the local transform; no effect, identity for the two
    // further matrices.
    TransformationGroup(const TransformationGroup& other);

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    int GetNodeType() const override { return kTransformationGroupType; }
    void TraverseAll() override {}
    // Parent's stored world matrix times the local transform, which may
    // differ from the stored world matrix until the next update.
    Math::Matrix4x4& GetWorldMatrix(Math::Matrix4x4& out) const override;
    void Update(float dt) override;
    void Draw() override;

    // Takes effect at the next update. A matrix with a NaN or an infinity is
    // ignored.
    void SetTransformation(const Math::Matrix4x4& transformation);
    const Math::Matrix4x4* GetTransformation() const { return &transformation_; }

    Renderer::Effect* GetEffect() const { return effect_.Get(); }

private:
    Math::Matrix4x4 transformation_;
    // Streamed with the group and otherwise unused.
    Math::Matrix4x4 storedMatrices_[2];
    Core::SmartPointer<Renderer::Effect> effect_;
};

} // namespace Engine
