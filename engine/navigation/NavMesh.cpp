/*
 * Turns baked navigation data into lookup tables and answers which polygon lies at or near a
 * point. The constructor flattens corners and neighbours into parallel arrays, lists the links
 * leaving each polygon and sorts polygons into a grid by their bounds. FindNearest narrows the
 * search with that grid, then asks ClosestPointOn, which uses Contains to choose between the
 * surface height under the point and the nearest point of the outline. Area switches are read at
 * query time, so turning an area on or off needs no rebuild.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Ignores y and hands back in `t` how far along ab the nearest point lies, so the caller can
// interpolate the height too. A segment of no length gives t = 0, the point a. With a = (0,0,0), b
// = (4,2,0) and p = (1,5,3), t is 4/16 = 0.25 and the result 9.
float DistanceSqXZToSegment(Vector3 p, Vector3 a, Vector3 b, float& t) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lengthSq = dx * dx + dz * dz;
    t = lengthSq > 0.f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSq : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    const float x = a.x + t * dx - p.x, z = a.z + t * dz - p.z;
    return x * x + z * z;
}

// Height of triangle abc over p (seen from above), when p lies inside it.
bool HeightOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c, float& height) {
    // Solves p = a + u(c - a) + v(b - a) in x and z only, then applies the same weights to y.
    // Either winding works, since the sign of `denom` cancels in both quotients.
    const float v0x = c.x - a.x, v0z = c.z - a.z;
    const float v1x = b.x - a.x, v1z = b.z - a.z;
    const float v2x = p.x - a.x, v2z = p.z - a.z;
    const float denom = v0x * v1z - v0z * v1x;
    // `denom` is twice the triangle's area seen from above; near zero the triangle is a sliver or
    // stands upright, and the divisions below would blow up.
    if (std::fabs(denom) < 1e-12f) return false;
    const float u = (v1z * v2x - v1x * v2z) / denom;
    const float v = (v0x * v2z - v0z * v2x) / denom;
    // The tolerance is a fraction of the triangle's sides, not metres. It keeps a point on the
    // seam between two triangles from being refused by both through rounding.
    constexpr float kEps = 1e-4f;
    if (u < -kEps || v < -kEps || u + v > 1.f + kEps) return false;
    height = a.y + (c.y - a.y) * u + (b.y - a.y) * v;
    return true;
}

}  // namespace

// Needs every polygon to have a vertex and as many neighbours as vertices, with all indices in
// range, because nothing is checked here; NavMeshData::FromJson refuses data that breaks this.
NavMesh::NavMesh(NavMeshData data) : data_(std::move(data)) {
    static unsigned serials = 0;
    serial_ = ++serials;
    std::fill(std::begin(areaEnabled_), std::end(areaEnabled_), true);
    vertices_.reserve(static_cast<size_t>(data_.vertexCount()));
    for (int i = 0; i < data_.vertexCount(); ++i) vertices_.push_back(data_.Vertex(i));
    polygons_.reserve(data_.polygons.size());
    for (const NavPolygonData& p : data_.polygons) {
        Polygon poly;
        poly.firstVertex = static_cast<int>(vertexIndices_.size());
        poly.vertexCount = static_cast<int>(p.vertices.size());
        // IsPassable uses the area as an array index without a range check, so it has to be
        // brought into range here.
        poly.area = std::clamp(p.area, 0, kMaxAreas - 1);
        poly.min = poly.max = vertices_[p.vertices[0]];
        for (size_t k = 0; k < p.vertices.size(); ++k) {
            const Vector3 v = vertices_[p.vertices[k]];
            // Corners and neighbours are pushed in step, which lets one firstVertex serve both
            // lists.
            vertexIndices_.push_back(p.vertices[k]);
            neighbours_.push_back(p.neighbours[k]);
            poly.min = Vector3::Min(poly.min, v);
            poly.max = Vector3::Max(poly.max, v);
            poly.centre += v;
        }
        poly.centre /= static_cast<float>(poly.vertexCount);
        polygons_.push_back(poly);
    }
    linkExits_.resize(polygons_.size());
    for (const NavLinkData& l : data_.links) {
        const int index = static_cast<int>(links_.size());
        links_.push_back(Link{l, l.startsEnabled});
        // Exits stay listed when a link is switched off, as SetLinkEnabled changes only the flag;
        // whoever walks LinksFrom has to look at the link's `enabled` as well.
        linkExits_[l.startPolygon].push_back({index, false});
        if (l.bidirectional) linkExits_[l.endPolygon].push_back({index, true});
    }
    BuildGrid();
}

void NavMesh::SetAreaEnabled(int area, bool enabled) {
    // An area out of range is ignored, so the -1 of a failed FindArea can be passed straight in.
    if (area >= 0 && area < kMaxAreas) areaEnabled_[area] = enabled;
}

int NavMesh::FindArea(const std::string& name, Vector3 objectPosition, float maxDistance) const {
    // A matching name beats any other area however near, and `maxDistance` limits only areas with
    // a different name. Asked for "Gate", an area of that name 5 m away wins over "Door" at 0.3 m.
    // Distance decides between equals, and the first found keeps a tie.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    bool bestNamed = false;
    for (const NavAreaData& a : data_.areas) {
        const bool named = a.name == name;
        const float d = Vector3::Distance(a.objectPosition, objectPosition);
        if (!named && d > maxDistance) continue;
        if ((named && !bestNamed) || (named == bestNamed && d < bestDistance)) {
            best = a.id;
            bestDistance = d;
            bestNamed = named;
        }
    }
    return best;
}

int NavMesh::FindLink(const std::string& name, Vector3 objectPosition, float maxDistance) const {
    // Chooses as FindArea does, but returns the index into links_, not an id stored in the data.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    bool bestNamed = false;
    for (int i = 0; i < linkCount(); ++i) {
        const NavLinkData& l = links_[i].data;
        const bool named = l.name == name;
        const float d = Vector3::Distance(l.objectPosition, objectPosition);
        if (!named && d > maxDistance) continue;
        if ((named && !bestNamed) || (named == bestNamed && d < bestDistance)) {
            best = i;
            bestDistance = d;
            bestNamed = named;
        }
    }
    return best;
}

void NavMesh::BuildGrid() {
    // Leaves the grid without cells, which is why FindNearest returns early for an empty mesh
    // before it calls CellRange.
    if (polygons_.empty()) return;
    Vector3 min = polygons_[0].min, max = polygons_[0].max;
    for (const Polygon& p : polygons_) {
        min = Vector3::Min(min, p.min);
        max = Vector3::Max(max, p.max);
    }
    gridOrigin_ = min;
    // The extra cell gives the far border a place: with 4 m cells, a mesh 8 m wide gets 3 columns,
    // and x = 8 falls into column 2.
    gridWidth_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / gridCell_)) + 1);
    gridDepth_ = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / gridCell_)) + 1);
    std::vector<int> counts(static_cast<size_t>(gridWidth_ * gridDepth_), 0);
    for (const Polygon& p : polygons_) {
        int x0, z0, x1, z1;
        CellRange(p.min, p.max, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++counts[static_cast<size_t>(z * gridWidth_ + x)];
    }
    // Running totals turn the counts into ranges: counts 2, 0, 3 become 0, 2, 2, 5, so cell 1 is
    // empty and cell 2 owns entries 2 to 4.
    gridStart_.assign(counts.size() + 1, 0);
    for (size_t i = 0; i < counts.size(); ++i) gridStart_[i + 1] = gridStart_[i] + counts[i];
    gridPolygons_.assign(static_cast<size_t>(gridStart_.back()), 0);
    // A write position for each cell, kept apart so that gridStart_ still marks where the cells
    // begin. The pass below must visit the same cells as the counting pass, or entries would spill
    // into the next cell.
    std::vector<int> fill(gridStart_.begin(), gridStart_.end() - 1);
    for (int i = 0; i < polygonCount(); ++i) {
        int x0, z0, x1, z1;
        CellRange(polygons_[i].min, polygons_[i].max, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) gridPolygons_[static_cast<size_t>(fill[z * gridWidth_ + x]++)] = i;
    }
}

void NavMesh::CellRange(Vector3 min, Vector3 max, int& x0, int& z0, int& x1, int& z1) const {
    // Positions outside the grid land in its border cells, so a cell can turn up polygons far from
    // the box asked for; FindNearest filters them by bounds.
    auto cell = [this](float v, float origin, int size) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / gridCell_)), 0, size - 1);
    };
    x0 = cell(min.x, gridOrigin_.x, gridWidth_);
    x1 = cell(max.x, gridOrigin_.x, gridWidth_);
    z0 = cell(min.z, gridOrigin_.z, gridDepth_);
    z1 = cell(max.z, gridOrigin_.z, gridDepth_);
}

bool NavMesh::Contains(int polygon, Vector3 point) const {
    const Polygon& p = polygons_[polygon];
    bool inside = false;
    for (int i = 0, j = p.vertexCount - 1; i < p.vertexCount; j = i++) {
        const Vector3 a = PolygonVertex(polygon, i), b = PolygonVertex(polygon, j);
        // Counts the edges crossed by a ray toward +x; an odd number means inside. The uneven
        // comparison (> on both ends) counts a shared corner once and skips edges of constant z,
        // which would divide by zero. For a square from 0 to 2, the point (1,1) crosses only the
        // side at x = 2, so it is inside.
        if (((a.z > point.z) != (b.z > point.z)) && (point.x < (b.x - a.x) * (point.z - a.z) / (b.z - a.z) + a.x))
            inside = !inside;
    }
    return inside;
}

float NavMesh::HeightAt(int polygon, Vector3 point) const {
    const size_t m = static_cast<size_t>(polygon) * 4;
    if (m + 3 < data_.detailMeshes.size()) {
        const int vertexBase = data_.detailMeshes[m], triangleBase = data_.detailMeshes[m + 2];
        const int triangleCount = data_.detailMeshes[m + 3];
        auto vertex = [&](int k) {
            // Triangle corners are numbered from the polygon's own first detail vertex, hence the
            // added base.
            const float* v = &data_.detailVertices[static_cast<size_t>(3 * (vertexBase + k))];
            return Vector3{v[0], v[1], v[2]};
        };
        for (int t = triangleBase; t < triangleBase + triangleCount; ++t) {
            const int* tri = &data_.detailTriangles[static_cast<size_t>(4 * t)];
            float height;
            if (HeightOnTriangle(point, vertex(tri[0]), vertex(tri[1]), vertex(tri[2]), height)) return height;
        }
    }
    // No detail, or the point on an edge: the height of the nearest edge point.
    return ClosestEdgePoint(polygon, point).y;
}

Vector3 NavMesh::ClosestPointOn(int polygon, Vector3 point, bool* over) const {
    if (Contains(polygon, point)) {
        if (over) *over = true;
        return {point.x, HeightAt(polygon, point), point.z};
    }
    if (over) *over = false;
    return ClosestEdgePoint(polygon, point);
}

// The point of the polygon's outline nearest to `point` across the ground (the centre for a polygon
// without edges).
Vector3 NavMesh::ClosestEdgePoint(int polygon, Vector3 point) const {
    const Polygon& p = polygons_[polygon];
    float best = std::numeric_limits<float>::max();
    Vector3 closest = p.centre;
    // `j` trails `i` and starts at the last corner, so the first round covers the closing edge.
    for (int i = 0, j = p.vertexCount - 1; i < p.vertexCount; j = i++) {
        const Vector3 a = PolygonVertex(polygon, j), b = PolygonVertex(polygon, i);
        float t;
        const float d = DistanceSqXZToSegment(point, a, b, t);
        if (d < best) {
            best = d;
            closest = Vector3::LerpUnclamped(a, b, t);
        }
    }
    return closest;
}

NavPoint NavMesh::FindNearest(Vector3 point, Vector3 extents) const {
    NavPoint result;
    if (polygons_.empty()) return result;
    const Vector3 min = point - extents, max = point + extents;
    int x0, z0, x1, z1;
    CellRange(min, max, x0, z0, x1, z1);
    float best = std::numeric_limits<float>::max();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const int cell = z * gridWidth_ + x;
            // A polygon that spans several cells may be tested more than once; the strict
            // comparison below makes the repeat harmless.
            for (int k = gridStart_[cell]; k < gridStart_[cell + 1]; ++k) {
                const int i = gridPolygons_[static_cast<size_t>(k)];
                const Polygon& p = polygons_[i];
                if (p.max.x < min.x || p.min.x > max.x || p.max.z < min.z || p.min.z > max.z ||
                    p.max.y < min.y || p.min.y > max.y || !IsPassable(i))
                    continue;
                bool over = false;
                const Vector3 closest = ClosestPointOn(i, point, &over);
                float d;
                if (over) {
                    // Standing over a polygon within a step of it counts as on it: prefer it to one
                    // beside the point that is a little nearer in straight distance.
                    const float dy = std::fabs(point.y - closest.y) - data_.agentMaxClimb;
                    // With a climb of 0.5, a point 0.4 above the surface scores 0 and one 0.9
                    // above scores 0.16, while a polygon 0.3 to the side scores 0.09.
                    d = dy > 0.f ? dy * dy : 0.f;
                } else {
                    d = (closest - point).sqrMagnitude();
                }
                // Bounds can overlap the box while the polygon's nearest point lies outside it, so
                // the point itself is tested too.
                if (std::fabs(closest.x - point.x) > extents.x || std::fabs(closest.z - point.z) > extents.z ||
                    std::fabs(closest.y - point.y) > extents.y)
                    continue;
                if (d < best) {
                    best = d;
                    result.polygon = i;
                    result.position = closest;
                }
            }
        }
    return result;
}

}  // namespace engine
