/*
 * Plans paths over a NavMesh in two stages. FindPath snaps both ends onto the surface,
 * FindCorridor runs A* over polygons and links to get a chain of nodes, and Corners cuts that
 * chain at each link and has StraightPath pull every walked stretch tight. When the goal is not
 * reached, the path ends on the reached polygon that came nearest to it. The search nodes and the
 * open heap are members reused by each query, so one object can run only one search at a time.
 */
#include "engine/navigation/NavQuery.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr float kHeuristicScale = 0.999f;  // a hair under the true distance keeps A* optimal
// Compares above any real path cost, so the first offer made to a node in Consider is accepted.
constexpr float kUnvisited = std::numeric_limits<float>::max();

// Twice the signed area of abc seen from above (positive when c lies to the right of ab, walking in +z).
float TriArea2D(Vector3 a, Vector3 b, Vector3 c) {
    // Height is ignored. With a at the origin, b at z = 1 and c at x = 1, the result is 1 * 1 - 0
    // * 0 = 1, so c is to the right.
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float acx = c.x - a.x, acz = c.z - a.z;
    return acx * abz - abx * acz;
}

// The limit is on the squared distance: points less than 0.001 units apart count as one.
bool Same(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-6f; }

}  // namespace

float NavPath::Length() const {
    const std::vector<Vector3> points = Corners();
    float length = 0.f;
    for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
    return length;
}

// Each corner is compared with the last one kept, so a walk of no length between two links also
// collapses to a single point.
std::vector<Vector3> NavPath::Corners() const {
    std::vector<Vector3> points;
    for (const NavPathPart& part : parts)
        for (const Vector3& c : part.corners)
            if (points.empty() || !Same(points.back(), c)) points.push_back(c);
    return points;
}

int NavPath::LinkCount() const {
    return static_cast<int>(std::count_if(parts.begin(), parts.end(),
                                          [](const NavPathPart& p) { return p.kind == NavPathPart::Kind::Link; }));
}

// Polygons come first, then two nodes per link, forward and reverse. With 10 polygons and 3 links
// there are 16 nodes, and link 2 in reverse is node 10 + 4 + 1 = 15. The array is sized only here,
// so the mesh must outlive this object and keep its counts.
NavQuery::NavQuery(const NavMesh& mesh) : mesh_(mesh) {
    nodes_.resize(static_cast<size_t>(mesh.polygonCount() + 2 * mesh.linkCount()));
}

// Resets a node lazily, the first time a search meets it, which spares clearing the whole array
// per query. The position is not reset; whoever touches the node first must set it.
NavQuery::Node& NavQuery::Touch(int node) {
    Node& n = nodes_[static_cast<size_t>(node)];
    if (n.visit != visit_) {
        n.visit = visit_;
        n.cost = kUnvisited;
        n.total = kUnvisited;
        n.parent = -1;
        n.closed = false;
    }
    return n;
}

void NavQuery::Consider(int from, int to, Vector3 entry, const NavPoint& end) {
    Node& n = Touch(to);
    // A node keeps the point it was first reached at (the middle of that portal), as Detour does: moving
    // it with every better parent would leave the costs of its own children measured from elsewhere.
    if (n.cost == kUnvisited) n.position = entry;
    // `from` was taken off the heap in this search, so its fields are current and need no Touch.
    const Node& parent = nodes_[static_cast<size_t>(from)];
    float cost = parent.cost + Vector3::Distance(parent.position, n.position);
    // The end node's cost includes the last leg to the goal itself, which is why its total below
    // adds no estimate.
    if (to == end.polygon) cost += Vector3::Distance(n.position, end.position);
    if (n.cost <= cost) return;
    n.cost = cost;
    n.parent = from;
    // A node already expanded is opened again when a cheaper way to it turns up; left closed, its
    // new heap entry would be skipped.
    n.closed = false;
    n.total = cost + (to == end.polygon ? 0.f : Vector3::Distance(n.position, end.position) * kHeuristicScale);
    // The node's older entry is not removed from the heap. FindCorridor drops it later because its
    // total no longer matches.
    open_.push_back({n.total, to});
    std::push_heap(open_.begin(), open_.end());
}

