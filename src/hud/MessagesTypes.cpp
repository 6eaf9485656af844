/*
 * Makes the message panel and the generic button loadable from scene data and publishes the
 * panel's current text as a probe.
 */
#include "src/hud/MessagesTypes.h"

#include "engine/core/Probes.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "src/hud/MessagesManager.h"
#include "src/hud/UIButtonBehaviour.h"

using namespace engine;

void RegisterMessagesTypes() {
    TypeRegistry::Component<MessagesManager>("MessagesManager")
        .Field("msgContent", &MessagesManager::msgContent)
        .Field("messageText", &MessagesManager::messageText)
        .Field("alpha", &MessagesManager::alpha);
    TypeRegistry::Component<UIButtonBehaviour>("UIButtonBehaviour")
        .Field("eventName", &UIButtonBehaviour::eventName)
        .Field("itemRef", &UIButtonBehaviour::itemRef)
        .Field("soundName", &UIButtonBehaviour::soundName);
    Probes::Register("message", []() -> std::optional<ProbeValue> {
        // No manager gives no value, while a hidden panel gives an empty text, so the two cases
        // can be told apart.
        if (!MessagesManager::instance) return std::nullopt;
        return MessagesManager::instance->shownText();
    });
}
