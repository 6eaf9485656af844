/*
 * Turns a scene's JSON into the obstacles, cuts and links for a navigation mesh bake, together
 * with a hash that tells when a bake is out of date. Extract builds a temporary Extractor, whose
 * constructor finds the object list, lets PrefabExpander flatten prefab instances into plain
 * objects and indexes them by id. Run then makes two full passes, first resolving the hierarchy,
 * then collecting inputs, and finally hashes the objects marked relevant on the way. Bad data goes
 * into a shared list of problems and costs only the piece it belongs to, unless the scene has no
 * object list at all.
 */
#include "engine/navigation/NavSceneInputs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/serialize/PrefabLibrary.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kCutType = "NavmeshCut";
constexpr const char* kLinkType = "OffMeshLink";

// One object of the file with its resolved place in the hierarchy.
struct SceneObject {
    // Borrowed from Extractor::expanded_, so that vector must not grow or be reordered once the
    // constructor has taken these pointers.
    const Json* json = nullptr;
    std::string id;
    std::string name;
    // Index into Extractor::objects_, or -1 for a root. An object whose parent id is unknown also
    // stays at -1.
    int parent = -1;
    bool activeSelf = true;
    // This, underRigidbody and world hold their final values only after Resolve has marked the
    // object Done.
    bool activeInHierarchy = true;
    bool underRigidbody = false;  // it or an ancestor has a rigidbody: its colliders move
    Matrix4x4 world = Matrix4x4::identity();
    enum class Visit { No, InProgress, Done } visit = Visit::No;
};

// A scene value in a message, cut short: it may be megabytes of anything.
std::string Describe(const Json& json) { return Log::Quote(json.dump(-1, ' ', false, Json::error_handler_t::replace)); }

// Reads an optional vector. A missing key is no error and gives the fallback, while a malformed
// one returns false, fills `problem` and leaves `out` as it was. Because of the single-number
// form, {"box": 2} means a cube of 2 by 2 by 2.
bool ReadVector(const Json& object, const char* key, Vector3 fallback, Vector3& out, std::string& problem) {
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return true;
    }
    if (it->is_number()) {  // a uniform scale may be written as one number
        const float v = it->get<float>();
        out = {v, v, v};
        return true;
    }
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        problem = std::string("'") + key + "' must be three numbers, got " + Describe(*it);
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

