#pragma once
#include <cstdint>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavPath.h"

namespace engine {

// Path queries over one NavMesh: A* over its polygons and off-mesh links (skipping polygons of disabled
// areas and disabled links), then string pulling through the portals of the corridor. Keeps its search
// nodes between queries, so one query object per mesh serves every agent without allocating.
class NavQuery {
public:
    explicit NavQuery(const NavMesh& mesh);

    const NavMesh& mesh() const { return mesh_; }
    // `extents`: how far from the start and end points the surface is looked for.
    NavPath FindPath(Vector3 start, Vector3 end, Vector3 extents = {2.f, 4.f, 2.f});
    // The A* part alone: the corridor of nodes from one point to another. Nodes below polygonCount()
    // are polygons; the others are links (see LinkNode). False when no node was reachable at all.
    bool FindCorridor(const NavPoint& start, const NavPoint& end, std::vector<int>& nodes, bool& reachedEnd);
    // String pulling: the corners from `from` to `to` through the corridor polygons `polygons`.
    void StraightPath(Vector3 from, Vector3 to, const int* polygons, int count, std::vector<Vector3>& corners) const;

    int LinkNode(int link, bool reverse) const { return mesh_.polygonCount() + 2 * link + (reverse ? 1 : 0); }
    bool IsLinkNode(int node) const { return node >= mesh_.polygonCount(); }

private:
    struct Node {
        float cost = 0.f;   // from the start
        float total = 0.f;  // cost plus the estimate to the end
        Vector3 position;   // where the path enters this node
        int parent = -1;
        uint32_t visit = 0;  // search that last touched it
        bool closed = false;
    };
    struct OpenEntry {
        float total;
        int node;
        bool operator<(const OpenEntry& o) const { return total > o.total; }
    };

    Node& Touch(int node);
    void Consider(int from, int to, Vector3 entry, const NavPoint& end);
    bool Portal(int from, int to, Vector3& left, Vector3& right) const;
    void Corners(const NavPoint& start, const NavPoint& end, const std::vector<int>& nodes, NavPath& path) const;

    const NavMesh& mesh_;
    std::vector<Node> nodes_;
    std::vector<OpenEntry> open_;
    uint32_t visit_ = 0;
};

}  // namespace engine
