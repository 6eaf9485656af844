#pragma once
#include <string>

#include "engine/core/Component.h"

// Turns the key of every interface button into a call on the window or controller it names, after
// playing the button's click sound.
class UIEventsManager : public engine::Component {
public:
    static inline UIEventsManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void OnClickedUI(const std::string& key, engine::GameObject* item, const std::string& soundName);
};
