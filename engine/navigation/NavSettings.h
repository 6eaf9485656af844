#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// What the bake builds the walkable surface for, read from content/nav/settings.json. Every value has a
// default, so an empty file (or a missing key) means the standard humanoid agent.
struct NavSettings {
    // The agent the surface is eroded for.
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.35f;  // highest step walked up
    float agentMaxSlope = 45.f;   // degrees

    // Voxel and polygon detail of the bake.
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float maxEdgeLength = 12.f;       // metres; 0 keeps edges as long as they come
    float maxSimplificationError = 1.3f;
    float minRegionSize = 8.f;        // cells along a side: smaller islands are dropped
    float mergeRegionSize = 20.f;
    int maxVerticesPerPolygon = 6;
    float detailSampleDistance = 6.f;  // in cells
    float detailSampleMaxError = 1.f;  // in cell heights

    // Off-mesh links: how far a link end may be from the surface it lands on.
    float linkSnapDistance = 1.5f;

    // Scene components whose objects become a two-way off-mesh link from the bottom to the top of their
    // collider (the game's ladder volumes), and components and layers whose colliders are not obstacles
    // (doors: they are opened by whoever walks up to them; their NavmeshCut decides instead).
    std::vector<std::string> linkComponents{"Ladder", "LadderTriggerBehaviour"};
    std::vector<std::string> ignoreComponents;
    std::vector<std::string> ignoreLayers;

    // Scenes `navbake --all` bakes.
    std::vector<std::string> scenes;

    // Reads the keys present in `json`; a wrong type is an error naming the key.
    static bool FromJson(const nlohmann::json& json, NavSettings& out, std::string& error);
    // Every value, with its key: the canonical form that the input hash covers.
    nlohmann::json ToJson() const;
};

}  // namespace engine
