#pragma once

#include "core/SmartPointer.h"
#include "renderer/ITexture.h"

#include <list>
#include <map>
#include <string>

namespace Renderer {

class TextureOGL;

// Shares textures by file name so that a picture used by many objects is
// loaded once. Owns none of them: a texture leaves when its last holder
// releases it, and the next request for its name loads the file again. One
// per process, living as long as the renderer. Main thread only.
class TextureRegistry
{
public:
    TextureRegistry() = default;
    // Textures still held afterwards are told the registry is gone.
    ~TextureRegistry();
    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

    // The texture registered under exactly this name (case and path matter),
    // else a new one loaded from the file; a later call's mipmap request is
    // ignored. Null when no registry exists (no renderer).
    static Core::SmartPointer<ITexture> GetTexture(const std::string& file, bool mipmaps);

    // The process's registry, or null.
    static TextureRegistry* GetInstance();

    // Every texture made and not yet destroyed, in creation order.
    const std::list<TextureOGL*>& GetTextures() const { return textures_; }

private:
    friend class TextureOGL;

    void Add(TextureOGL* texture);
    // Takes the texture off the list, and its name out of the map when the
    // name stands for it.
    void Remove(TextureOGL* texture);

    std::list<TextureOGL*> textures_;
    std::map<std::string, TextureOGL*> byName_;
};

// Make and free the process's registry; the renderer calls them from its
// constructor and destructor.
void CreateTextureRegistry();
void DestroyTextureRegistry();

} // namespace Renderer
