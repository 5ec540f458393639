#pragma once
// The game with its outside services as a run has them (runner/GameServices.h), over an ads file
// of the test's own: quick loads and short videos, so a test reaches a shown ad in seconds.
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/LocalAdNetwork.h"
#include "rewards/AdsManager.h"
#include "runner/GameServices.h"
#include "tests/support/GameWorld.h"

namespace rewardstest {

class AdsWorld : public testworld::GameWorld {
protected:
    static constexpr const char* kQuickAds =
        R"({"fillRate": 1, "loadSeconds": [0.5, 0.5], "initialiseSeconds": 1, "skipAfterSeconds": 1,
            "rewardedSeconds": 2})";

    // The harness with the services, the ads file written first.
    void OpenWithAds(const std::string& adsJson = kQuickAds) {
        const std::filesystem::path file = testFolder / "ads.json";
        std::filesystem::create_directories(testFolder);
        ASSERT_TRUE(platform::Files::WriteAllText(file, adsJson));
        options.ads = file.string();
        std::string error;
        ASSERT_TRUE(runner::GameServices::Add(Open().engine(), options, &error)) << error;
    }
    // A returning player's game scene with the ads' placements loaded.
    rewards::AdsManager& ReturningPlayerWithAds(const std::string& adsJson = kQuickAds) {
        OpenWithAds(adsJson);
        SeedReturningPlayer(100, 50, 1);
        StartGameScene();
        CloseLanguagePanel();
        EXPECT_TRUE(StepUntil([&] { return Ads().PlacementOf(rewards::AdsManager::kRewarded).loadedOnce; }, 30))
            << "the rewarded video never loaded";
        return Ads();
    }
    // The language panel a player closes first holds the countdown like any window.
    void CloseLanguagePanel() {
        if (Shown("LanguageOk")) {
            EXPECT_TRUE(Press("LanguageOk"));
        }
        Step();
    }
    rewards::AdsManager& Ads() { return *rewards::AdsManager::Instance; }
    platform::LocalAdNetwork& Network() { return *engine().GetSystem<platform::LocalAdNetwork>(); }
    // Steps until a full-screen ad is on screen (true) or the seconds pass.
    bool UntilShowing(double seconds) {
        return StepUntil([&] { return Network().Showing(); }, seconds);
    }
    // Watches the rewarded video on screen to its end and closes it.
    void WatchToTheEnd() {
        ASSERT_TRUE(UntilShowing(1));
        StepFor(Network().Config().rewardedSeconds + 0.2);
        ASSERT_TRUE(Press("AdCloseButton"));
        StepFor(0.2);
    }
};

}  // namespace rewardstest
