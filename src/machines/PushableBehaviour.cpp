/*
 * Writes the impulse of a collision to the log when one begins, two decimals per axis; the
 * object's movement is left alone.
 */
#include "src/machines/PushableBehaviour.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"

using namespace engine;

void PushableBehaviour::OnCollisionEnter(const Collision& collision) {
    char text[96];
    std::snprintf(text, sizeof text, "impulse:(%.2f, %.2f, %.2f)", collision.impulse.x, collision.impulse.y,
                  collision.impulse.z);
    Log::Info(text);
}
