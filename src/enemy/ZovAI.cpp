/*
 * Marks its own object in Awake to survive scene loads.
 */
#include "src/enemy/ZovAI.h"

#include "engine/core/GameObject.h"

void ZovAI::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }
