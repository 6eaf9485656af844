/*
 * Writes a baked navigation mesh as JSON and reads it back, checking it on the way in. FromJson
 * works through a Reader that remembers the first problem, so several keys can be read in a row
 * before one test of ok(). Vertices and polygons come first because the detail, area and link
 * checks depend on them. The result is built in a local object and handed over only at the end, so
 * a failed read leaves the caller's data as it was. Keys and value shapes have to match between
 * ToJson and FromJson.
 */
#include "engine/navigation/NavMeshData.h"

namespace engine {
namespace {

using Json = nlohmann::json;

Json Vec(Vector3 v) { return Json::array({v.x, v.y, v.z}); }

// Reads the document key by key; the first problem found is kept, naming its key.
class Reader {
public:
    // Keeps a reference to the caller's string, which must outlive the reader and start out empty:
    // text already in it would count as a problem found.
    explicit Reader(std::string& error) : error_(error) {}

    bool ok() const { return error_.empty(); }
    // Returns false in every case so that a check can end with `return Fail(...)`. Later problems
    // are dropped, since they often follow from the first. The key "cellSize" with "must be a
    // number" reads: 'cellSize' must be a number.
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = "'" + where + "' " + what;
        return false;
    }

    // The pointer leads into the document itself and holds only while that lives unchanged. Null
    // means the problem is already recorded, so callers need not report it again.
    const Json* Find(const Json& object, const char* key, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) {
            Fail(where, "is missing");
            return nullptr;
        }
        return &*it;
    }
    // Accepts whole numbers as well, so 1 and 1.0 both read. On failure `out` keeps the value it
    // came with, as in the other single-value readers.
    bool Number(const Json& object, const char* key, float& out, const std::string& where) {
        const Json* v = Find(object, key, where);
        if (!v) return false;
        if (!v->is_number()) return Fail(where, "must be a number");
        out = v->get<float>();
        return true;
    }
    bool Integer(const Json& object, const char* key, int& out, const std::string& where) {
        const Json* v = Find(object, key, where);
        if (!v) return false;
        // A number written with a decimal point is refused even when whole: nlohmann parses 3.0 as
        // a float.
        if (!v->is_number_integer()) return Fail(where, "must be an integer");
        out = v->get<int>();
        return true;
    }
    bool Text(const Json& object, const char* key, std::string& out, const std::string& where, bool optional) {
        auto it = object.find(key);
        // `optional` forgives only a missing key; a value of the wrong type still fails.
        if (it == object.end()) return optional || Fail(where, "is missing");
        if (!it->is_string()) return Fail(where, "must be a text");
        out = it->get<std::string>();
        return true;
    }
    bool Flag(const Json& object, const char* key, bool& out, const std::string& where) {
        auto it = object.find(key);
        // A missing flag is no problem: the field keeps the default from its struct.
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(where, "must be true or false");
        out = it->get<bool>();
        return true;
    }
    bool Vector(const Json& object, const char* key, Vector3& out, const std::string& where) {
        const Json* v = Find(object, key, where);
        if (!v) return false;
        // The order matters: type and size are tested before the elements, because indexing past
        // the end of a const array is undefined in nlohmann.
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
            !(*v)[2].is_number())
            return Fail(where, "must be three numbers");
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
        return true;
    }
    // The element type sets the rule: a vector of int refuses 1.5, a vector of float takes whole
    // numbers too. On a bad item `out` is left holding the items before it, so its contents count
    // only when this returns true.
    template <class T>
    bool List(const Json& object, const char* key, std::vector<T>& out, const std::string& where) {
        const Json* v = Find(object, key, where);
        if (!v) return false;
        if (!v->is_array()) return Fail(where, "must be a list of numbers");
        out.clear();
        out.reserve(v->size());
        for (const Json& item : *v) {
            if (!(std::is_integral_v<T> ? item.is_number_integer() : item.is_number()))
                return Fail(where, std::is_integral_v<T> ? "must hold integers only" : "must hold numbers only");
            out.push_back(item.get<T>());
        }
        return true;
    }

private:
    std::string& error_;
};

bool CheckIndices(Reader& r, const std::vector<int>& indices, int limit, const std::string& where) {
    // Lets -1 through, so a neighbour entry need not name a polygon. With a limit of 10, the
    // values -1 to 9 pass and 10 fails.
    for (int i : indices)
        if (i < -1 || i >= limit) return r.Fail(where, "refers to " + std::to_string(i) + ", out of range");
    return true;
}

}  // namespace

