#pragma once
// The player's profile on the game services and the one leaderboard: the best all-time profit
// with the moment it was reached. The local stand-in (platform/LocalGameServices.h) keeps one
// player, always signed in, and the board's best in "leaderboard.json". The checkout posts the
// all-time profit after every sale, from the same commit that counts it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SavedGame.h"
#include "platform/Component.h"
#include "platform/LocalGameServices.h"
#include "platform/Ref.h"

namespace platform {
class Text;
class GameObject;
}  // namespace platform

namespace services {

class GameServicesManager : public platform::Component {
public:
    static platform::Ref<GameServicesManager> instance;

    static constexpr const char* kFile = core::SavedGame::kLeaderboardFile;
    static constexpr const char* kLeaderboardId = "all_time_profit";
    // Beyond what a balance can hold (the settings store's own bound), no profit is real.
    static constexpr int64_t kMaxScore = 1'000'000'000;

    std::string Error;
    platform::Ref<platform::GameObject> leaderboardPanel;
    platform::Ref<platform::Text> bestText;

    // The all-time profit as a board's score: truncated to whole dollars, a profit that is not
    // a number counts 0 and one beyond ±kMaxScore stops there.
    static int64_t Score(double profit);

    void PostScoreToLeaderboard(int64_t score);
    void PostProfit(double profit) { PostScoreToLeaderboard(Score(profit)); }
    void ShowLeaderboard();
    std::optional<platform::LeaderboardEntry> Best() const;
    bool SignedIn() const { return services_ && services_->IsSignedIn(); }
    // Another platform's services (tests sign out through it).
    void UseBackend(std::unique_ptr<platform::GameServicesBackend> backend);

    void Awake() override;
    void OnDestroy() override;

private:
    void SignIn();
    void ShowBest();
    std::unique_ptr<platform::GameServicesBackend> services_;
    // The server-side access code: a secret of the player's, so it is never written anywhere.
    std::string token_;
};

}  // namespace services
