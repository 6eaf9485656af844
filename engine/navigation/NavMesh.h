#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

// A point on the surface: the polygon it lies on and where.
struct NavPoint {
    int polygon = -1;
    Vector3 position;
    bool valid() const { return polygon >= 0; }
};

// The walkable surface of one scene at run time: polygons with their neighbours, off-mesh links, the
// areas NavmeshCuts switch off and on, and a grid that finds the polygon under a point. Queries take
// the enabled state into account: a polygon of a disabled area is not there for them.
class NavMesh {
public:
    static constexpr int kMaxAreas = 64;

    struct Polygon {
        int firstVertex = 0;  // into the flat list of polygon vertex indices
        int vertexCount = 0;
        int area = 0;
        Vector3 min, max;     // bounds
        Vector3 centre;
    };
    struct Link {
        NavLinkData data;
        bool enabled = true;
    };
    // A link leaving a polygon: following link `link` forward (from its start) or backward.
    struct LinkExit {
        int link;
        bool reverse;
    };

    explicit NavMesh(NavMeshData data);

    const NavMeshData& data() const { return data_; }
    // Different for every mesh made during the run: what caches keyed by mesh compare.
    unsigned serial() const { return serial_; }
    int polygonCount() const { return static_cast<int>(polygons_.size()); }
    const Polygon& polygon(int index) const { return polygons_[index]; }
    int VertexIndex(int polygon, int corner) const { return vertexIndices_[polygons_[polygon].firstVertex + corner]; }
    Vector3 PolygonVertex(int polygon, int corner) const { return vertices_[VertexIndex(polygon, corner)]; }
    int Neighbour(int polygon, int edge) const { return neighbours_[polygons_[polygon].firstVertex + edge]; }
    int linkCount() const { return static_cast<int>(links_.size()); }
    const Link& link(int index) const { return links_[index]; }
    const std::vector<LinkExit>& LinksFrom(int polygon) const { return linkExits_[polygon]; }

    // Areas: 0 is the plain ground; a cut's area is disabled while its cut is on.
    void SetAreaEnabled(int area, bool enabled);
    bool IsAreaEnabled(int area) const { return area >= 0 && area < kMaxAreas && areaEnabled_[area]; }
    bool IsPassable(int polygon) const { return areaEnabled_[polygons_[polygon].area]; }
    // The baked area of the cut named `name` nearest to `objectPosition` (-1 when none is within `maxDistance`
    // of it, or none has that name and none is that close).
    int FindArea(const std::string& name, Vector3 objectPosition, float maxDistance = 1.f) const;
    void SetLinkEnabled(int link, bool enabled) { links_[link].enabled = enabled; }
    int FindLink(const std::string& name, Vector3 objectPosition, float maxDistance = 1.f) const;

    // The nearest point on a passable polygon within `extents` (half sizes of a box around `point`).
    NavPoint FindNearest(Vector3 point, Vector3 extents = {2.f, 4.f, 2.f}) const;
    // The nearest point of one polygon to `point`, with the surface height where it lies over it.
    Vector3 ClosestPointOn(int polygon, Vector3 point, bool* over = nullptr) const;
    // True when `point` lies over the polygon, seen from above.
    bool Contains(int polygon, Vector3 point) const;
    // The surface height of a polygon under `point` (from the detail mesh).
    float HeightAt(int polygon, Vector3 point) const;

private:
    Vector3 ClosestEdgePoint(int polygon, Vector3 point) const;
    void BuildGrid();
    void CellRange(Vector3 min, Vector3 max, int& x0, int& z0, int& x1, int& z1) const;

    NavMeshData data_;
    unsigned serial_ = 0;
    std::vector<Vector3> vertices_;
    std::vector<int> vertexIndices_;
    std::vector<int> neighbours_;
    std::vector<Polygon> polygons_;
    std::vector<Link> links_;
    std::vector<std::vector<LinkExit>> linkExits_;
    bool areaEnabled_[kMaxAreas];

    // Polygons by the grid cells their bounds touch (x, z).
    Vector3 gridOrigin_;
    float gridCell_ = 4.f;
    int gridWidth_ = 0, gridDepth_ = 0;
    std::vector<int> gridStart_;  // gridWidth_ * gridDepth_ + 1 offsets into gridPolygons_
    std::vector<int> gridPolygons_;
};

}  // namespace engine