// A value that is not a boolean, such as 0 or "false", counts as absent and gives the fallback
// without a reported problem.
bool Flag(const Json& object, const char* key, bool fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Absent and non-string values both come back as an empty string, which Resolve takes to mean that
// there is no parent.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const Json* Components(const Json& object) {
    auto it = object.find("components");
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

// The pointers refer into `object`, so they last only while that JSON stays unmodified.
std::vector<const Json*> ComponentsOfType(const Json& object, const std::string& type) {
    std::vector<const Json*> out;
    if (const Json* list = Components(object))
        for (const Json& c : *list)
            if (c.is_object() && Text(c, "type") == type) out.push_back(&c);
    return out;
}

bool HasComponentIn(const Json& object, const std::vector<std::string>& types) {
    if (const Json* list = Components(object))
        for (const Json& c : *list)
            if (c.is_object() && Contains(types, Text(c, "type"))) return true;
    return false;
}

// Sixteen digits plus the terminating zero. Padding keeps the length fixed, so 255 becomes
// "00000000000000ff".
std::string Hex64(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Written out here because the result is compared between a bake and a later run, and std::hash
// promises no such stability across library implementations.
uint64_t Fnv1a64(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    // Bytes are taken as unsigned. With a signed char, bytes from 0x80 up would be sign-extended
    // before the xor, and the hash would differ between platforms.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A convex solid in its own unit frame: points and triangles (indices), outward winding fixed later.
struct ConvexMesh {
    std::vector<Vector3> points;
    std::vector<int> triangles;
};

ConvexMesh BoxMesh(Vector3 half) {
    ConvexMesh m;
    // The bits of the corner index choose the sides: bit 0 is +x, bit 1 is +y, bit 2 is +z. Corner
    // 5 (binary 101) is therefore (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        m.points.push_back({(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    // Each row walks the rim of one face, so splitting it along the diagonal f[0]-f[2] gives two
    // triangles that cover it. The rows do not share one winding direction, which WorldTriangles
    // evens out.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) m.triangles.insert(m.triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    return m;
}

// A prism of `sides` around local axis `axis`: stands for capsules and (with its ends pinched) spheres.
ConvexMesh RoundMesh(float radius, float halfLength, int axis, bool pinchEnds) {
    constexpr int sides = 8;
    ConvexMesh m;
    // Maps coordinates relative to the chosen axis onto x, y, z by cyclic shift. For axis 1,
    // `along` goes to y, `a` to z and `b` to x.
    auto place = [axis](float along, float a, float b) {
        Vector3 p;
        p[axis] = along;
        p[(axis + 1) % 3] = a;
        p[(axis + 2) % 3] = b;
        return p;
    };
    // For a sphere the rings sit at half the radius with 0.866 of its width. As 0.5² + 0.866² is
    // about 1, the ring points lie on the sphere itself. Otherwise the rings sit at the very ends
    // and the prism keeps its full width up to flat caps.
    const float ringAt = pinchEnds ? radius * 0.5f : halfLength;
    const float ringRadius = pinchEnds ? radius * 0.866f : radius;
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < sides; ++i) {
            const float t = 2.f * Mathf::PI * static_cast<float>(i) / sides;
            const float along = ring == 0 ? -ringAt : ringAt;
            m.points.push_back(place(along, ringRadius * Mathf::Cos(t), ringRadius * Mathf::Sin(t)));
        }
    // The two rings take indices 0 to 7 and 8 to 15, so the end points become 16 and 17. The caps
    // below rely on this order.
    const int bottom = static_cast<int>(m.points.size());
    m.points.push_back(place(-halfLength, 0.f, 0.f));
    m.points.push_back(place(halfLength, 0.f, 0.f));
    for (int i = 0; i < sides; ++i) {
        // Wraps the last side back to the first: for i = 7, j is 0. Each side adds two wall
        // triangles and one for each cap, 32 triangles in all.
        const int j = (i + 1) % sides;
        m.triangles.insert(m.triangles.end(), {i, j, sides + j, i, sides + j, sides + i});
        m.triangles.insert(m.triangles.end(), {bottom, i, j});
        m.triangles.insert(m.triangles.end(), {bottom + 1, sides + i, sides + j});
    }
    return m;
}

// The collider's solid in the object's local frame, or a problem naming what is wrong with it.
bool ColliderMesh(const Json& collider, ConvexMesh& mesh, Vector3& center, std::string& problem) {
    if (!ReadVector(collider, "center", Vector3::zero(), center, problem)) return false;
    // The shapes are tried in a fixed order, so a collider that names several is taken as a box
    // first, then a sphere, then a capsule.
    if (auto box = collider.find("box"); box != collider.end()) {
        Vector3 size;
        if (!ReadVector(collider, "box", Vector3::one(), size, problem)) return false;
        if (size.x <= 0.f || size.y <= 0.f || size.z <= 0.f) {
            problem = "collider box size must be positive, got " + Describe(*box);
            return false;
        }
        mesh = BoxMesh(size * 0.5f);
        return true;
    }
    if (auto sphere = collider.find("sphere"); sphere != collider.end()) {
        if (!sphere->is_number() || sphere->get<float>() <= 0.f) {
            problem = "collider sphere radius must be a positive number, got " + Describe(*sphere);
            return false;
        }
        const float r = sphere->get<float>();
        // The radius is passed as the half length too, which places the two end points on the
        // sphere's surface.
        mesh = RoundMesh(r, r, 1, true);
        return true;
    }
    if (auto capsule = collider.find("capsule"); capsule != collider.end()) {
        // Defaults for keys missing from the object form. The array form gives [radius, height]
        // and always stands along y.
        float radius = 0.5f, height = 2.f;
        int axis = 1;
        if (capsule->is_array() && capsule->size() == 2 && (*capsule)[0].is_number() && (*capsule)[1].is_number()) {
            radius = (*capsule)[0].get<float>();
            height = (*capsule)[1].get<float>();
        } else if (capsule->is_object()) {
            // A missing key counts as success and keeps the default. Only a value that is present
            // but not a number fails.
            auto number = [&](const char* key, float& out) {
                auto it = capsule->find(key);
                if (it == capsule->end()) return true;
                if (!it->is_number()) return false;
                out = it->get<float>();
                return true;
            };
            bool ok = number("radius", radius) && number("height", height);
            if (auto d = capsule->find("direction"); d != capsule->end()) {
                if (d->is_string() && d->get<std::string>().size() == 1)  // "x", "y" or "z"
                    axis = d->get<std::string>()[0] - 'x';
                else if (d->is_number_integer())
                    axis = d->get<int>();
                else
                    ok = false;
            }
            if (!ok) {
                problem = "collider capsule must be {\"radius\", \"height\", \"direction\"}, got " + Describe(*capsule);
                return false;
            }
        } else {
            problem = "collider capsule must be {\"radius\", \"height\", \"direction\"}, got " + Describe(*capsule);
            return false;
        }
        // This also catches bad letters: "x", "y" and "z" became 0, 1 and 2 by subtraction, and
        // any other character falls outside that range.
        if (radius <= 0.f || height <= 0.f || axis < 0 || axis > 2) {
            problem = "collider capsule radius and height must be positive, got " + Describe(*capsule);
            return false;
        }
        // Height covers the whole capsule, caps included, so it can never be less than the
        // diameter. With radius 0.5, a height of 2 gives a half length of 1, while a height of 0.6
        // is raised from 0.3 to 0.5.
        mesh = RoundMesh(radius, std::max(height * 0.5f, radius), axis, false);
        return true;
    }
    problem = "collider has no box, sphere or capsule: " + Describe(collider);
    return false;
}

// World triangles of a convex solid, each wound with its normal pointing away from the solid's centre.
std::vector<Vector3> WorldTriangles(const ConvexMesh& mesh, const Matrix4x4& toWorld) {
    std::vector<Vector3> world;
    world.reserve(mesh.points.size());
    Vector3 centre;
    for (const Vector3& p : mesh.points) {
        world.push_back(toWorld.MultiplyPoint3x4(p));
        centre += world.back();
    }
    // The mean of the points lies inside a convex solid, which makes it a valid reference for
    // telling outward from inward.
    centre /= static_cast<float>(world.size());
    std::vector<Vector3> out;
    out.reserve(mesh.triangles.size());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        Vector3 a = world[mesh.triangles[t]], b = world[mesh.triangles[t + 1]], c = world[mesh.triangles[t + 2]];
        const Vector3 normal = Vector3::Cross(b - a, c - a);
        // Done after the transform because a mirroring scale such as (-1, 1, 1) reverses the
        // winding. For an untransformed box with half size 1, corners 0, 1, 3 give the normal (0,
        // 0, 4) on the face at z = -1. The dot product is -4, so b and c are swapped.
        if (Vector3::Dot(normal, (a + b + c) / 3.f - centre) < 0.f) std::swap(b, c);
        out.insert(out.end(), {a, b, c});
    }
    return out;
}

// Prefab instances spelled out the way the scene loader builds them: the prefab's objects with ids
// scoped by the instance ("door1.hinge"), the root taking the instance's id, name and parent, the
// instance's keys over the root's (components merged field by field with the first of their type,
// sections replaced) and "overrides" over the named inner objects. What a bake sees, and hashes, is
// then what the game loads, prefab edits included.
class PrefabExpander {
public:
    explicit PrefabExpander(std::vector<std::string>& problems) : problems_(problems) {}

    // Appends the flattened objects to `out`, then repairs parent links. Say instance "door1" uses
    // a prefab with root "frame" and a child "hinge" whose parent is "frame". The root is stored
    // as "door1" and the child as "door1.hinge" with parent "door1.frame". The alias "door1.frame"
    // -> "door1" then corrects that parent. The repair waits until the end because a child may be
    // listed before its root.
    void Expand(const Json& list, std::vector<Json>& out) {
        ExpandList(list, "", "", "", "", out, 0);
        for (Json& object : out)  // children name a prefab's root by its own id inside the prefab
            if (auto p = object.find("parent"); p != object.end() && p->is_string())
                if (auto alias = aliases_.find(p->get<std::string>()); alias != aliases_.end()) *p = alias->second;
    }

private:
    static constexpr int kMaxDepth = 8;

    static void MergeKeys(Json& target, const Json& changes) {
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            const std::string& key = it.key();
            // Identity and place in the hierarchy were settled during expansion, so neither an
            // instance nor an override can change them here. The other two keys are instructions
            // to the expander, not object data.
            if (key == "id" || key == "parent" || key == "prefab" || key == "overrides") continue;
            if (key == "components" && it->is_array() && target.contains("components") &&
                target["components"].is_array()) {
                Json& mine = target["components"];
                // Marks the components that an earlier entry has already merged into. With two
                // components of one type on the target, the first entry of that type changes the
                // first and the second entry changes the second, instead of both landing on the
                // same one.
                std::vector<bool> claimed(mine.size(), false);
                for (const Json& entry : *it) {
                    if (!entry.is_object()) continue;
                    const std::string type = Text(entry, "type");
                    bool merged = false;
                    for (size_t j = 0; j < mine.size() && !merged; ++j) {
                        if (claimed[j] || !mine[j].is_object() || Text(mine[j], "type") != type) continue;
                        claimed[j] = true;
                        // Fields are replaced one by one, so those the entry does not mention keep
                        // the prefab's values.
                        for (auto f = entry.begin(); f != entry.end(); ++f) mine[j][f.key()] = *f;
                        merged = true;
                    }
                    if (!merged) mine.push_back(entry);
                }
                continue;
            }
            target[key] = *it;
        }
    }

    // Expands `list` (a file's objects) with ids scoped by `scope`; a prefab file's root becomes `rootId`.
    void ExpandList(const Json& list, const std::string& scope, const std::string& rootId, const std::string& rootName,
                    const std::string& owner, std::vector<Json>& out, int depth) {
        if (!list.is_array()) return;
        for (const Json& entry : list) {
            // Entries without a string id cannot be referred to or scoped, so they are dropped
            // without a reported problem.
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
            const std::string localId = scope + entry["id"].get<std::string>();
            // Inside a prefab the root is recognised by having no parent key. The scene's own list
            // is passed with an empty rootId, so its top-level objects keep their own ids.
            const bool isRoot = !rootId.empty() && !entry.contains("parent");
            const std::string id = isRoot ? rootId : localId;
            const std::string parent = entry.contains("parent") && entry["parent"].is_string()
                                           ? scope + entry["parent"].get<std::string>()
                                           : std::string();
            if (!entry.contains("prefab")) {
                Json object = entry;
                object["id"] = id;
                if (parent.empty()) object.erase("parent"); else object["parent"] = parent;
                if (isRoot && !object.contains("name")) object["name"] = rootName;
                if (!isRoot && !object.contains("name")) object["name"] = entry["id"];
                if (isRoot && localId != id) aliases_[localId] = id;
                out.push_back(std::move(object));
                continue;
            }
            const std::string defaultName = isRoot ? rootName : entry["id"].get<std::string>();
            // The owner is the outermost instance and is handed down unchanged, so that problems
            // deep in nested prefabs name an object which exists in the scene file.
            ExpandInstance(entry, id, defaultName, parent, owner.empty() ? id : owner, out, depth);
        }
    }

    void ExpandInstance(const Json& entry, const std::string& id, const std::string& defaultName,
                        const std::string& parent, const std::string& owner, std::vector<Json>& out, int depth) {
        const std::string name = entry["prefab"].is_string() ? entry["prefab"].get<std::string>() : std::string();
        std::string error;
        auto prefab = name.empty() ? nullptr : PrefabLibrary::Get(name, error);
        // The depth limit ends the recursion for a prefab that contains itself, directly or
        // through others. The scene's list is depth 0, so instances at depths 0 to 7 expand and
        // one at depth 8 is reported.
        if (!prefab || depth >= kMaxDepth || !prefab->is_object()) {
            problems_.push_back("object '" + owner + "': prefab '" + name + "' " +
                                (depth >= kMaxDepth ? "nests too deep" : error.empty() ? "cannot be read" : error));
            return;
        }
        // Remembers where this instance's objects begin, so the searches below cannot pick up an
        // object of an earlier instance.
        const size_t first = out.size();
        ExpandList((*prefab)["objects"], id + ".", id, defaultName, owner, out, depth + 1);
        // This pointer into `out` stays valid because nothing below adds to the vector. The merges
        // change objects in place.
        Json* root = Find(out, first, id);
        if (!root) {
            problems_.push_back("object '" + owner + "': prefab '" + name + "' has no root object");
            return;
        }
        if (parent.empty()) root->erase("parent"); else (*root)["parent"] = parent;
        // Nested instances have already applied their own keys during ExpandList, so the outer
        // instance's values win. Its overrides come last and win over its direct keys if they name
        // the root.
        MergeKeys(*root, entry);
        if (auto overrides = entry.find("overrides"); overrides != entry.end() && overrides->is_object())
            for (auto it = overrides->begin(); it != overrides->end(); ++it)
                if (Json* inner = Find(out, first, id + "." + it.key()); inner && it->is_object()) MergeKeys(*inner, *it);
    }

    // Resolves an alias first, so an override can address the root by its id inside the prefab:
    // "door1.frame" finds the object stored as "door1".
    Json* Find(std::vector<Json>& out, size_t first, const std::string& id) {
        std::string wanted = id;
        if (auto alias = aliases_.find(id); alias != aliases_.end()) wanted = alias->second;
        for (size_t i = first; i < out.size(); ++i)
            if (Text(out[i], "id") == wanted) return &out[i];
        return nullptr;
    }

    std::vector<std::string>& problems_;
    std::unordered_map<std::string, std::string> aliases_;  // a nested prefab root's scoped id -> its instance id
};

