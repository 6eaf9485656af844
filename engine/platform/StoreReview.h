#pragma once
#include <functional>

namespace engine {

// The platform's in-app review flow. We ship no store SDK: a request is recorded (and logged) and
// handed to the presenter the game installs (a small dialog of its own); the flow never opens a page
// by itself, on any platform.
class StoreReview {
public:
    static void RequestReview();
    static int requestCount();
    static void ResetForTests();

    // Who shows the review flow; empty: nothing is shown.
    static void SetPresenter(std::function<void()> presenter);
};

}  // namespace engine
