// The desktop window: made with SDL2, shows a picture drawn in memory, reads
// back what it shows, and follows the desktop (size, density, full screen).
#pragma once

#include "core/pixel_buffer.hpp"

#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

namespace narvel::gui {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens a window of `w` x `h` points; answers why it could not.
    std::optional<std::string> open(const std::string& title, int w, int h, bool fullscreen);
    bool is_open() const { return window_ != nullptr; }
    SDL_Window* handle() const { return window_; }

    // The window's size in points and in pixels (more on a high-density screen).
    std::pair<int, int> points() const;
    std::pair<int, int> pixels() const;

    void set_title(const std::string& title);
    void resize(int w, int h);

    // Shows the picture, which is the window's size in pixels.
    void show(const PixelBuffer& frame);
    // What the window shows, read back from it.
    std::optional<PixelBuffer> read_back();

    // The pointer: a picture with its hot spot, or the system's arrow.
    void set_cursor(const PixelBuffer* picture, int hot_x, int hot_y, const std::string& key);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    SDL_Cursor* cursor_ = nullptr;
    std::string cursor_key_;
};

} // namespace narvel::gui
