/*
 * Turns a scene's static colliders into a navigation mesh with Recast and writes it as JSON.
 * BakeFile reads the scene and calls the JSON overload of Bake, which extracts the inputs and
 * passes them to the main Bake. There the triangles become voxels, then walkable cells, regions,
 * contours and polygons, which are copied into NavMeshData before the links are snapped onto them.
 * A failed stage ends the bake with result.error, while a cut or link that cannot be used is only
 * noted in the data's problems and left out.
 */
#include "engine/navigation/bake/NavBaker.h"

#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>

#include "engine/navigation/NavMesh.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/SceneLoader.h"

namespace engine {
namespace {

constexpr int kMaxCutAreas = 62;  // Recast areas 1..62; 63 is the plain walkable ground

// One overload per Recast type lets a single deleter serve all the Owned pointers, so the early
// returns in Bake free whatever was allocated so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, HeightfieldDeleter>;

// Convex hull of points seen from above (x, z), counter-clockwise, by the monotone chain.
std::vector<Vector3> FootprintHull(std::vector<Vector3> points) {
    std::sort(points.begin(), points.end(),
              [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    // The two passes together write at most 2n - 1 points, so the buffer cannot run over.
    std::vector<Vector3> hull(2 * points.size());
    size_t k = 0;
    // Lower chain, left to right. Popping on a cross product of zero also drops repeated and
    // collinear points, so the 8 corners of an upright box, which coincide in pairs from above,
    // end as 4 hull points.
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.f) --k;
        hull[k++] = points[i];
    }
    // Upper chain, right to left. The bound t stops the pops from eating into the finished lower
    // chain.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.f) --k;
        hull[k++] = points[i - 1];
    }
    // The upper chain ends on the starting point, so the last entry repeats the first and is cut
    // off. Points all on one line come out as 2, which the caller rejects.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

std::string Where(Vector3 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

NavBakeResult NavBaker::Bake(const NavSceneInputs& inputs, const NavSettings& s) {
    const auto began = std::chrono::steady_clock::now();
    NavBakeResult result;
    NavMeshData& out = result.data;
    out.inputHash = inputs.hash;
    // Copied before the first return, so a failed bake still carries the problems found during
    // extraction.
    out.problems = inputs.problems;
    out.cellSize = s.cellSize;
    out.cellHeight = s.cellHeight;
    out.agentRadius = s.agentRadius;
    out.agentHeight = s.agentHeight;
    out.agentMaxClimb = s.agentMaxClimb;
    out.maxVerticesPerPolygon = s.maxVerticesPerPolygon;
    if (!inputs.valid) {
        result.error = inputs.problems.empty() ? "not a scene" : inputs.problems.front();
        return result;
    }

    std::vector<float> vertices;
    std::vector<int> triangles;
    for (const NavObstacleInput& o : inputs.obstacles)
        for (const Vector3& p : o.triangles) {
            // The index is taken before the point is appended. Vertices are not shared: the second
            // triangle uses indices 3, 4 and 5 even where it touches the first.
            triangles.push_back(static_cast<int>(vertices.size() / 3));
            vertices.insert(vertices.end(), {p.x, p.y, p.z});
        }
    if (triangles.empty()) {
        result.error = "the scene has no static solid collider to walk on";
        return result;
    }
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    const int triangleCount = static_cast<int>(triangles.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: height and radius up, climb down. The defaults give 18
    // cells of height, 2 of radius, and a climb of 3 where 0.35 / 0.1 is 3.5, so a step between
    // 0.3 and 0.35 may count as too high.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The settings are lengths along a side but Recast wants areas in cells: 8 becomes 64 and 20
    // becomes 400.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = s.maxVerticesPerPolygon;
    // A sample distance under 0.9 cells turns the extra height sampling off; the default 6 becomes
    // 0.9 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        result.error = "the scene is too large to bake at this cell size";
        return result;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    // Triangles that are too steep keep area 0 but are still rasterised below, so walls remain
    // solid and block the cells they fill.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), vertexCount, triangles.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices.data(), vertexCount, triangles.data(), areas.data(), triangleCount,
                              *solid, cfg.walkableClimb)) {
        result.error = "rasterising the colliders failed";
        return result;
    }
    // Order matters. The first filter makes low obstacles such as kerbs walkable, the ledge filter
    // then removes spans beside a drop, including any the first one let in, and the last removes
    // spans without headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Erosion pulls the surface back from walls and edges by the agent's radius, so paths can
    // treat the agent as a point. It runs before the cuts are marked, and marking skips cells that
    // are already unwalkable, so a cut cannot bring eroded ground back.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        result.error = "building the walkable cells failed";
        return result;
    }
    // The compact field holds all that the later stages need, so the voxels are freed early.
    solid.reset();