Json NavMeshData::ToJson() const {
    // Starts as an explicit array, like the two lists below: a default Json is null, and with
    // nothing pushed it would be written as null, which FromJson refuses as not being a list.
    Json polys = Json::array();
    for (const NavPolygonData& p : polygons)
        polys.push_back(Json{{"v", p.vertices}, {"n", p.neighbours}, {"area", p.area}});
    // The rotation goes out as x, y, z, w, the order in which FromJson passes it to the Quaternion
    // constructor.
    Json areaList = Json::array();
    for (const NavAreaData& a : areas)
        areaList.push_back(Json{{"id", a.id},
                                {"object", a.objectId},
                                {"name", a.name},
                                {"objectPosition", Vec(a.objectPosition)},
                                {"objectRotation", Json::array({a.objectRotation.x, a.objectRotation.y,
                                                                a.objectRotation.z, a.objectRotation.w})},
                                {"center", Vec(a.center)},
                                {"axes", Json::array({Vec(a.axes[0]), Vec(a.axes[1]), Vec(a.axes[2])})}});
    // startPolygon and endPolygon are positions in the polygon list above, so they hold only as
    // long as that list is written in its own order.
    Json linkList = Json::array();
    for (const NavLinkData& l : links)
        linkList.push_back(Json{{"object", l.objectId},
                                {"name", l.name},
                                {"objectPosition", Vec(l.objectPosition)},
                                {"start", Vec(l.start)},
                                {"end", Vec(l.end)},
                                {"startPolygon", l.startPolygon},
                                {"endPolygon", l.endPolygon},
                                {"bidirectional", l.bidirectional},
                                {"startsEnabled", l.startsEnabled}});
    // nlohmann::json sorts object keys by default, so the order of the entries here does not
    // affect the output.
    return Json{{"format", kFormat},
                {"scene", scene},
                {"inputHash", inputHash},
                {"origin", Vec(origin)},
                {"cellSize", cellSize},
                {"cellHeight", cellHeight},
                {"agent", {{"radius", agentRadius}, {"height", agentHeight}, {"maxClimb", agentMaxClimb}}},
                {"maxVerticesPerPolygon", maxVerticesPerPolygon},
                {"vertices", vertexCells},
                {"polygons", std::move(polys)},
                {"detail", {{"meshes", detailMeshes}, {"vertices", detailVertices}, {"triangles", detailTriangles}}},
                {"areas", std::move(areaList)},
                {"links", std::move(linkList)},
                {"problems", problems}};
}

