#include "shopfloor/PlayerBuilder.h"

#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/FirstPersonController.h"
#include "platform/SlidingMover.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/SceneContext.h"

namespace shopfloor {

using namespace platform;

void PlayerBuilder::Build(startup::SceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& player = engine.CreateObject("Player");
    player.tag = "Player";
    player.localPosition = scene.layout.playerStart;
    player.localRotation = Quaternion::Euler(0, scene.layout.playerYaw, 0);
    GameObject& camera = engine.CreateObject("MainCamera", &player);
    camera.tag = "MainCamera";
    camera.localPosition = {0, kEyeHeight, 0};
    camera.AddComponent<Camera>();
    // The hands hold a box low and a little to the right, clear of the crosshair's ray and of
    // the box buttons at the right edge of the view.
    GameObject& hand = engine.CreateObject("Hand", &camera);
    GameObject& hold = engine.CreateObject("HoldPoint", &hand);
    hold.localPosition = {0.14f, -0.42f, 0.85f};
    auto& hands = player.AddComponent<GrabItem>();
    hands.hand = &hand;
    hands.locationForItemInhand = &hold;

    auto& controller = player.AddComponent<FirstPersonController>();
    controller.cameraObject = &camera;
    // Walls, fixtures and the store's furniture stop the player, who slides along them.
    controller.mover = SlidingMover{StoreBuilder::WalkBlockMask()};
    if (core::GameManager* gm = scene.Need(scene.game, "game manager", "Player")) gm->fps = &controller;
    scene.player = &player;
    scene.SwitchOnWhileLoading(player);
}

}  // namespace shopfloor
