// mapview: draws a scene from above to a PNG for review, and optionally renders eye-level views of it.
//
//   mapview SCENE OUT.png [--size N] [--area X0 Z0 X1 Z1] [--views]
//
// SCENE is a file or a scene name of content/scenes. The plan shows the colliders' footprints (solid
// props and walls, triggers), the baked nav mesh of content/nav, the patrol zones and their waypoints,
// hiding places, items (placed in the scene, and the catalogue's start places for this map), lights,
// the player's start and the "view_" camera points, with a legend and a scale bar. North (+z) is up.
// --area fixes the world rectangle drawn (default: everything, with a margin). --views also renders,
// with the game's renderer in a window (run it under xvfb-run), one OUT_<view name>.png per object
// whose name starts with "view_", looking the way that object looks.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextFile.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshFile.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/PrefabLibrary.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/serialize/SceneLoader.h"
#include "src/enemy/WayPoints.h"
#include "src/items/ItemHolderBehaviour.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerSceneController.h"
#include "tools/mapview/Canvas.h"
#include "tools/mapview/Views.h"

using namespace engine;
using mapview::Canvas;
using mapview::Point;

namespace {

namespace fs = std::filesystem;

// The constants below also serve as kinds: code compares their addresses, not their labels or
// colours, so a copy of a Style would match nothing.
struct Style {
    const char* label;
    Color color;
};

const Color kBackground{0.07f, 0.08f, 0.11f, 1.f};
// The low alpha lets the floor slabs show through the mesh laid over them.
const Style kNav{"nav mesh", {0.1f, 0.6f, 0.55f, 0.3f}};
const Style kFloor{"floor and ceiling slabs", {0.22f, 0.23f, 0.27f, 1.f}};
const Style kSolid{"walls and props", {0.66f, 0.63f, 0.58f, 0.9f}};
const Style kTrigger{"trigger", {0.95f, 0.8f, 0.2f, 1.f}};
const Style kZone{"patrol zone", {0.3f, 0.5f, 1.f, 1.f}};
const Style kWaypoint{"waypoint", {0.45f, 0.7f, 1.f, 1.f}};
const Style kHiding{"hiding place", {0.3f, 0.95f, 0.45f, 1.f}};
const Style kItem{"item", {1.f, 0.55f, 0.1f, 1.f}};
const Style kItemPlace{"item start place", {1.f, 0.75f, 0.3f, 1.f}};
const Style kLight{"light", {1.f, 0.88f, 0.55f, 1.f}};
const Style kView{"view_ camera", {0.95f, 0.35f, 0.9f, 1.f}};
const Style kPlayer{"player start", {1.f, 0.25f, 0.25f, 1.f}};

Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The points need no order, because Draw takes their hull after projecting them.
struct Footprint {
    std::vector<Vector3> points;  // world points whose hull in x, z is the footprint
    const Style* style;
};

struct Marker {
    Vector3 position;
    Vector3 forward;  // zero when it has no direction
    const Style* style;
};

// Everything to be drawn, in world coordinates. The Collect functions append to it, and it must be
// complete before Fit measures it, or late additions could fall outside the picture.
struct Plan {
    std::vector<Footprint> footprints;
    std::vector<Marker> markers;
    std::vector<std::pair<Vector3, Vector3>> links;  // zone to waypoint
    std::vector<std::vector<Vector3>> navPolygons;
};

// Reads each object's own flag up the chain of parents, so one switched-off ancestor is enough to
// leave an object out.
bool ActiveInFile(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// The shape's outline points in the world, enough for its hull seen from above.
std::vector<Vector3> ShapePoints(const Collider::Shape& shape) {
    std::vector<Vector3> points;
    // Sixteen points lie 22.5 degrees apart on a level circle. The hull through them falls short
    // of the true circle by at most about 2 percent of the radius, midway between two points.
    auto circle = [&](Vector3 centre, float radius) {
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 16.f;
            points.push_back(centre + Vector3{std::cos(a) * radius, 0.f, std::sin(a) * radius});
        }
    };
    switch (shape.kind) {
        case Collider::Shape::Kind::Box:
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i pick the signs of x, y and z, which gives all eight
                // corners: i = 5 (binary 101) is +x, -y, +z.
                const Vector3 local{(i & 1 ? 1.f : -1.f) * shape.halfExtents.x, (i & 2 ? 1.f : -1.f) * shape.halfExtents.y,
                                    (i & 4 ? 1.f : -1.f) * shape.halfExtents.z};
                points.push_back(shape.position + shape.rotation * local);
            }
            break;
        case Collider::Shape::Kind::Sphere:
            circle(shape.position, shape.radius);
            break;
        case Collider::Shape::Kind::Capsule: {
            Vector3 axis{0.f, 0.f, 0.f};
            (shape.axis == 0 ? axis.x : shape.axis == 1 ? axis.y : axis.z) = std::max(0.f, shape.height * 0.5f - shape.radius);
            // The hull of the two end circles is the capsule's outline seen from above, whether it
            // stands or lies.
            circle(shape.position + shape.rotation * axis, shape.radius);
            circle(shape.position - shape.rotation * axis, shape.radius);
            break;
        }
    }
    return points;
}

