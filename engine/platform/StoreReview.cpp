#include "engine/platform/StoreReview.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
int requests = 0;
}

void StoreReview::RequestReview() {
    ++requests;
    Log::Info("In-app review requested");
}

int StoreReview::requestCount() { return requests; }
void StoreReview::ResetForTests() { requests = 0; }

}  // namespace engine