// Returns false only for an invalid start or end point. If the goal cannot be reached it still
// returns true, with `reachedEnd` false and a corridor to the polygon that came nearest.
bool NavQuery::FindCorridor(const NavPoint& start, const NavPoint& end, std::vector<int>& corridor, bool& reachedEnd) {
    corridor.clear();
    reachedEnd = false;
    if (!start.valid() || !end.valid()) return false;
    if (++visit_ == 0) {  // wrapped: forget every old mark
        for (Node& n : nodes_) n.visit = 0;
        visit_ = 1;
    }
    open_.clear();
    Node& first = Touch(start.polygon);
    first.cost = 0.f;
    first.position = start.position;
    first.total = Vector3::Distance(start.position, end.position) * kHeuristicScale;
    open_.push_back({first.total, start.polygon});

    const int polygonCount = mesh_.polygonCount();
    int best = start.polygon;
    // The start's distance is the scaled one: from 100 units away, another polygon must be entered
    // less than 99.9 from the goal to replace it as best.
    float bestRemaining = first.total;
    int last = -1;
    while (!open_.empty()) {
        // OpenEntry's operator< is inverted, so the standard max-heap yields the smallest total
        // first.
        std::pop_heap(open_.begin(), open_.end());
        const OpenEntry top = open_.back();
        open_.pop_back();
        Node& node = nodes_[static_cast<size_t>(top.node)];
        if (node.closed || top.total > node.total) continue;  // an outdated entry
        node.closed = true;
        // The search stops when the end is popped, not when it is first seen, since a cheaper way
        // in may still be waiting in the heap.
        if (top.node == end.polygon) {
            last = top.node;
            reachedEnd = true;
            break;
        }
        const Vector3 here = node.position;
        // Only polygons compete for `best`, because a partial path has to end on the surface. The
        // distance is measured from where the polygon was entered, not from its nearest point.
        if (top.node < polygonCount) {
            const float remaining = Vector3::Distance(here, end.position);
            if (remaining < bestRemaining) {
                bestRemaining = remaining;
                best = top.node;
            }
            const NavMesh::Polygon& poly = mesh_.polygon(top.node);
            for (int e = 0; e < poly.vertexCount; ++e) {
                const int next = mesh_.Neighbour(top.node, e);
                if (next < 0 || !mesh_.IsPassable(next)) continue;
                const Vector3 a = mesh_.PolygonVertex(top.node, e);
                const Vector3 b = mesh_.PolygonVertex(top.node, (e + 1) % poly.vertexCount);
                Consider(top.node, next, (a + b) * 0.5f, end);
            }
            for (const NavMesh::LinkExit& exit : mesh_.LinksFrom(top.node)) {
                const NavMesh::Link& link = mesh_.link(exit.link);
                const int target = exit.reverse ? link.data.startPolygon : link.data.endPolygon;
                // The far side is checked before the link is entered, so the link branch below can
                // go straight to its target.
                if (!link.enabled || !mesh_.IsPassable(target)) continue;
                Consider(top.node, LinkNode(exit.link, exit.reverse), exit.reverse ? link.data.end : link.data.start, end);
            }
        } else {
            // Reverses LinkNode: with 10 polygons, node 15 gives (15 - 10) / 2 = link 2, and the
            // odd remainder means reverse.
            const int linkIndex = (top.node - polygonCount) / 2;
            const bool reverse = (top.node - polygonCount) % 2 == 1;
            const NavLinkData& link = mesh_.link(linkIndex).data;
            const int target = reverse ? link.startPolygon : link.endPolygon;
            Consider(top.node, target, reverse ? link.start : link.end, end);
        }
    }
    if (last < 0) last = best;
    // Parents lead from the last node back to the start, whose parent is -1, hence the reversal
    // afterwards.
    for (int n = last; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) corridor.push_back(n);
    std::reverse(corridor.begin(), corridor.end());
    return true;
}

// Finds the shared edge as seen from `from`. StraightPath relies on the winding of the vertices to
// make the first one the left side.
bool NavQuery::Portal(int from, int to, Vector3& left, Vector3& right) const {
    const NavMesh::Polygon& poly = mesh_.polygon(from);
    for (int e = 0; e < poly.vertexCount; ++e)
        if (mesh_.Neighbour(from, e) == to) {
            left = mesh_.PolygonVertex(from, e);
            right = mesh_.PolygonVertex(from, (e + 1) % poly.vertexCount);
            return true;
        }
    return false;
}