class Extractor {
public:
    Extractor(const Json& scene, const NavSettings& settings) : settings_(settings) {
        const Json* list = scene.is_array() ? &scene : nullptr;
        if (scene.is_object()) {
            auto it = scene.find("objects");
            if (it != scene.end() && it->is_array()) list = &*it;
        }
        if (!list) {
            result_.problems.push_back("the scene has no list of objects");
            return;
        }
        // Expansion has to finish before the loop below, which stores pointers to the elements of
        // expanded_.
        PrefabExpander(result_.problems).Expand(*list, expanded_);
        for (const Json& object : expanded_) {
            SceneObject o;
            o.json = &object;
            o.id = Text(object, "id");
            o.name = object.contains("name") ? Text(object, "name") : o.id;
            o.activeSelf = Flag(object, "active", true);
            // emplace keeps the first entry, so when ids are duplicated, children attach to the
            // first object with that id. The later ones are still processed as objects.
            indexById_.emplace(o.id, static_cast<int>(objects_.size()));
            objects_.push_back(std::move(o));
        }
        result_.valid = true;
    }

    // Can be called once only, since it moves the result out.
    NavSceneInputs Run() {
        if (!result_.valid) return std::move(result_);
        // All objects are resolved before any is collected, because collecting needs final world
        // matrices, inherited flags and parent links.
        for (size_t i = 0; i < objects_.size(); ++i) Resolve(static_cast<int>(i));
        for (size_t i = 0; i < objects_.size(); ++i) Collect(static_cast<int>(i));
        result_.hash = Hash();
        return std::move(result_);
    }

private:
    void Problem(const SceneObject& o, const std::string& text) {
        result_.problems.push_back("object '" + o.id + "': " + text);
    }

