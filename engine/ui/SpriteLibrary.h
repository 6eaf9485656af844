#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// The shapes the UI renderer knows how to draw; every sprite is one of them.
enum class SpriteShape {
    Rect,         // a filled rectangle
    RoundedRect,  // parameter: corner radius as a fraction of the shorter side
    Circle,
    Ring,         // parameter: thickness as a fraction of the radius
    Triangle,     // pointing up before rotation
    Arrow,        // pointing right before rotation
    Cross,        // an X; parameter: stroke width as a fraction of the size
    Check,        // a tick mark
    Plus,
    Pause,        // two bars
    Play,         // a right-pointing triangle
    Hand,         // an open hand: interact
    Eye,          // an open eye: hide / look
    EyeClosed,    // a closed eye: leave hiding
    Person,       // a standing figure
    PersonCrouch, // a crouching figure
    Drop,         // a hand letting go: drop the item
    Target,       // crosshair: shoot
    Video,        // a film frame with a play mark: rewarded video
    Lightbulb,    // hints
    Radar,        // concentric arcs
    Exclamation,  // alert
    Gear,         // settings
    Lock,
    Key,
    Map,
    Star,
    Count
};

const char* ToString(SpriteShape shape);
std::optional<SpriteShape> ParseSpriteShape(std::string_view name);

// A named picture of the UI: which shape to draw, at what natural size (canvas units, used by
// Image::SetNativeSize), with one shape parameter and a rotation in degrees (counter-clockwise).
struct SpriteInfo {
    std::string name;
    SpriteShape shape = SpriteShape::Rect;
    Vector2 nativeSize{64.f, 64.f};
    float parameter = 0.f;
    float rotation = 0.f;
};

// Every sprite the UI can name. The engine knows one per shape, named after it in lower case with
// underscores (rect, rounded_rect, circle, ring, eye_closed, person_crouch, ...) at the shape's natural
// size; a game names the pictures of its own UI in content, a JSON file of the form
//   { "sprites": { "fire_button": { "shape": "Target", "size": [96, 96], "parameter": 0.1,
//                                   "rotation": 0 }, ... } }
// where only "shape" is required. The front ends load <content>/ui/sprites.json at start-up.
class SpriteLibrary {
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;  // a line or two per sprite
    struct LoadResult {
        bool ok = true;
        std::string error;  // one line per problem, naming the file and the sprite's field
        int sprites = 0;    // sprites added or replaced
    };

    static const SpriteInfo* Find(std::string_view name);
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static void Register(SpriteInfo sprite);  // adds or replaces by name
    static std::vector<std::string> names();  // sorted
    // Reads a sprites file; a file with any error adds nothing.
    static LoadResult Load(const std::string& path);
    static LoadResult LoadText(const std::string& text, const std::string& fileName);
    // Back to the built-in shapes only.
    static void Reset();

    static std::string ContentTablePath();  // <content>/ui/sprites.json
    // The built-in shapes plus the content folder's table, each problem of which is logged as a warning.
    // A folder without a table (a test fixture) keeps the built-in shapes.
    static LoadResult LoadContentTable();
    // LoadContentTable unless the current content folder's table is the one loaded: scene checks call
    // this, so a tool or test that never started a front end still knows the game's sprite names.
    static const LoadResult& EnsureContentTable();
};

}  // namespace engine
