/*
 * Counts review requests and passes each one to a single installed callback, if there is one.
 */
#include "engine/platform/StoreReview.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
int requests = 0;
// A function-local static is built on first use, so SetPresenter works even during static
// initialisation.
std::function<void()>& Presenter() {
    static std::function<void()> presenter;
    return presenter;
}
}  // namespace

void StoreReview::RequestReview() {
    ++requests;
    Log::Info("In-app review requested");
    if (Presenter()) Presenter()();
}

int StoreReview::requestCount() { return requests; }
void StoreReview::ResetForTests() { requests = 0; }
void StoreReview::SetPresenter(std::function<void()> presenter) { Presenter() = std::move(presenter); }

}  // namespace engine