    // Computes an object's world state from its parent's, resolving the parent first by recursion,
    // so the order of objects in the file does not matter. Objects already resolved as someone's
    // ancestor return at once.
    void Resolve(int index) {
        SceneObject& o = objects_[index];
        if (o.visit == SceneObject::Visit::Done) return;
        // Meeting an object still in progress means the parent chain has come back to it.
        // Detaching it breaks the loop, so the recursion ends and later walks up the parents do
        // too.
        if (o.visit == SceneObject::Visit::InProgress) {
            Problem(o, "is its own ancestor");
            o.parent = -1;
            return;
        }
        o.visit = SceneObject::Visit::InProgress;
        const std::string parentId = Text(*o.json, "parent");
        if (!parentId.empty()) {
            auto it = indexById_.find(parentId);
            if (it == indexById_.end())
                Problem(o, "parent '" + parentId + "' does not exist");
            else
                Resolve(o.parent = it->second);
        }
        std::string problem;
        Vector3 position, euler, scale;
        if (!ReadVector(*o.json, "position", Vector3::zero(), position, problem) ||
            !ReadVector(*o.json, "euler", Vector3::zero(), euler, problem) ||
            !ReadVector(*o.json, "scale", Vector3::one(), scale, problem))
            Problem(o, problem);
        const Matrix4x4 local = Matrix4x4::TRS(position, Quaternion::Euler(euler), scale);
        const bool hasBody = o.json->contains("rigidbody");
        // Tests the field and not the id found earlier, because the recursive call sets it to -1
        // when it detects a loop through this object.
        if (o.parent >= 0) {
            const SceneObject& p = objects_[o.parent];
            o.world = p.world * local;
            o.activeInHierarchy = o.activeSelf && p.activeInHierarchy;
            o.underRigidbody = hasBody || p.underRigidbody;
        } else {
            o.world = local;
            o.activeInHierarchy = o.activeSelf;
            o.underRigidbody = hasBody;
        }
        o.visit = SceneObject::Visit::Done;
    }

