/*
 * Wraps one SDL window with an OpenGL framebuffer and keeps every setting (title, icon, styles,
 * visibility, position and size) in members, so the native window can be destroyed and rebuilt
 * from them. Each Window holds an SdlUser, which keeps SDL started for as long as the object
 * lives. ReleaseNative saves the window's position and size into frame_ before destroying it, and
 * CreateNative reads frame_ back. The native window stores a pointer to its Window under a fixed
 * key, so FromWindowId can map an SDL event's window id back to the object.
 */
#include "platform/Window.h"

#include "platform/CheckedCall.h"
#include "platform/MessagePump.h"
#include "platform/SdlUser.h"

#include <SDL.h>

#include <array>

namespace PAL {

namespace {

// Key under which an SDL window keeps its Window.
constexpr const char* kWindowDataKey = "PAL::Window";

struct ColorChannels
{
    int red;
    int green;
    int blue;
    int alpha;
};

// Maps a colour depth to bits per channel: 32 or more gives 8-8-8-8, 24 to 31 gives 8-8-8 with no
// alpha, and anything lower (16, or 0) gives 5-6-5.
ColorChannels ChannelsOf(int colorBits)
{
    if (colorBits >= 32)
        return {8, 8, 8, 8};
    if (colorBits >= 24)
        return {8, 8, 8, 0};
    return {5, 6, 5, 0};
}

// SDL reads these when it creates a window.
void SetGLAttributes(const GLAttributes& attributes)
{
    const ColorChannels channels = ChannelsOf(attributes.colorBits);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channels.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channels.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channels.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, channels.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, attributes.doubleBuffer ? 1 : 0);
    // A multisample buffer is requested only when samples is positive, so 0 asks for none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attributes.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attributes.samples);
}

// The usable bounds of display 0; when SDL cannot report them the result is an all-zero rect, and
// CentredClientOrigin then places the window at (0, 0).
ScreenRect WorkArea()
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return {};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

SDL_bool AsSdlBool(bool value)
{
    return value ? SDL_TRUE : SDL_FALSE;
}

} // namespace

// Example: a 640 x 480 client in a 1920 x 1040 work area at (0, 40) goes to (640, 320). A size
// equal to the work area in either direction counts as not fitting.
ScreenPoint CentredClientOrigin(int width, int height, const ScreenRect& workArea)
{
    if (width < workArea.width && height < workArea.height)
        return {workArea.x + (workArea.width - width) / 2, workArea.y + (workArea.height - height) / 2};
    return {workArea.x, workArea.y};
}

// When SDL does not start, no native window is made and window_ stays null, so the setters only
// store their values.
Window::Window(int width, int height) : sdl_(std::make_unique<SdlUser>())
{
    if (!sdl_->IsStarted())
        return;
    const ScreenPoint origin = CentredClientOrigin(width, height, WorkArea());
    frame_ = {origin.x, origin.y, width, height};
    CreateNative(glAttributes_);
}

Window::~Window()
{
    Destory();
}

// The SdlUser is released last, after the native window is gone, since the last user shuts SDL
// down.
void Window::Destory()
{
    pixelFormat_ = 0;
    ReleaseNative();
    sdl_.reset();
}

// After Destory or a failed creation there is no native window, and this returns false without
// creating one.
bool Window::Recreate()
{
    if (!window_)
        return false;
    ReleaseNative();
    return CreateNative(glAttributes_);
}

// GL attributes are SDL globals read at creation, so they are set just before it. A window without
// both border and caption is borderless, and resizing also needs the border. It is created hidden
// and shown only once its data pointer and icon are in place.
bool Window::CreateNative(const GLAttributes& attributes)
{
    SetGLAttributes(attributes);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!(border_ && caption_))
        flags |= SDL_WINDOW_BORDERLESS;
    if (border_ && sizable_)
        flags |= SDL_WINDOW_RESIZABLE;
    if (topMost_)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    window_ = SDL_CreateWindow(title_.c_str(), frame_.x, frame_.y, frame_.width, frame_.height, flags);
    if (!window_)
        return false;
    // Stored only when creation succeeds, so glAttributes_ keeps naming the attributes the window
    // was last made with.
    glAttributes_ = attributes;
    SDL_SetWindowData(window_, kWindowDataKey, this);
    ApplyIcon();
    if (visible_)
        SDL_ShowWindow(window_);
    return true;
}