// A thin, wide solid (a floor, a ceiling, a landing): drawn under everything else, or it would hide the plan.
bool IsSlab(const std::vector<Vector3>& points) {
    // Needs at least one point. The size is that of the box along the world axes around the
    // points, so a tilted slab measures higher than it is thick.
    Vector3 lo = points.front(), hi = points.front();
    for (Vector3 p : points) lo = Vector3::Min(lo, p), hi = Vector3::Max(hi, p);
    const float height = hi.y - lo.y, width = hi.x - lo.x, depth = hi.z - lo.z;
    // A floor 4 by 4 and 0.2 high passes all three tests. A beam 10 by 0.5 and 0.3 high has the
    // area (5) but fails the last one, as 0.3 is not below 0.125, and stays a solid. The same test
    // keeps other long, narrow pieces among the walls and props.
    return height < 0.4f && width * depth > 3.f && height < 0.25f * std::min(width, depth);
}

// One object can add several entries: a footprint for each collider that can be described, and a
// marker for each role it has. Only the listed objects are looked at; the function does not go
// down to their children itself.
void CollectObjects(const std::vector<GameObject*>& objects, Plan& plan) {
    for (GameObject* object : objects) {
        if (!ActiveInFile(*object)) continue;
        Transform& t = object->transform();
        // These roles count for the colliders on this same object, not for those on its children.
        const bool zone = object->GetComponent<WayPointsZoneBehaviour>() != nullptr;
        const bool hiding = object->GetComponent<HiddingPlaceBehaviour>() != nullptr;
        for (const auto& component : object->components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (!collider || dynamic_cast<const CharacterController*>(collider)) continue;  // people, not the map
            Collider::Shape shape;
            std::string problem;
            // A collider that cannot describe its shape is left out without a message, so the rest
            // of the plan still gets drawn.
            if (!collider->DescribeShape(shape, problem)) continue;
            // The first match wins: a trigger collider on a patrol zone is drawn as a zone, and
            // one on a hiding place as a hiding place. The plain trigger style is left for the
            // others.
            const Style* style = zone ? &kZone : hiding ? &kHiding : collider->isTrigger ? &kTrigger : &kSolid;
            std::vector<Vector3> points = ShapePoints(shape);
            // Only solids can become floor, so a flat patrol zone or trigger keeps its own style
            // and its place in the drawing order.
            if (style == &kSolid && IsSlab(points)) style = &kFloor;
            plan.footprints.push_back({std::move(points), style});
        }
        if (object->GetComponent<WaypointBehaviour>()) {
            plan.markers.push_back({t.position(), Vector3::zero(), &kWaypoint});
            // The link is drawn only when the zone is the direct parent; a waypoint deeper down or
            // outside a zone still gets its dot.
            if (const Transform* parent = t.parent(); parent && parent->gameObject().GetComponent<WayPointsZoneBehaviour>())
                plan.links.emplace_back(parent->position(), t.position());
        }
        if (object->GetComponent<PuzleItemBehaviour>()) plan.markers.push_back({t.position(), Vector3::zero(), &kItem});
        // A directional light shines the same everywhere, so its position would say nothing on a
        // plan.
        if (const Light* light = object->GetComponent<Light>(); light && light->type != LightType::Directional)
            plan.markers.push_back({t.position(), Vector3::zero(), &kLight});
        // rfind with position 0 can match only at the start of the name, so "view_hall" counts and
        // "old_view_hall" does not.
        if (object->name().rfind("view_", 0) == 0) plan.markers.push_back({t.position(), t.forward(), &kView});
        // The marker goes to the object that startPosition points to, which need not be where the
        // controller itself stands.
        if (const auto* start = object->GetComponent<PlayerSceneController>(); start && start->startPosition)
            plan.markers.push_back({start->startPosition->position(), start->startPosition->forward(), &kPlayer});
    }
}

