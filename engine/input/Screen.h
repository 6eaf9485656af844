#pragma once

namespace engine {

// The size of the game's drawing surface in pixels and its density. Hosts set it when the
// window or the browser canvas changes; the UI scales its canvases from it.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 160.f;  // the density phones call "medium"

    // Sizes below one pixel are raised to one so layout never divides by zero.
    static void SetSize(int newWidth, int newHeight) {
        width = newWidth > 0 ? newWidth : 1;
        height = newHeight > 0 ? newHeight : 1;
    }
    static void SetDpi(float newDpi) { dpi = newDpi > 0.f ? newDpi : 160.f; }
    static float aspect() { return static_cast<float>(width) / static_cast<float>(height); }
};

}  // namespace engine