    // Each cut's footprint becomes its own area, so that its polygons can be closed at run time.
    for (size_t i = 0; i < inputs.cuts.size(); ++i) {
        const NavCutInput& cut = inputs.cuts[i];
        // A cut left out here gets no area, so at run time NavmeshCut::AreaOn finds none for it.
        if (static_cast<int>(out.areas.size()) >= kMaxCutAreas) {
            out.problems.push_back("object '" + cut.objectId + "': more than " + std::to_string(kMaxCutAreas) +
                                   " NavmeshCuts in one scene; this one is left out");
            continue;
        }
        std::vector<Vector3> corners;
        float low = cut.center.y, high = cut.center.y;
        // The bits of c pick the sign along each axis, with the axes acting as half extents: c = 5
        // (binary 101) is plus axis 0, minus axis 1, plus axis 2.
        for (int c = 0; c < 8; ++c) {
            const Vector3 p = cut.center + cut.axes[0] * ((c & 1) ? 1.f : -1.f) + cut.axes[1] * ((c & 2) ? 1.f : -1.f) +
                              cut.axes[2] * ((c & 4) ? 1.f : -1.f);
            corners.push_back(p);
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        const std::vector<Vector3> hull = FootprintHull(corners);
        if (hull.size() < 3) {
            out.problems.push_back("object '" + cut.objectId + "': NavmeshCut has no footprint");
            continue;
        }
        std::vector<float> flat;
        for (const Vector3& p : hull) flat.insert(flat.end(), {p.x, p.y, p.z});
        // Counted from the areas kept so far, so a skipped cut leaves no gap and the ids start at
        // 1, with 0 left for plain ground. Where two footprints overlap, the later cut takes the
        // shared cells.
        const int id = static_cast<int>(out.areas.size()) + 1;
        // The box reaches down to the floor it stands on: a cut set at door height still closes the doorway.
        rcMarkConvexPolyArea(&ctx, flat.data(), static_cast<int>(hull.size()), low - s.agentHeight, high,
                             static_cast<unsigned char>(id), *chf);
        NavAreaData area;
        area.id = id;
        area.objectId = cut.objectId;
        area.name = cut.name;
        // The pose at bake time is what NavmeshCut::IsAtBakedPose compares the live object with.
        area.objectPosition = cut.objectPosition;
        area.objectRotation = cut.objectRotation;
        area.center = cut.center;
        for (int a = 0; a < 3; ++a) area.axes[a] = cut.axes[a];
        out.areas.push_back(std::move(area));
    }

    Owned<rcContourSet> contours(rcAllocContourSet());
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Each stage reads the output of the one before, and the short circuit keeps a failed
    // allocation from being dereferenced. Regions do not cross area borders, so every polygon
    // belongs to one area and can be switched as a whole. The 0 is the border size: the scene is
    // baked in one piece, without tiles.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) || !contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) || !pmesh ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) || !dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        result.error = "building the polygons failed";
        return result;
    }
    // Recast counts an empty mesh as success, so it has to be caught here.
    if (pmesh->npolys == 0) {
        result.error = "no walkable surface: every floor is too small, too steep or too low for the agent";
        return result;
    }

