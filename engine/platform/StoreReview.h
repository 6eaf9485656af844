#pragma once
#include <string>

namespace engine {

// The platform's in-app review flow. We ship no store SDK, so a request is recorded (and, on the
// desktop and web builds, the store page is offered through the URL opener).
class StoreReview {
public:
    static void RequestReview(const std::string& storeUrl);
    static int requestCount();
    static void ResetForTests();
};

}  // namespace engine
