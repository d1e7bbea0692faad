/*
 * Builds the GUI's drawing effect once: one technique holding one pass of texture, depth,
 * blending, alpha-test and lighting states. Only the texture state is kept, so Prepare can copy
 * mode_ into its filter before each use; the other states stay fixed. SetMode therefore takes
 * effect at the next Prepare.
 */
#include "gui/ImageEffect.h"

#include "renderer/AlphaBlendingState.h"
#include "renderer/AlphaTestingState.h"
#include "renderer/DepthBufferState.h"
#include "renderer/LightingState.h"
#include "renderer/Pass.h"
#include "renderer/Technique.h"

namespace GUI {

ImageEffect::ImageEffect()
{
    Core::SmartPointer<Renderer::Technique> technique(new Renderer::Technique());
    Core::SmartPointer<Renderer::Pass> pass(new Renderer::Pass());

    textureState_ = new Renderer::TextureUnit0State();
    textureState_->Enabled = true;
    textureState_->Mode = Renderer::TextureMode::Modulate;
    // mode_ is still 0 here, so the filter starts as the enum's value 0.
    textureState_->Filter = static_cast<Renderer::TextureFilter>(mode_);
    textureState_->WrapS = Renderer::TextureWrap::ClampToEdge;
    textureState_->WrapT = Renderer::TextureWrap::ClampToEdge;
    pass->AddState(textureState_.Get());

    auto* depth = new Renderer::DepthBufferState();
    depth->Enabled = true;
    depth->Function = Renderer::CompareFunction::Less;
    // Items are tested against depth already written but write none of their own.
    depth->WriteEnabled = false;
    pass->AddState(depth);

    auto* blending = new Renderer::AlphaBlendingState();
    blending->Enabled = true;
    blending->SourceFactor = Renderer::BlendFactor::SrcAlpha;
    blending->DestinationFactor = Renderer::BlendFactor::OneMinusSrcAlpha;
    pass->AddState(blending);

    auto* alphaTest = new Renderer::AlphaTestingState();
    alphaTest->Enabled = true;
    // With reference 0 only fully transparent texels are discarded.
    alphaTest->Function = Renderer::CompareFunction::NotEqual;
    alphaTest->Reference = 0.0f;
    pass->AddState(alphaTest);

    auto* lighting = new Renderer::LightingState();
    lighting->Enabled = false;
    lighting->Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    lighting->LocalViewer = true;
    pass->AddState(lighting);

    technique->AddPass(pass.Get());
    technique->BuildDefaultStates();
    AddTechnique(technique.Get());
}

ImageEffect::~ImageEffect() = default;

void ImageEffect::Prepare()
{
    // Copied on every Prepare, so a SetMode between draws is picked up.
    textureState_->Filter = static_cast<Renderer::TextureFilter>(mode_);
}

} // namespace GUI
