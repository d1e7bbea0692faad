#pragma once

#include "platform/GLAttributes.h"
#include "platform/IconReader.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace PAL {

class SdlUser;

struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ScreenPoint
{
    int x = 0;
    int y = 0;
};

// Where a new window's client area of width x height goes: centred in the
// work area when it fits there in both directions, else at the work area's
// origin.
ScreenPoint CentredClientOrigin(int width, int height, const ScreenRect& workArea);

// The program's top-level window: an SDL window with an OpenGL framebuffer,
// created hidden and centred in the work area of display 0. Positions are
// those of the client area's origin in screen coordinates. Main thread only.
class Window
{
public:
    // Called for a close request (close button, window manager); setting
    // *cancel keeps the window open, otherwise the quit request is posted.
    using CloseHook = std::function<void(Window* window, bool* cancel)>;

    Window(int width, int height);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Destroys the native window; harmless when there is none.
    void Destory();
    // Destroys the native window and creates it again with the current GL
    // attributes, keeping title, icon, styles, position, client size and
    // visibility. GetHandle changes; this object does not. False, and no
    // native window, when SDL refuses the attributes.
    bool Recreate();

    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return title_; }
    // Reads the .ico file and shows its largest image as the window icon.
    // A file that cannot be used gives no icon; an icon shown before stays on
    // screen, since SDL cannot take one back.
    void SetIcon(const std::string& fileName);
    const std::string& GetIconFileName() const { return iconFileName_; }
    // Whether the last SetIcon gave the window an icon.
    bool HasIcon() const { return icon_.has_value(); }

    // Border off shows neither caption nor sizing frame; border on shows the
    // caption and lets the window be resized when sizable. The maximise box
    // has no counterpart in SDL and is only kept.
    void SetBorder(bool border);
    void SetSizable(bool sizable);
    void SetMaximizeBox(bool maximizeBox);
    // Applies the style flags, keeping the client size.
    void ApplyStyle();

    // Needs a window manager that honours it.
    void SetTopMost(bool topMost);
    void SetVisible(bool visible);
    // Without a window manager neither changes what is seen; the counts let
    // tests check the calls were made.
    void Minimize();
    void Restore();
    int GetMinimizeCount() const { return minimizeCount_; }
    int GetRestoreCount() const { return restoreCount_; }
    void SetClientSize(int width, int height);
    void SetPosition(int x, int y);
    void GetPosition(int* x, int* y) const;
    void GetClientSize(int* width, int* height) const;

    void SetOnClose(CloseHook hook) { onClose_ = std::move(hook); }
    // What the message pump does with a close request for this window.
    void HandleCloseRequest();

    // Stores the renderer's pixel-format index and gives the framebuffer the
    // attributes of that format, recreating the native window when they
    // differ from what it has. When SDL refuses them (in practice too many
    // samples) the window falls back to no multisampling, or failing that to
    // what it had, stays usable, and the answer is false.
    bool SetPixelFormat(int index, const GLAttributes& attributes);
    int GetPixelFormat() const { return pixelFormat_; }
    // The attributes the native window was created with.
    const GLAttributes& GetGLAttributes() const { return glAttributes_; }

    // The SDL window; it changes when the window is recreated, so code
    // outside the platform layer and the renderer's context keeps the Window.
    SDL_Window* GetHandle() const { return window_; }
    // The SDL window of a window that may be absent, or null. Read at each
    // use: recreating the window replaces its SDL window.
    static SDL_Window* HandleOf(const Window* window) { return window ? window->window_ : nullptr; }
    // SDL draws into the window itself; the same handle.
    SDL_Window* GetDeviceContext() const { return window_; }

    // The Window an SDL window id belongs to, or null.
    static Window* FromWindowId(unsigned windowId);

private:
    bool CreateNative(const GLAttributes& attributes);
    void ReleaseNative();
    void ApplyIcon();

    std::unique_ptr<SdlUser> sdl_;
    SDL_Window* window_ = nullptr;
    std::string title_;
    std::string iconFileName_;
    std::optional<IconImage> icon_;
    bool maximizeBox_ = true;
    bool caption_ = true;
    bool border_ = true;
    bool visible_ = false;
    bool sizable_ = true;
    bool topMost_ = false;
    int minimizeCount_ = 0;
    int restoreCount_ = 0;
    CloseHook onClose_;
    int pixelFormat_ = 0;
    GLAttributes glAttributes_;
    // The client area, kept across a recreation.
    ScreenRect frame_;
};

} // namespace PAL
