/*
 * Maps SDL window events onto the application's focus and pause state. Minimising or hiding
 * changes both, but restoring only lifts the pause: focus returns with its own focus-gained event.
 * Window events not listed change nothing.
 */
#include "app/desktop/SdlWindowEvents.h"

#include "engine/platform/Application.h"

namespace desktop {

using engine::Application;

void ReportWindowEvent(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            Application::SetFocused(false);
            Application::SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: Application::SetPaused(false); break;
        default: break;
    }
}

}  // namespace desktop
