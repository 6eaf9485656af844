#pragma once

namespace engine {

// The platform's in-app review flow. We ship no store SDK, so a request is only recorded (and
// logged): the flow never opens a page by itself, on any platform. Only a press of a rate button,
// which the player makes knowingly, opens the store page (through Application::OpenURL).
class StoreReview {
public:
    static void RequestReview();
    static int requestCount();
    static void ResetForTests();
};

}  // namespace engine
