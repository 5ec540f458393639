#pragma once
// Asks the platform for its in-app rating dialog. The desktop has none: the request is logged,
// and a failure of the platform's review service never reaches the game.
#include "platform/Component.h"

namespace services {

class InAppReviewManager : public platform::Component {
public:
    void RequestInAppReview();
    int Requests() const { return requests_; }

private:
    int requests_ = 0;
};

}  // namespace services