Vector3 ReadVector(const nlohmann::json& value) {
    // A missing or wrongly sized value becomes the origin. The three elements themselves have to
    // be numbers.
    if (!value.is_array() || value.size() != 3) return Vector3::zero();
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// The catalogue's start places of this map: world places, or places in an item holder of the scene.
void CollectCatalogue(const std::string& mapName, const std::vector<GameObject*>& objects, Plan& plan) {
    const std::string path = ContentFolder::Path("prefabs/managers/InteractableItemsManager.json");
    std::string text, error;
    // The catalogue is an extra: if it is missing, unreadable or not JSON, the plan is drawn
    // without start places and no error is reported.
    if (!fs::exists(path) || !ReadTextFile(path, text, PrefabLibrary::kMaxFileBytes, error)) return;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("objects")) return;
    // Absent lists read as empty arrays, so components without puzleItems and items without
    // locations simply add nothing.
    for (const auto& object : doc["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            for (const auto& item : component.value("puzleItems", nlohmann::json::array()))
                for (const auto& place : item.value("locations", nlohmann::json::array())) {
                    // mapName is the scene file's name without its extension, so the file has to
                    // be named exactly as the catalogue writes the scene.
                    if (place.value("scene", "") != mapName) continue;
                    const nlohmann::json start = place.value("startLocation", nlohmann::json::object());
                    Vector3 position = ReadVector(start.value("position", nlohmann::json()));
                    // Without a holderID the place is in world coordinates; 0 is a valid holder.
                    const int holderID = place.value("holderID", -1);
                    if (holderID >= 0) {
                        const Transform* holder = nullptr;
                        for (GameObject* o : objects)
                            if (const auto* h = o->GetComponent<ItemHolderBehaviour>(); h && h->ID == holderID) holder = &o->transform();
                        // The position is relative to the holder and means nothing without it, so
                        // the place is left out.
                        if (!holder) continue;
                        // From the holder's space to the world: with an unturned, unscaled holder
                        // at (10, 0, 5), a start of (1, 0, 0) lands at (11, 0, 5).
                        position = holder->TransformPoint(position);
                    }
                    plan.markers.push_back({position, Vector3::zero(), &kItemPlace});
                }
}

void CollectNav(const std::string& scenePath, Plan& plan) {
    const std::string navPath = NavMeshFile::PathForScene(scenePath);
    NavMeshData data;
    std::string error;
    // A scene without a baked mesh, or with one that cannot be read, gives a plan without the nav
    // layer rather than a failed run.
    if (!fs::exists(navPath) || !NavMeshFile::Read(navPath, data, error)) return;
    for (const NavPolygonData& polygon : data.polygons) {
        std::vector<Vector3> points;
        // The polygons hold indices into the shared vertex list; they are resolved here because
        // data ends with this function.
        for (int v : polygon.vertices) points.push_back(data.Vertex(v));
        plan.navPolygons.push_back(std::move(points));
    }
}

// World x, z to pixels: x right, z up, the same scale both ways, centred.
struct Projection {
    // At least one side of the rectangle must be longer than zero, as the scale divides by the
    // longer one. An area 20 wide and 10 deep at size 1000 gives a scale of 50, offsetX 0 and
    // offsetY 250: the shorter side is centred with 250 pixels free above and below.
    float x0, z0, x1, z1, scale, offsetX, offsetY;
    Projection(float ax0, float az0, float ax1, float az1, int size) : x0(ax0), z0(az0), x1(ax1), z1(az1) {
        scale = size / std::max(x1 - x0, z1 - z0);
        offsetX = (size - (x1 - x0) * scale) * 0.5f;
        offsetY = (size - (z1 - z0) * scale) * 0.5f;
    }
    // z is measured down from z1 because pixel y grows downwards. In the same example x = 0, z =
    // 10 maps to (0, 250) and x = 20, z = 0 to (1000, 750). Points outside the rectangle get
    // pixels outside it too and are not cut off here.
    Point operator()(Vector3 p) const { return {offsetX + (p.x - x0) * scale, offsetY + (z1 - p.z) * scale}; }
};

Projection Fit(const Plan& plan, int size) {
    float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
    auto take = [&](Vector3 p) { x0 = std::min(x0, p.x), z0 = std::min(z0, p.z), x1 = std::max(x1, p.x), z1 = std::max(z1, p.z); };
    for (const Footprint& f : plan.footprints)
        for (Vector3 p : f.points) take(p);
    for (const Marker& m : plan.markers) take(m.position);
    for (const auto& polygon : plan.navPolygons)
        for (Vector3 p : polygon) take(p);
    // Nothing was taken, so the start values are still crossed over; a square of 10 by 10 around
    // the origin is shown instead.
    if (x0 > x1) x0 = z0 = -5.f, x1 = z1 = 5.f;
    // For a plan 40 wide and 20 deep from (0, 0) the margin is 2 and the extra room below is 12,
    // so z runs from -14 to 22 and x from -2 to 42. For small scenes the margin does not drop
    // below 1.
    const float margin = std::max(1.f, std::max(x1 - x0, z1 - z0) * 0.05f);
    // Room below for the legend: it covers the bottom-left corner.
    return Projection(x0 - margin, z0 - margin - std::max(x1 - x0, z1 - z0) * 0.3f, x1 + margin, z1 + margin, size);
}

void DrawLegend(Canvas& canvas, const Projection& project, int size) {
    const Style* styles[] = {&kFloor, &kSolid, &kTrigger, &kZone, &kWaypoint, &kHiding, &kItem, &kItemPlace, &kNav, &kLight, &kView, &kPlayer};
    // Sizes follow the picture: at 1024 a line is about 21 pixels high, and from 576 down it stays
    // at 12 so that the text can still be read.
    const float line = std::max(12.f, size / 48.f), pad = line * 0.5f;
    // One line per style and one and a half for the scale bar. The box grows upwards from the
    // bottom edge when a style is added to the array.
    const float height = pad * 2 + line * (std::size(styles) + 1.5f);
    const float top = size - height - pad;
    canvas.Rect(pad, top, line * 10.f, height, {0.f, 0.f, 0.f, 0.7f});
    float y = top + pad;
    for (const Style* style : styles) {
        // Drawn at full opacity, or faint styles such as the nav mesh would hardly show on the
        // dark box.
        canvas.Rect(pad * 2, y + line * 0.15f, line * 0.7f, line * 0.7f, Alpha(style->color, 1.f));
        canvas.Text(pad * 2 + line, y, style->label, line * 0.8f, {0.9f, 0.9f, 0.9f, 1.f});
        y += line;
    }
    // A scale bar of a round length near a fifth of the legend's width.
    float metres = 1.f;
    // The candidates rise, so the last one that fits within four lines wins. With lines of 21
    // pixels and 20 pixels per metre the limit is about 85: 1 and 2 fit, 5 would take 100, so the
    // bar shows 2 m. If even 1 does not fit, it stays 1.
    for (float candidate : {1.f, 2.f, 5.f, 10.f, 20.f, 50.f, 100.f})
        if (candidate * project.scale <= line * 4.f) metres = candidate;
    y += line * 0.4f;
    canvas.Rect(pad * 2, y, metres * project.scale, line * 0.25f, {0.9f, 0.9f, 0.9f, 1.f});
    canvas.Text(pad * 3 + metres * project.scale, y - line * 0.35f, std::to_string(static_cast<int>(metres)) + " m", line * 0.8f,
                {0.9f, 0.9f, 0.9f, 1.f});
}

void DrawMarker(Canvas& canvas, const Projection& project, const Marker& m, float unit) {
    const Point p = project(m.position);
    const bool big = m.style == &kPlayer || m.style == &kView;
    // The player's start and the cameras are larger than the rest, and waypoints smaller, since
    // many of them can lie close together.
    const float r = unit * (big ? 1.3f : m.style == &kWaypoint ? 0.6f : 0.9f);
    if (m.style == &kItemPlace || m.style == &kLight)
        canvas.Ring(p, r, m.style->color, std::max(1.5f, unit * 0.3f));
    else
        canvas.Disc(p, r, m.style->color);
    // Only the level part of the direction counts. It is near zero for markers without a direction
    // and for a camera looking straight up or down, and neither gets a line.
    const float flat = std::hypot(m.forward.x, m.forward.z);
    if (flat > 1e-3f) {
        // The line is to be 3r pixels long, so that length is divided by the scale to get world
        // units and then projected back. Going through the world lets the projection turn z the
        // right way up: r = 6.5 at scale 20 gives 0.975 units and 19.5 pixels again.
        const Point tip = project(m.position + Vector3{m.forward.x / flat, 0.f, m.forward.z / flat} * (r * 3.f / project.scale));
        canvas.Line(p, tip, m.style->color, std::max(1.5f, unit * 0.35f));
    }
}

// Paints from the bottom up: floors, nav mesh, the other footprints, links, markers and finally
// the legend. Each step may cover the ones before it, so moving one changes what can be seen.
void Draw(const Plan& plan, const Projection& project, int size, Canvas& canvas) {
    // Projecting first drops the height, so the top and bottom corners of an upright box fall on
    // the same pixels and the hull keeps one of each.
    auto hull = [&](const std::vector<Vector3>& points) {
        std::vector<Point> pixels;
        for (Vector3 p : points) pixels.push_back(project(p));
        return mapview::ConvexHull(pixels);
    };
    for (const Footprint& f : plan.footprints)
        if (f.style == &kFloor) canvas.FillConvex(hull(f.points), kFloor.color);
    for (const auto& polygon : plan.navPolygons) canvas.FillConvex(hull(polygon), kNav.color);
    // The base size of the markers: 5.12 pixels at 1024, and not less than 2 on small pictures.
    const float unit = std::max(2.f, size / 200.f);
    // Zones go under the walls, hiding places and triggers over them, where their outlines stay
    // visible. A footprint style that is missing from this list and is not kFloor would be
    // collected but not drawn.
    for (const Style* layer : {&kZone, &kSolid, &kHiding, &kTrigger})
        for (const Footprint& f : plan.footprints) {
            if (f.style != layer) continue;
            const std::vector<Point> outline = hull(f.points);
            if (layer == &kSolid) {
                canvas.FillConvex(outline, layer->color);
                canvas.Outline(outline, {0.85f, 0.83f, 0.78f, 1.f}, 1.f);
            } else {
                // A faint fill under a stronger outline, so overlapping zones and the props inside
                // them can still be told apart.
                canvas.FillConvex(outline, Alpha(layer->color, layer == &kTrigger ? 0.1f : 0.18f));
                canvas.Outline(outline, layer->color, layer == &kTrigger ? 1.f : 2.f);
            }
        }
    // Before the markers, so the waypoint dots cover the ends of the lines.
    for (const auto& [zone, waypoint] : plan.links) canvas.Line(project(zone), project(waypoint), Alpha(kWaypoint.color, 0.5f), 1.f);
    // Later styles lie on top, the player's start above all others. A new marker style has to be
    // added here to be drawn.
    for (const Style* layer : {&kLight, &kWaypoint, &kItemPlace, &kItem, &kView, &kPlayer})
        for (const Marker& m : plan.markers)
            if (m.style == layer) DrawMarker(canvas, project, m, unit);
    DrawLegend(canvas, project, size);
}

// An existing path wins over a scene name; the result is empty when neither is found, which main
// checks.
std::string ResolveScene(const std::string& scene) {
    if (fs::exists(scene)) return scene;
    return SceneFiles::FindScene(scene);
}

int Usage() {
    std::fprintf(stderr, "usage: mapview SCENE OUT.png [--size N] [--area X0 Z0 X1 Z1] [--views]\n");
    return 2;
}

}  // namespace

// Draws the plan first and renders the views afterwards, when the scene is awake. Exit codes: 2
// for wrong arguments, 1 for a scene that does not load or a picture that cannot be made, 3 when
// --views gets no window.
int main(int argc, char** argv) {
    std::vector<std::string> positional;
    int size = 1024;
    bool views = false, area = false;
    float bounds[4] = {0, 0, 0, 0};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            // atoi turns text that is no number into 0, which the range check then refuses.
            size = std::atoi(argv[++i]);
            if (size < 64 || size > 8192) {
                std::fprintf(stderr, "mapview: --size must be between 64 and 8192\n");
                return 2;
            }
        } else if (arg == "--area" && i + 4 < argc) {
            // The four values are taken as they come, so negative coordinates are not mistaken for
            // options. The loop leaves i on the last of them.
            for (float& b : bounds) b = static_cast<float>(std::atof(argv[++i]));
            area = bounds[2] > bounds[0] && bounds[3] > bounds[1];
            if (!area) {
                std::fprintf(stderr, "mapview: --area needs X0 Z0 X1 Z1 with X1 > X0 and Z1 > Z0\n");
                return 2;
            }
        } else if (arg == "--views") {
            views = true;
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return Usage();
    const std::string scenePath = ResolveScene(positional[0]);
    if (scenePath.empty()) {
        std::fprintf(stderr, "mapview: no scene file or scene named '%s'\n", positional[0].c_str());
        return 1;
    }

    HeadlessOptions options;
    options.loadLocalization = false;
    // Has to come before the window, which looks up the renderer in the current world.
    HeadlessHost host(options);
    std::unique_ptr<mapview::ViewWindow> window;
    if (views) {
        // Opened before the scene is loaded, so a machine without a display stops here without
        // writing a plan. The format is 16:9, for example 1024 by 576.
        window = mapview::ViewWindow::Open(size, size * 9 / 16);
        if (!window) return 3;
    }
    World& world = host.world();
    // Built but not woken: the plan shows the scene as authored, before any game logic moves it.
    world.SuspendAwake();
    Scene& scene = world.CreateScene(fs::path(scenePath).stem().string(), -1, scenePath);
    world.SetActiveScene(&scene);
    const LoadResult load = SceneLoader::LoadFile(scenePath, scene);
    if (!load) {
        for (const std::string& e : load.errors) std::fprintf(stderr, "mapview: %s\n", e.c_str());
        return 1;
    }
    Plan plan;
    CollectObjects(load.objects, plan);
    CollectCatalogue(fs::path(scenePath).stem().string(), load.objects, plan);
    CollectNav(scenePath, plan);
    // A given --area is used as it is, without a margin or extra room for the legend.
    const Projection project = area ? Projection(bounds[0], bounds[1], bounds[2], bounds[3], size) : Fit(plan, size);
    Canvas canvas(size, size, kBackground);
    Draw(plan, project, size, canvas);
    if (!canvas.image().WritePng(positional[1])) return 1;
    std::printf("mapview: %s -> %s (%dx%d, %zu footprints, %zu markers, %zu nav polygons)\n", ContentFolder::Display(scenePath).c_str(),
                positional[1].c_str(), size, size, plan.footprints.size(), plan.markers.size(), plan.navPolygons.size());
    // Without --views the scene is never woken.
    if (!views) return 0;

    std::vector<std::pair<std::string, Transform*>> points;
    for (GameObject* object : load.objects)
        if (object->name().rfind("view_", 0) == 0) points.emplace_back(object->name(), &object->transform());
    // Only now may the objects wake: the plan has been written, and the views are to show the
    // scene running.
    world.ResumeAwake();
    if (points.empty()) std::printf("mapview: the scene has no view_ objects\n");
    const fs::path out(positional[1]);
    int failures = 0;
    for (const auto& [name, transform] : points) {
        // The view's name becomes part of the file name: out/plan.png and "view_hall" give
        // out/plan_view_hall.png. Two views of the same name would write to the same file.
        const std::string shot = (out.parent_path() / (out.stem().string() + "_" + name + ".png")).string();
        // One failed view does not stop the others; it only makes the exit code 1 at the end.
        if (window->Render(host, *transform, shot)) std::printf("mapview: %s -> %s\n", name.c_str(), shot.c_str());
        else ++failures;
    }
    return failures ? 1 : 0;
}