    void Collect(int index) {
        const SceneObject& o = objects_[index];
        const Json& json = *o.json;
        // Whatever could take part in the bake is hashed, even when it does not now: a trigger, moving or
        // inactive collider turns into an obstacle the moment that reason goes.
        const bool isLinkVolume = HasComponentIn(json, settings_.linkComponents);
        if (json.contains("collider") || isLinkVolume || !ComponentsOfType(json, kCutType).empty() ||
            !ComponentsOfType(json, kLinkType).empty())
            MarkRelevant(index);
        // Cuts are gathered whether or not the object is active, and links likewise, with their
        // state stored in `enabled`. Only obstacles depend on the object being active now.
        for (const Json* cut : ComponentsOfType(json, kCutType)) AddCut(index, *cut);
        for (const Json* link : ComponentsOfType(json, kLinkType)) AddLink(index, *link);
        if (isLinkVolume) AddVolumeLink(index);
        if (IsObstacle(o)) AddObstacle(index);
    }

    // Decides whether the collider is solid and static at bake time. An inactive ancestor or a
    // rigidbody anywhere above rules it out as much as one on the object itself.
    bool IsObstacle(const SceneObject& o) const {
        const Json& json = *o.json;
        auto collider = json.find("collider");
        if (collider == json.end() || !collider->is_object()) return false;
        if (Flag(*collider, "isTrigger", false) || !Flag(*collider, "enabled", true)) return false;
        if (!o.activeInHierarchy || o.underRigidbody) return false;
        // An object with a cut contributes the cut's box alone. Its collider would otherwise be
        // baked in as permanent geometry that the runtime could not switch off.
        if (json.contains("components") && !ComponentsOfType(json, kCutType).empty()) return false;
        if (HasComponentIn(json, settings_.ignoreComponents)) return false;
        return !Contains(settings_.ignoreLayers, Text(json, "layer"));
    }

