// bench_navigation_paths: the enemy's path query on a map the size of the game's largest, and the bake.
//
// A 60 x 60 m floor with 300 boxes (seeded, so every run builds the same map) is baked with the game's
// settings; then 1,000 random start/end pairs are planned by our runtime (nearest polygon, A*, string
// pulling) and by Detour (findNearestPoly, findPath, findStraightPath) on the very same polygons, and
// the two are printed side by side with their ratio. The paths of both are compared too: a runtime
// that is fast because it finds worse paths shows up there.
//
//   bench_navigation_paths [--queries N] [--rounds N] [--seed N]
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/navigation/NavMeshFile.h"
#include "engine/navigation/NavQuery.h"
#include "engine/navigation/bake/NavBaker.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Draws from the shared random stream, so main must call Random::InitState first. The pairs of the
// queries come later from the same stream: one more draw per box here would change them as well as
// the map.
nlohmann::json MakeMap(int boxes) {
    nlohmann::json objects = nlohmann::json::array();
    // The slab is 0.2 thick with its centre at -0.1, so its top lies at y = 0, the height the
    // boxes stand on and the queries start from.
    objects.push_back({{"id", "floor"}, {"position", {0, -0.1, 0}}, {"collider", {{"box", {60, 0.2, 60}}}}});
    for (int i = 0; i < boxes; ++i) {
        const float w = Random::Range(0.5f, 3.f), d = Random::Range(0.5f, 3.f), h = Random::Range(0.4f, 3.f);
        const float x = Random::Range(-29.f, 29.f), z = Random::Range(-29.f, 29.f), yaw = Random::Range(0.f, 90.f);
        // Half the height as y rests the box on the floor: with h = 2 the centre is at 1 and the
        // box spans 0 to 2. A centre at 29 with a width of 3 reaches 30.5, so a box may overhang
        // the floor's edge at 30.
        objects.push_back({{"id", "box" + std::to_string(i)},
                           {"position", {x, h * 0.5f, z}},
                           {"euler", {0, yaw, 0}},
                           {"collider", {{"box", {w, h, d}}}}});
    }
    return {{"objects", objects}};
}

// Detour's tile from our baked data: the same vertices, polygons, detail and links.
dtNavMesh* BuildDetour(const NavMeshData& data) {
    // Detour takes at most 6 vertices per polygon and refuses the tile above that, which comes
    // back from here as nullptr.
    const int nvp = data.maxVerticesPerPolygon;
    std::vector<unsigned short> verts(data.vertexCells.begin(), data.vertexCells.end());
    // Each polygon takes 2 * nvp slots, vertex indices first and then the neighbour across each
    // edge. With nvp = 6, polygon 2 starts at slot 24 and its neighbours at 30. Slots left at
    // 0xffff mark the unused corners of smaller polygons.
    std::vector<unsigned short> polys(data.polygons.size() * 2 * nvp, 0xffff);
    std::vector<unsigned char> areas, flagsArea;
    std::vector<unsigned short> flags;
    for (size_t i = 0; i < data.polygons.size(); ++i) {
        const NavPolygonData& p = data.polygons[i];
        for (size_t k = 0; k < p.vertices.size(); ++k) {
            polys[i * 2 * nvp + k] = static_cast<unsigned short>(p.vertices[k]);
            // A negative neighbour means a border edge, which Detour expects as 0xffff. Detour
            // reads the top bit as a border mark, so real neighbour indices have to stay below
            // 0x8000.
            polys[i * 2 * nvp + nvp + k] = p.neighbours[k] < 0 ? 0xffff : static_cast<unsigned short>(p.neighbours[k]);
        }
        // Detour keeps an area in six bits, so 63 is the highest it can store. The ids don't sway
        // its routes here, because the default filter charges the same cost for every area.
        areas.push_back(static_cast<unsigned char>(p.area == 0 ? 63 : p.area));
        // The default filter only passes polygons with at least one flag set; with 0 here Detour
        // would find no polygon at all. The links need theirs for the same reason.
        flags.push_back(1);
    }
    std::vector<unsigned int> meshes(data.detailMeshes.begin(), data.detailMeshes.end());
    std::vector<unsigned char> tris(data.detailTriangles.begin(), data.detailTriangles.end());
    std::vector<float> linkVerts, linkRadii;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDirs;
    std::vector<unsigned int> linkIds;
    for (size_t i = 0; i < data.links.size(); ++i) {
        const NavLinkData& l = data.links[i];
        // Six floats per link, start then end. The other link arrays run parallel to this one, so
        // each needs exactly one entry per link.
        linkVerts.insert(linkVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        linkRadii.push_back(data.agentRadius);
        linkFlags.push_back(1);
        linkAreas.push_back(63);
        linkDirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkIds.push_back(static_cast<unsigned int>(i));
    }
    // The upper corner isn't in the baked data, so it is grown from the origin over all polygon
    // vertices.
    Vector3 max = data.origin;
    for (int i = 0; i < data.vertexCount(); ++i) max = Vector3::Max(max, data.Vertex(i));
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = data.vertexCount();
    params.polys = polys.data();
    params.polyAreas = areas.data();
    params.polyFlags = flags.data();
    params.polyCount = static_cast<int>(data.polygons.size());
    params.nvp = nvp;
    params.detailMeshes = meshes.data();
    params.detailVerts = data.detailVertices.data();
    params.detailVertsCount = static_cast<int>(data.detailVertices.size() / 3);
    params.detailTris = tris.data();
    // Four bytes per detail triangle: three vertex indices and the edge flags.
    params.detailTriCount = static_cast<int>(tris.size() / 4);
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(data.links.size());
    params.walkableHeight = data.agentHeight;
    params.walkableRadius = data.agentRadius;
    params.walkableClimb = data.agentMaxClimb;
    params.bmin[0] = data.origin.x;
    params.bmin[1] = data.origin.y;
    params.bmin[2] = data.origin.z;
    params.bmax[0] = max.x;
    // The box was measured on polygon vertices alone, not on the detail vertices, so its top gets
    // a metre of headroom.
    params.bmax[1] = max.y + 1.f;
    params.bmax[2] = max.z;
    // The vertices went in as whole cells; Detour turns them into metres with these two sizes and
    // bmin, so all three must come from the same bake.
    params.cs = data.cellSize;
    params.ch = data.cellHeight;
    params.buildBvTree = true;
    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) return nullptr;
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the tile from here on, and dtFreeNavMesh releases both.
    if (!mesh || dtStatusFailed(mesh->init(tile, tileSize, DT_TILE_FREE_DATA))) return nullptr;
    return mesh;
}

