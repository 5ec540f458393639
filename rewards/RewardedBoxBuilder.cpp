#include "rewards/RewardedBoxBuilder.h"

#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "rewards/RewardedBox.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/SceneContext.h"

namespace rewards {

using namespace platform;

namespace {

constexpr Vector3 kGiftSize{0.5f, 0.5f, 0.5f};
constexpr Color kGiftColor{0.85f, 0.15f, 0.45f, 1};
constexpr Color kRibbonColor{1, 0.85f, 0.2f, 1};

const UiRow kCashRewardRows[] = {
    // Under the balances, on the left edge above the counter's screens (the daily rewards'
    // buttons below it); it goes with the balances when the HUD steps aside.
    UiRow::Button("CashVideoBtn", {-215, -275, 180, 52}, "$ 10", "cashReward", presentation::kButtonColor),
};

// A wrapped present: the aim finds it by its tag.
GameObject& MakeGift(Engine& engine, GameObject& store, Vector3 at) {
    GameObject& gift = engine.CreateObject(RewardedBoxBuilder::kGiftName, &store);
    gift.localPosition = at;
    gift.tag = shopfloor::LevelManager::kTagRewardBox;
    shopfloor::StoreBuilder::Cube(engine, gift, "GiftWrap", {}, kGiftSize,
                                  Material::Create("GiftWrap", kGiftColor));
    shopfloor::StoreBuilder::Cube(engine, gift, "GiftRibbon", {},
                                  {kGiftSize.x + 0.02f, kGiftSize.y + 0.02f, 0.08f},
                                  Material::Create("GiftRibbon", kRibbonColor));
    gift.AddComponent<BoxCollider>(Vector3{}, kGiftSize);
    return gift;
}

}  // namespace

void RewardedBoxBuilder::Build(startup::SceneContext& scene) {
    GameObject& object = scene.engine.CreateObject("RewardedBox");
    auto& box = object.AddComponent<RewardedBox>();
    if (GameObject* balances = scene.Find(scene.canvases.hud, "Hud1", "RewardedBox"))
        UiTable::Build(*balances, kCashRewardRows,
                       {{"cashReward", presentation::Click(box, &RewardedBox::WatchVideoGet10)}},
                       {{"CashVideoBtnLabel", &box.rewardText}});
    if (scene.layout.giftBox && scene.store.root) {
        box.rewardBox = &MakeGift(scene.engine, *scene.store.root, scene.layout.giftBox->position);
        box.rewardboxspawnposition = scene.layout.giftBox->drop;
    } else {
        box.isrewardBoxActive = false;
    }
    // The label was built after the component read the stored payment.
    box.ShowNext();
}

}  // namespace rewards
