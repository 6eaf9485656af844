#pragma once
#include <memory>
#include <string>

namespace engine {
class HeadlessHost;
class Transform;
}  // namespace engine

namespace mapview {

// A window with the game's GL renderer, for eye-level views of the loaded scene (under Xvfb on a
// machine without a display). Built only where the desktop front end is.
class ViewWindow {
public:
    static std::unique_ptr<ViewWindow> Open(int width, int height);  // null, with a message, when it cannot
    virtual ~ViewWindow() = default;
    // Draws the scene from where `point` stands, looking its way, and saves that frame as a PNG.
    virtual bool Render(engine::HeadlessHost& host, const engine::Transform& point, const std::string& path) = 0;
};

}  // namespace mapview
