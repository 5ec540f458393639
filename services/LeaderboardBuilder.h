#pragma once
// The game services in the game scene: the player's profile and leaderboard, the community
// link, the leaderboard window with the best profit, and the settings window's buttons that
// open them.

namespace startup {
struct SceneContext;
}

namespace services {

class LeaderboardBuilder {
public:
    static void Build(startup::SceneContext& scene);
};

}  // namespace services