    out.origin = {pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]};
    out.vertexCells.reserve(static_cast<size_t>(pmesh->nverts) * 3);
    // These are whole cell steps from origin, not metres; cellSize and cellHeight turn them back
    // into positions.
    for (int i = 0; i < pmesh->nverts * 3; ++i) out.vertexCells.push_back(pmesh->verts[i]);
    const int nvp = pmesh->nvp;
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Each polygon takes 2 * nvp entries, first its vertices and then the neighbour across
        // each edge. With nvp 6, polygon 2 starts at entry 24 and the neighbour of its edge 0 is
        // p[6]. Shorter polygons are padded with RC_MESH_NULL_IDX, which ends the loop.
        const unsigned short* p = &pmesh->polys[static_cast<size_t>(i) * 2 * nvp];
        NavPolygonData poly;
        for (int k = 0; k < nvp && p[k] != RC_MESH_NULL_IDX; ++k) {
            poly.vertices.push_back(p[k]);
            const unsigned short n = p[nvp + k];
            // An edge with the high bit set or with no neighbour is an outer border, stored as -1.
            poly.neighbours.push_back((n & 0x8000) || n == RC_MESH_NULL_IDX ? -1 : static_cast<int>(n));
        }
        const unsigned char area = pmesh->areas[i];
        // Recast's walkable value of 63 becomes 0; cut areas keep their ids.
        poly.area = area == RC_WALKABLE_AREA ? 0 : area;
        out.polygons.push_back(std::move(poly));
    }
    // Four numbers per polygon: first vertex, vertex count, first triangle, triangle count. Detail
    // vertices are in world units, unlike vertexCells, and each detail triangle is three indices
    // and a flag byte.
    for (int i = 0; i < dmesh->nmeshes * 4; ++i) out.detailMeshes.push_back(static_cast<int>(dmesh->meshes[i]));
    out.detailVertices.assign(dmesh->verts, dmesh->verts + dmesh->nverts * 3);
    for (int i = 0; i < dmesh->ntris * 4; ++i) out.detailTriangles.push_back(dmesh->tris[i]);

    // Links: both ends onto the surface.
    if (!inputs.links.empty()) {
        // Built from the data so far, so the polygons and detail meshes must be in place before
        // this point.
        NavMesh surface(out);
        // The reach is taller than it is wide, as a link end may hang above its floor: 1.5 m
        // sideways and 3.3 m vertically with the defaults.
        const Vector3 reach{s.linkSnapDistance, s.linkSnapDistance + s.agentHeight, s.linkSnapDistance};
        for (const NavLinkInput& l : inputs.links) {
            const NavPoint a = surface.FindNearest(l.start, reach);
            const NavPoint b = surface.FindNearest(l.end, reach);
            if (!a.valid() || !b.valid()) {
                out.problems.push_back("object '" + l.objectId + "': the link's " + (a.valid() ? "end " : "start ") +
                                       Where(a.valid() ? l.end : l.start) + " is not within " +
                                       std::to_string(s.linkSnapDistance) + " m of the walkable surface");
                continue;
            }
            // A link within one polygon joins nothing that is not already joined.
            if (a.polygon == b.polygon) {
                out.problems.push_back("object '" + l.objectId + "': both ends of the link land on one polygon");
                continue;
            }
            NavLinkData link;
            link.objectId = l.objectId;
            link.name = l.name;
            // Together with the name, this is what Navigation::Bind uses to find the object again.
            link.objectPosition = l.objectPosition;
            // The snapped points are stored, not the authored ones, so both ends lie on the
            // surface.
            link.start = a.position;
            link.end = b.position;
            link.startPolygon = a.polygon;
            link.endPolygon = b.polygon;
            link.bidirectional = l.bidirectional;
            link.startsEnabled = l.enabled;
            out.links.push_back(std::move(link));
        }
    }
    result.ok = true;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

// Times the bake again from the outside so that seconds includes extracting the inputs.
NavBakeResult NavBaker::Bake(const nlohmann::json& scene, const NavSettings& settings, const std::string& sceneName) {
    const auto began = std::chrono::steady_clock::now();
    NavBakeResult result = Bake(NavSceneInputs::Extract(scene, settings), settings);
    result.data.scene = sceneName;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

bool NavBaker::BakeFile(const std::string& scenePath, const std::string& navPath, const NavSettings& settings,
                        NavBakeResult& result) {
    nlohmann::json scene;
    std::string error;
    const std::string shown = ContentFolder::Display(scenePath);
    if (!JsonFile::Read(scenePath, scene, error, SceneLoader::kMaxFileBytes)) {
        result = NavBakeResult{};
        result.error = shown + ": " + error;
        return false;
    }
    result = Bake(scene, settings, shown);
    if (!result.ok) {
        result.error = shown + ": " + result.error;
        return false;
    }
    // Opened only after a successful bake, since opening truncates: a failed bake leaves the
    // previous file as it was.
    std::ofstream file(navPath, std::ios::trunc);
    file << result.data.ToJson().dump() << "\n";  // compact: the browser downloads it
    // A file that could not be opened also ends up here, as the stream stays in its failed state.
    // The ok set by the bake has to be taken back.
    if (!file) {
        result.ok = false;
        result.error = ContentFolder::Display(navPath) + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine
