#pragma once

#include "core/SmartPointer.h"
#include "renderer/CreationNumber.h"
#include "renderer/ITexture.h"
#include "renderer/ReferenceList.h"
#include "renderer/Technique.h"

#include <array>
#include <cstdint>

namespace Renderer {

// How a drawable is rendered: techniques of passes of states, 32 texture
// slots, and whether it blends. The render queue draws technique 0, pass 0
// only; further ones are held and cloned.
class Effect : public Core::Object
{
public:
    static constexpr int kTextureSlots = 32;

    Effect() = default;
    // Techniques cloned deeply; texture slots share the textures.
    Effect(const Effect& other);
    Effect& operator=(const Effect&) = delete;

    void AddTechnique(Technique* technique) { techniques_.Add(technique); }
    // index must be below the count.
    Technique* GetTechnique(int index) const { return techniques_.Get(index); }
    int GetTechniqueCount() const { return techniques_.GetCount(); }

    // Slots 0 to 31; null empties the slot.
    void SetTexture(int index, ITexture* texture);
    ITexture* GetTexture(int index) const;

    // Runs before an item that uses the effect is drawn. Nothing here.
    virtual void Prepare();

    Effect* Clone() const override { return new Effect(*this); }

    // The effect's identity in the render queue's grouping.
    std::uint64_t GetCreationNumber() const { return creationNumber_.Get(); }

    // Items of a transparent effect are drawn after the opaque ones, sorted
    // by depth.
    bool Transparent = false;

private:
    ReferenceList<Technique> techniques_;
    std::array<Core::SmartPointer<ITexture>, kTextureSlots> textures_;
    CreationNumber creationNumber_;
};

} // namespace Renderer