void Window::ReleaseNative()
{
    if (!window_)
        return;
    // The context is detached only when it is current on this window; a context current elsewhere
    // is left alone.
    if (SDL_GL_GetCurrentContext() && SDL_GL_GetCurrentWindow() == window_) {
        BeginWin32Call("SDL_GL_MakeCurrent", "PAL::Window::Destory", __LINE__, "PAL_Window");
        CheckWin32Call(SDL_GL_MakeCurrent(window_, nullptr) != 0);
    }
    // Saved so the next CreateNative puts the window back at the same place and size.
    SDL_GetWindowPosition(window_, &frame_.x, &frame_.y);
    SDL_GetWindowSize(window_, &frame_.width, &frame_.height);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void Window::SetTitle(const std::string& title)
{
    title_ = title;
    if (window_)
        SDL_SetWindowTitle(window_, title_.c_str());
}

// A file that cannot be read leaves icon_ empty, and ApplyIcon then does nothing.
void Window::SetIcon(const std::string& fileName)
{
    iconFileName_ = fileName;
    icon_ = ReadIconFile(fileName);
    ApplyIcon();
}

void Window::ApplyIcon()
{
    if (!window_ || !icon_)
        return;
    // The surface borrows icon_'s pixels with a pitch of four bytes per pixel; icon_ keeps them
    // for the next recreation.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon_->rgba.data(), icon_->width, icon_->height, 32,
                                                              icon_->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void Window::SetBorder(bool border)
{
    border_ = border;
    ApplyStyle();
}

void Window::SetSizable(bool sizable)
{
    sizable_ = sizable;
    ApplyStyle();
}

void Window::SetMaximizeBox(bool maximizeBox)
{
    maximizeBox_ = maximizeBox;
    ApplyStyle();
}

// Changing the border can change the client size, so the size read before is put back when it
// moved. Top-most and the maximise box are not touched here.
void Window::ApplyStyle()
{
    if (!window_)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_SetWindowBordered(window_, AsSdlBool(border_ && caption_));
    SDL_SetWindowResizable(window_, AsSdlBool(border_ && sizable_));
    int newWidth = 0;
    int newHeight = 0;
    SDL_GetWindowSize(window_, &newWidth, &newHeight);
    if (newWidth != width || newHeight != height)
        SDL_SetWindowSize(window_, width, height);
}

void Window::SetTopMost(bool topMost)
{
    topMost_ = topMost;
    if (window_)
        SDL_SetWindowAlwaysOnTop(window_, AsSdlBool(topMost));
}

void Window::SetVisible(bool visible)
{
    visible_ = visible;
    if (!window_)
        return;
    if (visible)
        SDL_ShowWindow(window_);
    else
        SDL_HideWindow(window_);
}

// Counted even when there is no native window.
void Window::Minimize()
{
    ++minimizeCount_;
    if (window_)
        SDL_MinimizeWindow(window_);
}

void Window::Restore()
{
    ++restoreCount_;
    if (window_)
        SDL_RestoreWindow(window_);
}

void Window::SetClientSize(int width, int height)
{
    if (window_)
        SDL_SetWindowSize(window_, width, height);
}

void Window::SetPosition(int x, int y)
{
    if (window_)
        SDL_SetWindowPosition(window_, x, y);
}

// Without a native window it answers from frame_, the last position saved or set at construction.
void Window::GetPosition(int* x, int* y) const
{
    if (window_) {
        SDL_GetWindowPosition(window_, x, y);
        return;
    }
    *x = frame_.x;
    *y = frame_.y;
}

void Window::GetClientSize(int* width, int* height) const
{
    if (window_) {
        SDL_GetWindowSize(window_, width, height);
        return;
    }
    *width = frame_.width;
    *height = frame_.height;
}

// With no hook set, or when the hook leaves cancel false, the quit request is posted.
void Window::HandleCloseRequest()
{
    bool cancel = false;
    if (onClose_)
        onClose_(this, &cancel);
    if (!cancel)
        PostQuit();
}

// The index is stored even when there is no native window or the attributes fail. Equal attributes
// need no recreation. Example: 16 samples that SDL refuses are retried with 0; if that fails too,
// the saved previous attributes are used again. Both fallbacks answer false.
bool Window::SetPixelFormat(int index, const GLAttributes& attributes)
{
    pixelFormat_ = index;
    if (!window_)
        return false;
    if (attributes == glAttributes_)
        return true;
    const GLAttributes previous = glAttributes_;
    ReleaseNative();
    if (CreateNative(attributes))
        return true;
    GLAttributes withoutSamples = attributes;
    withoutSamples.samples = 0;
    if (!CreateNative(withoutSamples))
        CreateNative(previous);
    return false;
}

Window* Window::FromWindowId(unsigned windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    return window ? static_cast<Window*>(SDL_GetWindowData(window, kWindowDataKey)) : nullptr;
}

} // namespace PAL