    void AddObstacle(int index) {
        const SceneObject& o = objects_[index];
        ConvexMesh mesh;
        Vector3 center;
        std::string problem;
        if (!ColliderMesh((*o.json)["collider"], mesh, center, problem)) return Problem(o, problem);
        // The collider's centre offset is applied first, in local space, so the object's rotation
        // and scale act on it too.
        result_.obstacles.push_back({o.id, WorldTriangles(mesh, o.world * Matrix4x4::Translate(center))});
    }

    void AddCut(int index, const Json& cut) {
        const SceneObject& o = objects_[index];
        std::string problem;
        Vector3 center, size;
        if (!ReadVector(cut, "center", Vector3::zero(), center, problem) ||
            !ReadVector(cut, "size", Vector3::one(), size, problem))
            return Problem(o, "NavmeshCut " + problem);
        // Indexing "size" is sound here: a missing key gives the default of one on each axis and
        // cannot reach this branch.
        if (size.x <= 0.f || size.y <= 0.f || size.z <= 0.f)
            return Problem(o, "NavmeshCut size must be positive, got " + Describe(cut["size"]));
        NavCutInput c{o.id, o.name, o.world.GetPosition(), o.world.rotation(), {}, {}};
        if (Flag(cut, "useRotationAndScale", false)) {
            c.center = o.world.MultiplyPoint3x4(center);
            // Each half extent is transformed as a direction, so the box turns and stretches with
            // the object. A size of (2, 1, 4) starts as local vectors of length 1, 0.5 and 2.
            for (int a = 0; a < 3; ++a) {
                Vector3 axis;
                axis[a] = size[a] * 0.5f;
                c.axes[a] = o.world.MultiplyVector(axis);
            }
        } else {  // upright and unscaled: only the object's position moves it
            c.center = o.world.GetPosition() + center;
            c.axes[0] = {size.x * 0.5f, 0.f, 0.f};
            c.axes[1] = {0.f, size.y * 0.5f, 0.f};
            c.axes[2] = {0.f, 0.f, size.z * 0.5f};
        }
        result_.cuts.push_back(c);
    }