struct Pair {
    Vector3 a, b;
};

struct Outcome {
    bool complete = false;
    float length = 0.f;
    int corners = 0;
};

// Sums the straight pieces between packed x, y, z points: (0,0,0), (3,0,4), (3,0,10) gives 5 + 6 =
// 11. No point or a single one gives 0.
float Length(const float* points, int count) {
    float length = 0.f;
    for (int i = 1; i < count; ++i) {
        const float dx = points[3 * i] - points[3 * i - 3], dy = points[3 * i + 1] - points[3 * i - 2],
                    dz = points[3 * i + 2] - points[3 * i - 1];
        length += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return length;
}

}  // namespace

int main(int argc, char** argv) {
    int queries = 1000, rounds = 5;
    uint64_t seed = 20261223;
    // Options are read as name and value pairs. An unknown name is skipped along with its value,
    // and a last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--queries")) queries = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    Random::InitState(seed);
    const nlohmann::json map = MakeMap(300);
    NavSettings settings;
    std::string error;
    NavMeshFile::ReadSettings(NavMeshFile::SettingsPath(), settings, error);

    // The bake, a few times: the best and the median.
    std::vector<double> bakeTimes;
    NavBakeResult bake;
    for (int i = 0; i < 5; ++i) {
        bake = NavBaker::Bake(map, settings, "bench");
        if (!bake.ok) {
            std::fprintf(stderr, "bake failed: %s\n", bake.error.c_str());
            return 1;
        }
        bakeTimes.push_back(bake.seconds);
    }
    std::sort(bakeTimes.begin(), bakeTimes.end());
    // Refers into the last of the five bakes, so `bake` must not be assigned again below.
    const NavMeshData& data = bake.data;

    // Loading at scene start: read the file, check it against the scene, build the runtime mesh.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morlatch-bench-nav";
    std::filesystem::create_directories(folder);
    const std::string scenePath = (folder / "Bench.json").string(), navPath = (folder / "Bench.nav.json").string();
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the first load reads them.
    std::ofstream(scenePath) << map.dump();
    std::ofstream(navPath) << data.ToJson().dump();
    std::vector<double> loadTimes;
    for (int i = 0; i < 10; ++i) {
        const auto began = Clock::now();
        const NavMeshLoad load = NavMeshFile::Load(navPath, scenePath, NavMeshFile::SettingsPath());
        loadTimes.push_back(std::chrono::duration<double>(Clock::now() - began).count());
        if (!load.ok()) {
            std::fprintf(stderr, "load failed: %s\n", load.error.c_str());
            return 1;
        }
    }
    std::sort(loadTimes.begin(), loadTimes.end());
    // Has to be read before the folder is removed on the next line.
    const auto navBytes = std::filesystem::file_size(navPath);
    std::filesystem::remove_all(folder);

    NavMesh mesh(data);
    NavQuery ours(mesh);
    dtNavMesh* detourMesh = BuildDetour(data);
    dtNavMeshQuery* detour = dtAllocNavMeshQuery();
    if (!detourMesh || !detour || dtStatusFailed(detour->init(detourMesh, 4096))) {
        std::fprintf(stderr, "Detour could not take the mesh\n");
        return 1;
    }
    dtQueryFilter filter;
    // Half sizes: a point at x = 10 looks for polygons from 8 to 12. Our query gets the same
    // numbers, so both search the same box around each point.
    const float extents[3] = {2.f, 4.f, 2.f};

    std::vector<Pair> pairs;
    for (int i = 0; i < queries; ++i)
        pairs.push_back({{Random::Range(-29.f, 29.f), 0.f, Random::Range(-29.f, 29.f)},
                         {Random::Range(-29.f, 29.f), 0.f, Random::Range(-29.f, 29.f)}});

    std::vector<Outcome> ourResults(pairs.size()), detourResults(pairs.size());
    // The fastest round counts, since other work on the machine can only add time.
    double bestOurs = 1e30, bestDetour = 1e30;
    std::vector<dtPolyRef> corridor(4096);
    std::vector<float> straight(3 * 4096);
    for (int round = 0; round < rounds; ++round) {
        auto began = Clock::now();
        for (size_t i = 0; i < pairs.size(); ++i) {
            const NavPath path = ours.FindPath(pairs[i].a, pairs[i].b, {2.f, 4.f, 2.f});
            // Length and corner count are taken inside the timed loop, as they are for Detour
            // below, so both sides carry that work.
            ourResults[i] = {path.complete(), path.Length(), static_cast<int>(path.Corners().size())};
        }
        bestOurs = std::min(bestOurs, std::chrono::duration<double>(Clock::now() - began).count());

        began = Clock::now();
        for (size_t i = 0; i < pairs.size(); ++i) {
            dtPolyRef from = 0, to = 0;
            float a[3], b[3];
            detour->findNearestPoly(&pairs[i].a.x, extents, &filter, &from, a);
            detour->findNearestPoly(&pairs[i].b.x, extents, &filter, &to, b);
            Outcome& out = detourResults[i];
            // Cleared first, so a query that gives up at one of the `continue` lines counts as
            // incomplete with length 0.
            out = {};
            if (!from || !to) continue;
            int count = 0;
            const dtStatus status = detour->findPath(from, to, a, b, &filter, corridor.data(), &count, 4096);
            if (dtStatusFailed(status) || count == 0) continue;
            float end[3] = {b[0], b[1], b[2]};
            // When the goal can't be reached, the corridor ends at the polygon Detour got nearest
            // with. The end point is moved onto that polygon, because the straight path has to
            // finish inside the corridor.
            if (corridor[count - 1] != to) detour->closestPointOnPoly(corridor[count - 1], b, end, nullptr);
            int corners = 0;
            detour->findStraightPath(a, end, corridor.data(), count, straight.data(), nullptr, nullptr, &corners, 4096);
            out = {corridor[count - 1] == to && !dtStatusDetail(status, DT_PARTIAL_RESULT), Length(straight.data(), corners), corners};
        }
        bestDetour = std::min(bestDetour, std::chrono::duration<double>(Clock::now() - began).count());
    }

    int bothComplete = 0, statusDiffers = 0, longer = 0;
    double lengthRatioSum = 0.0, worstRatio = 1.0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (ourResults[i].complete != detourResults[i].complete) ++statusDiffers;
        // Lengths only compare where both reached the goal; a Detour path under a millimetre is
        // left out, as dividing by it would give a meaningless ratio.
        if (!ourResults[i].complete || !detourResults[i].complete || detourResults[i].length < 1e-3f) continue;
        ++bothComplete;
        const double ratio = ourResults[i].length / detourResults[i].length;
        lengthRatioSum += ratio;
        // Starts from 1, so it prints 1.000 when none of our paths is longer. With 10.2 m against
        // 10 m the ratio is 1.02, which also counts as more than 1 % longer.
        worstRatio = std::max(worstRatio, ratio);
        if (ratio > 1.01) ++longer;
    }

    std::printf("navigation benchmark: 60 x 60 m floor, 300 boxes, seed %llu\n", static_cast<unsigned long long>(seed));
    std::printf("  bake (Recast): best %.1f ms, median %.1f ms, %zu polygons, %d vertices\n", bakeTimes.front() * 1e3,
                bakeTimes[bakeTimes.size() / 2] * 1e3, data.polygons.size(), data.vertexCount());
    std::printf("  load (read, check the hash, build): median %.1f ms for a %.0f kB file\n",
                loadTimes[loadTimes.size() / 2] * 1e3, static_cast<double>(navBytes) / 1024.0);
    std::printf("  %d path queries, best of %d rounds:\n", queries, rounds);
    // Seconds for a whole round become microseconds per query: 0.004 s over 1,000 queries is 4 us.
    std::printf("    ours   (nearest + A* + string pulling)               %8.2f us/query\n", bestOurs / queries * 1e6);
    std::printf("    Detour (findNearestPoly + findPath + findStraightPath) %6.2f us/query\n", bestDetour / queries * 1e6);
    std::printf("    ratio ours / Detour: %.2f\n", bestOurs / bestDetour);
    std::printf("  paths: %d complete in both, %d differ in reaching the end, mean length ours / Detour %.4f, worst %.3f, %d more than 1%% longer\n",
                bothComplete, statusDiffers, bothComplete ? lengthRatioSum / bothComplete : 0.0, worstRatio, longer);
    // Detour's own allocator made these, so its free functions must release them; the query points
    // at the mesh and goes first.
    dtFreeNavMeshQuery(detour);
    dtFreeNavMesh(detourMesh);
    return 0;
}
