/*
 * Keeps one backend behind services_, and sign-in, posting, the best-score label and the
 * leaderboard window work through it. Awake creates the local backend, signs in and only then
 * publishes the instance; a backend swapped in later is signed in at once. The label and the state
 * dump read the best entry back from the backend, so no second copy of it is kept here.
 */
#include "services/GameServicesManager.h"

#include <cmath>

#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"
#include "platform/WallClock.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"

namespace services {

using platform::Log;

platform::Ref<GameServicesManager> GameServicesManager::instance;

namespace {

// The board in a state dump: the best profit and when it was reached (null before any sale).
const bool kLeaderboardReported = platform::WorldState::Add("leaderboard", [](platform::Engine&) {
    platform::WorldState::Json board = {{"best", nullptr}, {"date", nullptr}};
    if (const GameServicesManager* manager = GameServicesManager::instance.Get())
        if (const auto best = manager->Best()) board = {{"best", best->score}, {"date", best->date.ToString()}};
    return board;
});

}  // namespace

// NaN is tested first because it fails both comparisons and would reach the integer cast, where
// its result is undefined. The bounds keep the cast in range too. Truncation goes towards zero:
// 1234.99 gives 1234 and -0.5 gives 0.
int64_t GameServicesManager::Score(double profit) {
    if (std::isnan(profit)) return 0;
    if (profit >= static_cast<double>(kMaxScore)) return kMaxScore;
    if (profit <= -static_cast<double>(kMaxScore)) return -kMaxScore;
    return static_cast<int64_t>(std::trunc(profit));
}

void GameServicesManager::Awake() {
    services_ = std::make_unique<platform::LocalGameServices>(platform::DataFolder::Path() / kFile);
    SignIn();
    instance = this;
}

void GameServicesManager::OnDestroy() {
    // Only the published component clears the reference, so destroying an older one leaves its
    // successor in place.
    if (instance.Get() == this) instance.Reset();
}

void GameServicesManager::UseBackend(std::unique_ptr<platform::GameServicesBackend> backend) {
    services_ = std::move(backend);
    SignIn();
}

// Error and token_ change together: success clears the error, failure clears the token so that
// none survives from an earlier sign-in.
void GameServicesManager::SignIn() {
    std::string why;
    if (services_->Authenticate(&why)) {
        Log::Info("Signed in to the game services as {}", services_->PlayerName());
        token_ = services_->RequestServerSideAccess();
        Error.clear();
    } else {
        Error = why.empty() ? "sign-in failed" : why;
        token_.clear();
        Log::Info("Login Unsuccessful");
    }
}

void GameServicesManager::PostScoreToLeaderboard(int64_t score) {
    std::string why;
    if (services_->ReportScore(kLeaderboardId, score, platform::WallClock::Now(), &why))
        Log::Info("Score successfully posted to the leaderboard!");
    else
        Log::Info("Failed to post score to the leaderboard.");
    // Runs after a failed post as well; the label shows what the backend holds, not the score
    // passed in.
    ShowBest();
}

std::optional<platform::LeaderboardEntry> GameServicesManager::Best() const {
    // Before Awake there is no backend, which reads the same as a board without an entry.
    return services_ ? services_->Best(kLeaderboardId) : std::nullopt;
}

void GameServicesManager::ShowBest() {
    if (!bestText) return;
    const auto best = Best();
    bestText->text = best ? "Best profit: $" + std::to_string(best->score) + "\n" + best->date.ToString()
                          : std::string("No sale yet");
}

void GameServicesManager::ShowLeaderboard() {
    // Logged ahead of the sign-in test, so refused clicks are counted too; the second event is for
    // signed-in players only.
    rewards::AdsManager::LogEventIfRunning("LeadorBoard_Btn_Clk");
    if (!SignedIn()) {
        Log::Info("Cannot show leaderboard: not signed in.");
        return;
    }
    rewards::AdsManager::LogEventIfRunning("Show_LeadorBoard");
    ShowBest();
    if (leaderboardPanel) platform::UiFactory::Show(leaderboardPanel, true);
}

}  // namespace services
