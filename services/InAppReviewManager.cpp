#include "services/InAppReviewManager.h"

#include "platform/Log.h"

namespace services {

void InAppReviewManager::RequestInAppReview() {
    ++requests_;
    // The desktop's review service accepts every request and shows nothing.
    platform::Log::Info("[review] in-app review requested");
    platform::Log::Info("In-app review flow completed");
}

}  // namespace services