    void AddLink(int index, const Json& link) {
        const SceneObject& o = objects_[index];
        std::string problem;
        Vector3 start, end;
        if (!ReadVector(link, "start", Vector3::zero(), start, problem) ||
            !ReadVector(link, "end", Vector3::zero(), end, problem))
            return Problem(o, "OffMeshLink " + problem);
        // A disabled or inactive link is still recorded, so the bake knows its ends and only the
        // flag differs.
        result_.links.push_back({o.id, o.name, o.world.GetPosition(), o.world.MultiplyPoint3x4(start),
                                 o.world.MultiplyPoint3x4(end), Flag(link, "bidirectional", true),
                                 o.activeInHierarchy && Flag(link, "enabled", true)});
    }

    // A ladder volume: a link from the bottom of its box to the top, both ways.
    void AddVolumeLink(int index) {
        const SceneObject& o = objects_[index];
        auto collider = o.json->find("collider");
        Vector3 center, size;
        std::string problem;
        if (collider == o.json->end() || !collider->is_object() || !collider->contains("box"))
            return Problem(o, "a ladder volume needs a box collider to place its link");
        if (!ReadVector(*collider, "center", Vector3::zero(), center, problem) ||
            !ReadVector(*collider, "box", Vector3::one(), size, problem))
            return Problem(o, problem);
        // Half the box height along local y, so the link follows a tilted object. A box of [1, 4,
        // 1] centred at the origin gives ends at local y = -2 and y = 2.
        const Vector3 half{0.f, size.y * 0.5f, 0.f};
        result_.links.push_back({o.id, o.name, o.world.GetPosition(), o.world.MultiplyPoint3x4(center - half),
                                 o.world.MultiplyPoint3x4(center + half), true, o.activeInHierarchy});
    }

    // Marks the ancestors as well, since their transforms, active flags and rigidbodies reach down
    // to this object. The walk may stop at the first marked one because its own ancestors were
    // marked along with it.
    void MarkRelevant(int index) {
        for (int i = index; i >= 0 && !relevant_.count(i); i = objects_[i].parent) relevant_.insert(i);
    }

    // The scene data that decides an object's part in the bake, and nothing else.
    Json RelevantPart(const SceneObject& o) const {
        const Json& json = *o.json;
        Json part = Json::object();
        for (const char* key : {"id", "name", "parent", "active", "layer", "position", "euler", "scale", "collider",
                                "rigidbody"})
            if (json.contains(key)) part[key] = json[key];
        Json components = Json::array();
        if (const Json* list = Components(json))
            for (const Json& c : *list) {
                if (!c.is_object()) continue;
                const std::string type = Text(c, "type");
                // Cuts and links are kept whole because their fields shape the result. For link
                // volumes and ignored types only the presence of the type counts, so changing
                // another field on such a component leaves the hash alone.
                if (type == kCutType || type == kLinkType)
                    components.push_back(c);
                else if (Contains(settings_.linkComponents, type) || Contains(settings_.ignoreComponents, type))
                    components.push_back(Json{{"type", type}});
            }
        part["components"] = std::move(components);
        return part;
    }

    std::string Hash() const {
        std::string text = "bake " + std::to_string(NavSceneInputs::kBakeVersion) + "\n";
        text += settings_.ToJson().dump() + "\n";
        // Goes by object index and not through relevant_, whose iteration order is unspecified and
        // could change the hash for identical data.
        for (size_t i = 0; i < objects_.size(); ++i)
            if (relevant_.count(static_cast<int>(i))) text += RelevantPart(objects_[i]).dump() + "\n";
        return Hex64(Fnv1a64(text));
    }

    // Held by reference, so the settings must outlive the Extractor. Extract meets this by using a
    // temporary within one call.
    const NavSettings& settings_;
    std::vector<Json> expanded_;
    std::vector<SceneObject> objects_;
    std::unordered_map<std::string, int> indexById_;
    std::unordered_set<int> relevant_;
    NavSceneInputs result_;
};

}  // namespace

NavSceneInputs NavSceneInputs::Extract(const nlohmann::json& scene, const NavSettings& settings) {
    return Extractor(scene, settings).Run();
}

}  // namespace engine
