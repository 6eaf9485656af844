#pragma once
#include "engine/core/Component.h"
#include "src/core/ItemNames.h"

// A marker on a movable object that a TriggerPuzleAction volume waits for.
class EventTriggerPuzleBehaviour : public engine::Component {
public:
    PuzleName puzle = PuzleName::NONE;  // scene data
};

// A volume that performs a puzzle action when an object marked for the same puzzle arrives; fires once.
class TriggerPuzleAction : public engine::Component {
public:
    PuzleName triggerPuzleName = PuzleName::NONE;  // scene data
    void OnTriggerEnter(engine::Collider& other) override;
};

// A volume (a button out of reach) that performs a puzzle action when a stone or a paint ball hits it;
// fires once.
class TriggerPressButtonAction : public engine::Component {
public:
    PuzleName triggerPuzleName = PuzleName::NONE;  // scene data
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void Check(engine::Collider& other);
};
