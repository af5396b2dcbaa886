/*
 * Puts frames drawn in memory on the desktop through SDL. open has to succeed first; without it
 * the drawing and sizing calls find null handles and do nothing or report no size. show uploads
 * the frame into a texture that is kept between calls, and read_back draws that same texture
 * again, so it gives nothing before the first show.
 */
#include "gui/window.hpp"

#include <SDL.h>

#include <cstring>

namespace narvel::gui {

Window::~Window()
{
    // The default cursor is put in place before ours is freed. The rest goes in reverse order of
    // making, as the texture belongs to the renderer and the renderer to the window.
    if (cursor_) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor_);
    }
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    // Balances the SDL_InitSubSystem in open, whose failure paths quit on their own and leave
    // window_ null.
    if (window_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<std::string> Window::open(const std::string& title, int w, int h, bool fullscreen)
{
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // The window is drawn when something changes; no need to keep the
    // desktop's compositor from its work.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot open a window: ") + SDL_GetError();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // This mode keeps the desktop's resolution, so the real size can differ from w and h.
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        std::string e = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return e;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // When SDL finds no renderer by itself, drawing in software is tried before giving up.
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The message is copied before the clean-up, since further SDL calls may replace it.
        std::string e = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return e;
    }
    return std::nullopt;
}

std::pair<int, int> Window::points() const
{
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

std::pair<int, int> Window::pixels() const
{
    int w = 0, h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Without a usable renderer size, points stand in for pixels, as on a screen of normal
    // density.
    if (w <= 0 || h <= 0)
        return points();
    return {w, h};
}

void Window::set_title(const std::string& title)
{
    if (window_)
        SDL_SetWindowTitle(window_, title.c_str());
}

void Window::resize(int w, int h)
{
    if (window_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP))
        SDL_SetWindowSize(window_, w, h);
}

void Window::show(const PixelBuffer& frame)
{
    if (!renderer_)
        return;
    // The texture is made anew only when the frame's size changes, or when the last attempt
    // failed.
    if (!texture_ || texture_w_ != frame.width() || texture_h_ != frame.height()) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                     frame.height());
        texture_w_ = frame.width();
        texture_h_ = frame.height();
    }
    if (!texture_)
        return;
    SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.width() * 4);
    SDL_RenderClear(renderer_);
    // Without rectangles the whole texture is stretched over the whole window.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

std::optional<PixelBuffer> Window::read_back()
{
    if (!renderer_)
        return std::nullopt;
    auto [w, h] = pixels();
    if (w <= 0 || h <= 0)
        return std::nullopt;
    PixelBuffer out(w, h);
    // SDL will write w times h pixels into the buffer, so one that did not get that size must not
    // be used.
    if (out.width() != w || out.height() != h || !texture_)
        return std::nullopt;
    // What a present showed is gone from the renderer's buffer (it may be
    // swapped away): the frame is drawn again and read before it is shown.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) == 0;
    SDL_RenderPresent(renderer_);
    if (!read)
        return std::nullopt;
    for (int i = 0; i < w * h; ++i)
        out.data()[i].a = 255;
    return out;
}

// The key stands for the picture and its hot spot: the same key returns at once, so a changed
// picture needs a new key.
void Window::set_cursor(const PixelBuffer* picture, int hot_x, int hot_y, const std::string& key)
{
    if (key == cursor_key_)
        return;
    cursor_key_ = key;
    SDL_Cursor* made = nullptr;
    if (picture && picture->width() > 0 && picture->height() > 0) {
        // The surface borrows the picture's pixels instead of copying them, and is needed only
        // until the cursor is made.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(picture->data()), picture->width(), picture->height(),
                                               32, picture->width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (s) {
            made = SDL_CreateColorCursor(s, hot_x, hot_y);
            SDL_FreeSurface(s);
        }
    }
    // The new cursor is set before the old one is freed; if making it failed, the default arrow is
    // used.
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    if (cursor_)
        SDL_FreeCursor(cursor_);
    cursor_ = made;
}

} // namespace narvel::gui