bool NavMeshData::FromJson(const Json& json, NavMeshData& out, std::string& error) {
    // Must happen before any reading, since the Reader takes leftover text for a failure.
    error.clear();
    Reader r(error);
    if (!json.is_object()) return r.Fail("(top)", "must be an object");
    int format = 0;
    if (!r.Integer(json, "format", format, "format")) return false;
    // Tested before the other keys, so a document of another format is refused for that reason and
    // not for some key it happens to lack.
    if (format != kFormat)
        return r.Fail("format", "is " + std::to_string(format) + ", this build reads " + std::to_string(kFormat));
    NavMeshData d;
    // The results are ignored on purpose: the Reader holds the first problem, and the ok() test
    // below stops before any of these values is used.
    r.Text(json, "scene", d.scene, "scene", true);
    r.Text(json, "inputHash", d.inputHash, "inputHash", false);
    r.Vector(json, "origin", d.origin, "origin");
    r.Number(json, "cellSize", d.cellSize, "cellSize");
    r.Number(json, "cellHeight", d.cellHeight, "cellHeight");
    if (const Json* agent = r.Find(json, "agent", "agent"); agent && agent->is_object()) {
        r.Number(*agent, "radius", d.agentRadius, "agent.radius");
        r.Number(*agent, "height", d.agentHeight, "agent.height");
        r.Number(*agent, "maxClimb", d.agentMaxClimb, "agent.maxClimb");
    } else if (agent) {
        // Reached only when the key exists with the wrong type; a missing key was already recorded
        // by Find.
        r.Fail("agent", "must be an object");
    }
    r.Integer(json, "maxVerticesPerPolygon", d.maxVerticesPerPolygon, "maxVerticesPerPolygon");
    r.List(json, "vertices", d.vertexCells, "vertices");
    if (!r.ok()) return false;
    if (d.cellSize <= 0.f || d.cellHeight <= 0.f) return r.Fail("cellSize", "and 'cellHeight' must be positive");
    // Three integers make one vertex, so 12 cells are 4 vertices and 13 are refused.
    if (d.vertexCells.size() % 3 != 0) return r.Fail("vertices", "must hold three cells per vertex");

    const Json* polys = r.Find(json, "polygons", "polygons");
    if (!polys) return false;
    if (!polys->is_array()) return r.Fail("polygons", "must be a list");
    const int vertexCount = d.vertexCount();
    // Taken from the JSON list, not from d.polygons, which is still growing: a polygon may name a
    // neighbour that comes later in the list.
    const int polygonCount = static_cast<int>(polys->size());
    for (int i = 0; i < polygonCount; ++i) {
        const Json& p = (*polys)[static_cast<size_t>(i)];
        const std::string where = "polygons[" + std::to_string(i) + "]";
        if (!p.is_object()) return r.Fail(where, "must be an object");
        NavPolygonData poly;
        if (!r.List(p, "v", poly.vertices, where + ".v") || !r.List(p, "n", poly.neighbours, where + ".n") ||
            !r.Integer(p, "area", poly.area, where + ".area"))
            return false;
        // NavMesh reads the first corner of every polygon and one neighbour beside each corner
        // without checking, so both conditions have to hold here.
        if (poly.vertices.size() < 3 || poly.neighbours.size() != poly.vertices.size())
            return r.Fail(where, "needs three or more vertices and one neighbour per edge");
        // Unlike a neighbour, a corner may not be -1, because it is used directly as an index into
        // the vertices.
        for (int v : poly.vertices)
            if (v < 0 || v >= vertexCount) return r.Fail(where + ".v", "refers to a vertex out of range");
        if (!CheckIndices(r, poly.neighbours, polygonCount, where + ".n")) return false;
        d.polygons.push_back(std::move(poly));
    }

    if (const Json* detail = r.Find(json, "detail", "detail"); detail && detail->is_object()) {
        r.List(*detail, "meshes", d.detailMeshes, "detail.meshes");
        r.List(*detail, "vertices", d.detailVertices, "detail.vertices");
        r.List(*detail, "triangles", d.detailTriangles, "detail.triangles");
        if (!r.ok()) return false;
        // Four integers per polygon, three numbers per detail vertex and four integers per
        // triangle: 2 polygons need exactly 8 entries in 'meshes'.
        if (d.detailMeshes.size() != 4 * d.polygons.size() || d.detailVertices.size() % 3 != 0 ||
            d.detailTriangles.size() % 4 != 0)
            return r.Fail("detail", "does not match the polygons");
        const int detailVertexCount = static_cast<int>(d.detailVertices.size() / 3);
        const int detailTriangleCount = static_cast<int>(d.detailTriangles.size() / 4);
        for (size_t i = 0; i < d.polygons.size(); ++i) {
            // The four values are first vertex, vertex count, first triangle and triangle count.
            // An entry of 4, 3, 2, 1 therefore needs at least 7 detail vertices and 3 triangles.
            const int* m = &d.detailMeshes[4 * i];
            if (m[0] < 0 || m[1] < 0 || m[0] + m[1] > detailVertexCount || m[2] < 0 || m[3] < 0 ||
                m[2] + m[3] > detailTriangleCount)
                return r.Fail("detail.meshes", "polygon " + std::to_string(i) + " is out of range");
            // Runs after the range test above, which keeps `t` inside the triangle list. Corners
            // count from the polygon's own first vertex, so they are held against its vertex count
            // m[1], not the total. The fourth integer of each triangle is not examined.
            for (int t = m[2]; t < m[2] + m[3]; ++t)
                for (int k = 0; k < 3; ++k)
                    if (d.detailTriangles[4 * t + k] < 0 || d.detailTriangles[4 * t + k] >= m[1])
                        return r.Fail("detail.triangles", "triangle " + std::to_string(t) + " is out of range");
        }
    } else if (detail) {
        return r.Fail("detail", "must be an object");
    } else {
        // The key is missing and Find has already said so.
        return false;
    }

    if (const Json* list = r.Find(json, "areas", "areas"); list && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& a = (*list)[i];
            const std::string where = "areas[" + std::to_string(i) + "]";
            NavAreaData area;
            if (!a.is_object()) return r.Fail(where, "must be an object");
            // These reads also run on after a problem; the ok() test further down covers them all.
            r.Integer(a, "id", area.id, where + ".id");
            r.Text(a, "object", area.objectId, where + ".object", false);
            r.Text(a, "name", area.name, where + ".name", false);
            r.Vector(a, "objectPosition", area.objectPosition, where + ".objectPosition");
            r.Vector(a, "center", area.center, where + ".center");
            if (const Json* q = r.Find(a, "objectRotation", where + ".objectRotation")) {
                // Only the shape is checked; the four numbers need not form a unit quaternion.
                if (!q->is_array() || q->size() != 4 || !(*q)[0].is_number() || !(*q)[1].is_number() ||
                    !(*q)[2].is_number() || !(*q)[3].is_number())
                    return r.Fail(where + ".objectRotation", "must be four numbers (a quaternion)");
                area.objectRotation = Quaternion((*q)[0].get<float>(), (*q)[1].get<float>(), (*q)[2].get<float>(),
                                                 (*q)[3].get<float>());
            }
            const Json* axes = r.Find(a, "axes", where + ".axes");
            // Has to come before `axes` is used: Find returns null for a missing key, and the
            // problem it records makes this test leave first.
            if (!r.ok()) return false;
            if (!axes->is_array() || axes->size() != 3) return r.Fail(where + ".axes", "must be three vectors");
            for (int k = 0; k < 3; ++k) {
                // Reader::Vector looks its value up by key, so each axis is wrapped in a small
                // object to go through the same check as the other vectors.
                const Json holder = Json{{"v", (*axes)[static_cast<size_t>(k)]}};
                if (!r.Vector(holder, "v", area.axes[k], where + ".axes")) return false;
            }
            // 0 is the plain ground and needs no entry. The upper bound lies below
            // NavMesh::kMaxAreas, so the clamp in the NavMesh constructor leaves these ids
            // unchanged.
            if (area.id < 1 || area.id > 62) return r.Fail(where + ".id", "must be between 1 and 62");
            d.areas.push_back(std::move(area));
        }
    } else if (list) {
        return r.Fail("areas", "must be a list");
    } else {
        return false;
    }

    if (const Json* list = r.Find(json, "links", "links"); list && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& l = (*list)[i];
            const std::string where = "links[" + std::to_string(i) + "]";
            NavLinkData link;
            if (!l.is_object()) return r.Fail(where, "must be an object");
            r.Text(l, "object", link.objectId, where + ".object", false);
            r.Text(l, "name", link.name, where + ".name", false);
            r.Vector(l, "objectPosition", link.objectPosition, where + ".objectPosition");
            r.Vector(l, "start", link.start, where + ".start");
            r.Vector(l, "end", link.end, where + ".end");
            r.Integer(l, "startPolygon", link.startPolygon, where + ".startPolygon");
            r.Integer(l, "endPolygon", link.endPolygon, where + ".endPolygon");
            // Both flags may be absent, while the other keys of a link are required.
            r.Flag(l, "bidirectional", link.bidirectional, where + ".bidirectional");
            r.Flag(l, "startsEnabled", link.startsEnabled, where + ".startsEnabled");
            if (!r.ok()) return false;
            // NavMesh uses both values to index its lists of link exits, so -1 is not allowed here
            // as it is for a neighbour.
            if (link.startPolygon < 0 || link.startPolygon >= polygonCount || link.endPolygon < 0 ||
                link.endPolygon >= polygonCount)
                return r.Fail(where, "refers to a polygon out of range");
            d.links.push_back(std::move(link));
        }
    } else if (list) {
        return r.Fail("links", "must be a list");
    } else {
        return false;
    }
    // Waits until polygons and areas are both read. With areas 1 and 3 listed, a polygon of area
    // 0, 1 or 3 passes and one of area 2 is refused.
    for (const NavPolygonData& p : d.polygons) {
        bool known = p.area == 0;
        for (const NavAreaData& a : d.areas) known = known || a.id == p.area;
        if (!known) return r.Fail("polygons", "use area " + std::to_string(p.area) + ", which 'areas' lacks");
    }
    // Read leniently: a missing list, a value that is not a list, or an entry that is not text is
    // passed over without failing the load.
    if (auto it = json.find("problems"); it != json.end() && it->is_array())
        for (const Json& p : *it)
            if (p.is_string()) d.problems.push_back(p.get<std::string>());
    // The first write to `out`; each failure above returns before it.
    out = std::move(d);
    return true;
}

}  // namespace engine
