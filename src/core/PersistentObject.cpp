/*
 * Marks its own object at Awake as one to keep across scene loads.
 */
#include "src/core/PersistentObject.h"

#include "engine/core/GameObject.h"

void PersistentObject::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }
