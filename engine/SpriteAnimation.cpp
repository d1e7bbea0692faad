/*
 * Streams a sprite animation and builds the texture path a stream may name. The stream holds the
 * frames (column, row and delay each), then the name, the texture's base file name, the loop range
 * and the cell size, in the same order both ways. Read passes the stored name through
 * AnimationTexturePath and loads that texture from the texture registry under the rendering
 * application's resource directory.
 */
#include "engine/SpriteAnimation.h"

#include "core/File.h"
#include "core/String.h"
#include "engine/RenderingApplication.h"
#include "renderer/TextureRegistry.h"

namespace Engine {

namespace {

// Bytes of one stored frame: column, row, delay.
constexpr int kFrameBytes = 12;

} // namespace

// The loop ends on the last frame, so four frames give 3; with no frames it is 0 rather than -1.
SpriteAnimation::SpriteAnimation(Core::SmartPointer<Renderer::ITexture> texture, int frameWidth, int frameHeight,
                                 const std::vector<SpriteFrame>& frames)
    : frames_(frames)
    , texture_(std::move(texture))
    , loopEndingFrame_(frames.empty() ? 0 : static_cast<std::int32_t>(frames.size()) - 1)
    , frameWidth_(frameWidth)
    , frameHeight_(frameHeight)
{
}

void SpriteAnimation::Write(Core::File& file)
{
    file.WriteUInt32(static_cast<std::uint32_t>(frames_.size()));
    for (const SpriteFrame& frame : frames_) {
        file.WriteInt32(frame.column);
        file.WriteInt32(frame.row);
        file.WriteFloat(frame.delay);
    }
    Core::WriteString(file, name_);
    // Only the base name is stored, so the reader's resource directory decides where the file is
    // found; without a texture an empty name is written.
    Core::WriteString(file, texture_ ? Core::GetFileName(texture_->GetFileName()) : std::string());
    file.WriteInt32(loopStartingFrame_);
    file.WriteInt32(loopEndingFrame_);
    file.WriteInt32(frameWidth_);
    file.WriteInt32(frameHeight_);
}

void SpriteAnimation::Read(Core::File& file)
{
    std::uint32_t count = 0;
    // A count the file's check rejects ends the read before reserve runs, so a large stored count
    // allocates nothing.
    if (!file.ReadUInt32(count) || !file.CheckCount(count, kFrameBytes))
        return;
    frames_.reserve(frames_.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        SpriteFrame frame;
        file.ReadInt32(frame.column);
        file.ReadInt32(frame.row);
        file.ReadFloat(frame.delay);
        frames_.push_back(frame);
    }
    Core::ReadString(file, name_);
    std::string textureName;
    Core::ReadString(file, textureName);
    // The texture is looked up only when the frames, the name and the texture name have all read
    // cleanly.
    if (file.HasFailed())
        return;
    const RenderingApplication* application = RenderingApplication::GetInstance();
    const std::string directory = application ? application->GetResourceDirectory() : std::string();
    texture_ = Renderer::TextureRegistry::GetTexture(AnimationTexturePath(directory, textureName), true);
    file.ReadInt32(loopStartingFrame_);
    file.ReadInt32(loopEndingFrame_);
    file.ReadInt32(frameWidth_);
    file.ReadInt32(frameHeight_);
}

std::string AnimationTexturePath(const std::string& resourceDirectory, const std::string& storedName)
{
    // For example, directory res and stored name a/b\walk.png give res\walk.png.
    const std::string name = Core::GetStoredFileName(storedName);
    // A path that names no file loads nothing: the registry's test pattern.
    if (name.empty())
        return {};
    // Stored names keep the engine's '\' join; the file system sees '/'
    // when the file is opened.
    return resourceDirectory + "\\" + name;
}

} // namespace Engine
