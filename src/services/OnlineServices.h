#pragma once
#include <string>

#include "engine/core/Component.h"

// Starts the analytics and the remote configuration for the whole run from the services table,
// and pumps the background requests once a frame. Lives in the configuration scene.
class OnlineServices : public engine::Component {
public:
    static inline OnlineServices* instance = nullptr;
    static constexpr const char* kTable = "tables/services.json";

    // Settings of the house adverts, read from the same table.
    static float HouseAdSeconds();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The per-user data folder (beside the preferences).
    static std::string DataFolder();
};
