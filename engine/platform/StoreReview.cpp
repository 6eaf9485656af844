#include "engine/platform/StoreReview.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {
int requests = 0;
}

void StoreReview::RequestReview(const std::string& storeUrl) {
    ++requests;
    Log::Info("In-app review requested");
    if (Application::platform() != Platform::Headless && !storeUrl.empty()) Application::OpenURL(storeUrl);
}

int StoreReview::requestCount() { return requests; }
void StoreReview::ResetForTests() { requests = 0; }

}  // namespace engine
