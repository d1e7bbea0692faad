/*
 * Keeps the process's single texture registry: a list of every live TextureOGL, and a
 * name-to-texture map through which loads are shared. The renderer creates and destroys it.
 */
#include "renderer/TextureRegistry.h"

#include "renderer/TextureOGL.h"

#include <cassert>

namespace Renderer {

namespace {

TextureRegistry* instance = nullptr;

} // namespace

TextureRegistry::~TextureRegistry()
{
    // With the back-pointer cleared, a texture's destructor later skips Remove and
    // glDeleteTextures.
    for (TextureOGL* texture : textures_)
        texture->registry_ = nullptr;
}

Core::SmartPointer<ITexture> TextureRegistry::GetTexture(const std::string& file, bool mipmaps)
{
    TextureRegistry* registry = instance;
    if (!registry)
        return {};
    const auto found = registry->byName_.find(file);
    // A null entry is passed over, and the file is loaded afresh.
    if (found != registry->byName_.end() && found->second)
        return found->second;
    auto* texture = new TextureOGL(file, mipmaps);
    registry->byName_[file] = texture;
    return texture;
}

TextureRegistry* TextureRegistry::GetInstance()
{
    return instance;
}

void TextureRegistry::Add(TextureOGL* texture)
{
    textures_.push_back(texture);
    texture->registry_ = this;
}

void TextureRegistry::Remove(TextureOGL* texture)
{
    textures_.remove(texture);
    const auto found = byName_.find(texture->GetFileName());
    // The name may map to another texture of the same file, made without going through GetTexture.
    if (found != byName_.end() && found->second == texture)
        byName_.erase(found);
}

void CreateTextureRegistry()
{
    // One renderer, one registry: a second would lose the first's textures.
    assert(!instance);
    instance = new TextureRegistry();
}

void DestroyTextureRegistry()
{
    delete instance;
    instance = nullptr;
}

} // namespace Renderer
