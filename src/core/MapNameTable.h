#pragma once
#include <string>

// The name term of each map by build index (content/tables/map_names.json), which the travel message
// shows. The map window's map data takes this table over when it arrives.
class MapNameTable {
public:
    // The term, or "" for a build index without a map (a warning names the index once).
    static std::string NameKey(int buildIndex);
    static bool Load(const std::string& path);
};
