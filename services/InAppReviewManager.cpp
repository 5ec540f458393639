/*
 * Counts and logs each request; Requests() gives the count back.
 */
#include "services/InAppReviewManager.h"

#include "platform/Log.h"

namespace services {

void InAppReviewManager::RequestInAppReview() {
    ++requests_;
    platform::Log::Info("[review] in-app review requested");
}

}  // namespace services
