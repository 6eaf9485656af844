// A 1280 x 720 window with an OpenGL 3.3 core context for the benchmarks that draw with the GL
// backend (Mesa llvmpipe under Xvfb in the studio); closed again when it goes out of scope.
#pragma once

#include <SDL.h>

#include <string>

class BenchGLWindow {
public:
    BenchGLWindow() = default;
    BenchGLWindow(const BenchGLWindow&) = delete;
    BenchGLWindow& operator=(const BenchGLWindow&) = delete;
    ~BenchGLWindow() { Close(); }

    // False with `why` when there is no display or no such context.
    bool Open(std::string& why) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = std::string("no display (run under xvfb-run): ") + SDL_GetError();
            return false;
        }
        sdl_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_) {
            why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            Close();
            return false;
        }
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    SDL_Window* window() const { return window_; }

private:
    void Close() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
        context_ = nullptr;
        window_ = nullptr;
        sdl_ = false;
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdl_ = false;
};