// Keeps a funnel from the apex to a left and a right point and narrows it portal by portal. When
// one side crosses the other, the crossed point becomes a corner and the next apex. The result has
// at least two corners, even when `from` and `to` coincide or `count` is 0.
void NavQuery::StraightPath(Vector3 from, Vector3 to, const int* polygons, int count,
                            std::vector<Vector3>& corners) const {
    corners.clear();
    corners.push_back(from);
    auto portalAt = [&](int i, Vector3& left, Vector3& right) {
        if (i + 1 < count && Portal(polygons[i], polygons[i + 1], left, right)) return;
        left = right = to;  // the end, or two polygons that do not touch (cannot happen in a corridor)
    };
    Vector3 apex = from, left = from, right = from;
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    for (int i = 0; i < count; ++i) {
        Vector3 l, r;
        portalAt(i, l, r);
        // Narrow from the right.
        if (TriArea2D(apex, right, r) <= 0.f) {
            // A side equal to the apex means the funnel has just been restarted, so any point is
            // accepted. Otherwise r must still lie right of the left side. In x and z, with apex
            // (0,0), left (-1,1) and right (1,1), r = (-3,2) gives -3 + 2 = -1, so the left point
            // becomes a corner.
            if (Same(apex, right) || TriArea2D(apex, left, r) > 0.f) {
                right = r;
                rightIndex = i;
            } else {
                apex = left;
                apexIndex = leftIndex;
                if (!Same(corners.back(), apex)) corners.push_back(apex);
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                // Scanning resumes at the portal after the one that supplied the new apex, as the
                // loop still increments i. Portals already passed are looked at again from the new
                // apex.
                i = apexIndex;
                continue;
            }
        }
        // Narrow from the left.
        if (TriArea2D(apex, left, l) >= 0.f) {
            // The mirror image of the right side, with the signs swapped.
            if (Same(apex, left) || TriArea2D(apex, right, l) < 0.f) {
                left = l;
                leftIndex = i;
            } else {
                apex = right;
                apexIndex = rightIndex;
                if (!Same(corners.back(), apex)) corners.push_back(apex);
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
    }
    if (!Same(corners.back(), to) || corners.size() == 1) corners.push_back(to);
}

// Walks and links alternate, beginning and ending with a walk. A walk may have no length when a
// link starts right where the agent stands.
void NavQuery::Corners(const NavPoint& start, const NavPoint& end, const std::vector<int>& nodes, NavPath& path) const {
    std::vector<int> walk;
    Vector3 from = start.position;
    // Reads `from` by reference, so it must be moved to the link's far end only after the walk
    // before the link is finished.
    auto finishWalk = [&](Vector3 to) {
        NavPathPart part;
        StraightPath(from, to, walk.data(), static_cast<int>(walk.size()), part.corners);
        path.parts.push_back(std::move(part));
        walk.clear();
    };
    for (int node : nodes) {
        if (!IsLinkNode(node)) {
            walk.push_back(node);
            path.corridor.push_back(node);
            continue;
        }
        const int linkIndex = (node - mesh_.polygonCount()) / 2;
        const bool reverse = (node - mesh_.polygonCount()) % 2 == 1;
        const NavLinkData& link = mesh_.link(linkIndex).data;
        const Vector3 a = reverse ? link.end : link.start, b = reverse ? link.start : link.end;
        finishWalk(a);
        NavPathPart crossing;
        crossing.kind = NavPathPart::Kind::Link;
        crossing.corners = {a, b};
        crossing.link = linkIndex;
        crossing.reverse = reverse;
        path.parts.push_back(std::move(crossing));
        from = b;
    }
    finishWalk(end.position);
}

// The early returns leave the status at its default, Failed, with only the requested points and
// the error set.
NavPath NavQuery::FindPath(Vector3 start, Vector3 end, Vector3 extents) {
    NavPath path;
    path.requestedStart = start;
    path.requestedEnd = end;
    const NavPoint from = mesh_.FindNearest(start, extents);
    if (!from.valid()) {
        path.error = "no walkable surface near the start";
        return path;
    }
    NavPoint to = mesh_.FindNearest(end, extents);
    if (!to.valid()) {
        path.error = "no walkable surface near the destination";
        return path;
    }
    std::vector<int> nodes;
    bool reached = false;
    // The result can be ignored: both points are valid here, so `nodes` holds at least the start
    // polygon.
    FindCorridor(from, to, nodes, reached);
    if (!reached) {
        // Go as near as the surface allows: the point of the last polygon reached nearest the goal.
        to.polygon = nodes.back();
        // Measured against the requested end, not its snapped point. `to` must be changed before
        // Corners runs, which finishes the last walk there.
        to.position = mesh_.ClosestPointOn(to.polygon, end);
    }
    path.start = from.position;
    path.end = to.position;
    Corners(from, to, nodes, path);
    path.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return path;
}

}  // namespace engine
