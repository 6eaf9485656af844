#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class WayPointsZoneBehaviour;

// The enemy's placement in one gameplay scene: where he may appear, the scene's patrol zones and the
// zone choice for his patrols. It starts him when the scene begins and parks him before it ends.
class ZovSceneController : public engine::Component {
public:
    static inline ZovSceneController* instance = nullptr;

    std::vector<engine::Ref<engine::Transform>> startPositions;  // scene data
    std::vector<engine::Ref<WayPointsZoneBehaviour>> zones;      // registered by the zones
    engine::Ref<WayPointsZoneBehaviour> startZone;               // scene data

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartZovInNewScene();
    void PrepareZovForChangeScene();
    void AddZone(WayPointsZoneBehaviour& zone);
    // An accessible zone other than the enemy's own, drawn uniformly; his own when there is none.
    WayPointsZoneBehaviour* GetRandomZone() const;
    // The same among `zone`'s connected zones.
    WayPointsZoneBehaviour* GetRandomZoneConnection(WayPointsZoneBehaviour* zone) const;
    static bool AreConnectedZones(const WayPointsZoneBehaviour& zone1, const WayPointsZoneBehaviour& zone2);
    // One of the start positions, drawn uniformly (the enemy's feet when there is none).
    engine::Vector3 RandomStartPosition() const;

private:
    WayPointsZoneBehaviour* Draw(const std::vector<engine::Ref<WayPointsZoneBehaviour>>& from) const;
};
