#pragma once
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/math/Vector3.h"

namespace engine {

// Complete: the path ends at the destination. Partial: the destination cannot be reached and the path
// ends at the reachable point nearest to it. Failed: no path at all (no mesh, no surface near the start
// or the end); `error` says which.
MORLATCH_ENUM(NavPathStatus, int, Failed, Complete, Partial)

// A stretch of a path: walking along corners over the surface, or crossing one off-mesh link.
struct NavPathPart {
    enum class Kind { Walk, Link };
    Kind kind = Kind::Walk;
    std::vector<Vector3> corners;  // Walk: from the part's start to its end. Link: its two ends.
    int link = -1;                 // Link: index into the mesh's links
    bool reverse = false;          // Link: crossed from its end to its start
};

// A planned way from a start to a destination: the polygons passed (the corridor) and the pulled
// string of corners split into parts at every off-mesh link.
struct NavPath {
    NavPathStatus status = NavPathStatus::Failed;
    std::string error;
    Vector3 requestedStart, requestedEnd;
    Vector3 start, end;            // snapped onto the surface
    std::vector<int> corridor;     // polygons in order, links left out
    std::vector<NavPathPart> parts;

    bool valid() const { return status != NavPathStatus::Failed; }
    bool complete() const { return status == NavPathStatus::Complete; }
    float Length() const;
    // Every corner of every part in order, without repeating the point where two parts meet.
    std::vector<Vector3> Corners() const;
    int LinkCount() const;
};

}  // namespace engine
