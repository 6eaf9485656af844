#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// One polygon of the baked surface. Its edges run from vertices[i] to vertices[i + 1] (wrapping); the
// neighbour across edge i is neighbours[i], or -1 on the border.
struct NavPolygonData {
    std::vector<int> vertices;
    std::vector<int> neighbours;
    int area = 0;  // 0 the plain ground, 1.. the footprint of one NavmeshCut (NavMeshData::areas)
};

// The footprint of one NavmeshCut, baked as its own area.
struct NavAreaData {
    int id = 0;
    std::string objectId;
    std::string name;        // the object's name: how the runtime cut finds its area
    Vector3 objectPosition;  // where that object was, to tell apart objects of the same name
    Quaternion objectRotation;  // how it was turned: the area is its footprint in that pose only
    Vector3 center;
    Vector3 axes[3];         // half extents as world vectors
};

// An off-mesh link (a ladder), its ends snapped onto the surface.
struct NavLinkData {
    std::string objectId;
    std::string name;
    Vector3 objectPosition;
    Vector3 start;
    Vector3 end;
    int startPolygon = -1;
    int endPolygon = -1;
    bool bidirectional = true;
    bool startsEnabled = true;  // its object starts inactive: the link opens when the object activates
};

// The content of a content/nav/<scene>.nav.json file: the polygon mesh Recast built, its height detail,
// the cut areas and the links, and the hash of the scene data and settings it was built from.
//
// Vertices are kept the way the bake made them, as whole cells from `origin` (x and z in `cellSize`, y
// in `cellHeight`), so the numbers read back are exactly the ones built; the detail mesh follows Recast's
// layout (per polygon: first vertex, vertex count, first triangle, triangle count; triangles are three
// vertex indices relative to the polygon's first detail vertex plus a flags byte).
struct NavMeshData {
    static constexpr int kFormat = 1;

    std::string scene;      // the scene file as the content folder shows it: "scenes/Barrio.json"
    std::string inputHash;  // NavSceneInputs::hash of the scene when it was baked
    Vector3 origin;
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.35f;
    int maxVerticesPerPolygon = 6;

    std::vector<int> vertexCells;  // x, y, z cells per vertex
    std::vector<NavPolygonData> polygons;
    std::vector<int> detailMeshes;        // 4 per polygon
    std::vector<float> detailVertices;    // x, y, z
    std::vector<int> detailTriangles;     // 4 per triangle
    std::vector<NavAreaData> areas;
    std::vector<NavLinkData> links;
    std::vector<std::string> problems;    // what the bake skipped, for the reader of the file

    int vertexCount() const { return static_cast<int>(vertexCells.size() / 3); }
    Vector3 Vertex(int index) const {
        return {origin.x + vertexCells[3 * index] * cellSize, origin.y + vertexCells[3 * index + 1] * cellHeight,
                origin.z + vertexCells[3 * index + 2] * cellSize};
    }

    nlohmann::json ToJson() const;
    // False with `error` naming the key when the document is not a navigation mesh this build reads.
    static bool FromJson(const nlohmann::json& json, NavMeshData& out, std::string& error);
};

}  // namespace engine
