#pragma once
// What the builders of the game scene share while they build it: the engine, the authored
// content, the canvases every panel goes onto, and the references that earlier builders
// published for later ones. A builder reads what it needs here, builds its part's objects and
// publishes what others link to; a reference it needs but finds empty is logged and skipped.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameContent.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/UiTable.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/FurnitureLayout.h"
#include "startup/StoreLayout.h"
#include "rewards/RewardTable.h"

namespace core {
class CurrencyManager;
class GameManager;
}  // namespace core
namespace presentation {
class SoundManager;
}
namespace rewards {
class AdsManager;
}
namespace supply {
class PurchasingShop;
}
namespace shopfloor {
class LevelManager;
}

namespace startup {

class Loading;

// The canvases of the game scene, back to front.
struct GameCanvases {
    platform::Ref<platform::GameObject> touch;    // the touch controls, under everything
    platform::Ref<platform::GameObject> hud;      // the heads-up display
    platform::Ref<platform::GameObject> prices;   // the shelves' price panels
    platform::Ref<platform::GameObject> panels;   // the windows above the display
    platform::Ref<platform::GameObject> loading;  // the loading panel, over all
};

// The authored content scenes are built over, read once for all the scenes of a registration.
struct SceneContent {
    std::shared_ptr<const core::GameContent> game;
    std::shared_ptr<const StoreLayout> layout;
    std::shared_ptr<const FurnitureLayout> furniture;
    std::shared_ptr<const rewards::RewardTable> rewards;
    // Reads the catalogue, the level table, the store's layout and the furniture's shapes unless
    // read already, and makes
    // the products' templates. A bad file stops the game: one error naming the file and the
    // entry, the engine asked to quit, false returned, before any scene shows a half-built shop.
    bool Ensure(platform::Engine& engine);
};

struct SceneContext {
    SceneContext(platform::Engine& e, const SceneContent& c)
        : engine(e), source(c), content(*c.game), layout(*c.layout), furniture(*c.furniture), rewards(*c.rewards) {}

    platform::Engine& engine;
    const SceneContent& source;  // for what keeps the content beyond the build
    const core::GameContent& content;
    const StoreLayout& layout;
    const FurnitureLayout& furniture;
    const rewards::RewardTable& rewards;
    GameCanvases canvases;

    // Published by the builders, in the list's order.
    platform::Ref<rewards::AdsManager> ads;  // kept from an earlier scene, or made in this one
    platform::Ref<core::CurrencyManager> currency;
    platform::Ref<core::GameManager> game;
    platform::Ref<presentation::SoundManager> sound;
    platform::Ref<Loading> loading;
    shopfloor::StoreBuilder::Built store;
    platform::Ref<platform::GameObject> player;
    platform::Ref<shopfloor::LevelManager> interaction;
    platform::Ref<supply::PurchasingShop> shop;  // the laptop's shop and its tabs

    // The heavy objects that stay off until the loading panel switches them on one by one.
    std::vector<platform::Ref<platform::GameObject>> switchedOnWhileLoading;
    void SwitchOnWhileLoading(platform::GameObject& object);

    // The object at the path under the given one, or null after logging that the builder goes on
    // without it.
    platform::GameObject* Find(const platform::Ref<platform::GameObject>& under, std::string_view path,
                               std::string_view builder) const;
    // A new hidden window with its title on the panel canvas, or null after logging that there
    // is no panel canvas.
    platform::GameObject* Window(const std::string& name, const std::string& title, platform::Vector2 size);
    // The reference, or null after logging that the builder goes on without it.
    template <typename T>
    T* Need(const platform::Ref<T>& ref, std::string_view what, std::string_view builder) const {
        if (T* t = ref.Get()) return t;
        platform::Log::Warning("{}: the scene has no {}; built without it", builder, what);
        return nullptr;
    }
};

// One part's share of the scene.
using SceneBuildStep = void (*)(SceneContext&);
struct SceneBuilder {
    const char* name;
    SceneBuildStep build;
};

// Runs the builders in order over one context: the order they create their objects in is the
// order the objects' components update in every frame. Then the loading panel, if one was
// built, takes the heavy objects to switch on; without one they are on from the start.
void BuildScene(platform::Engine& engine, const SceneContent& content,
                std::span<const SceneBuilder> builders);
// A scene of these builders over the content folder's content.
void RegisterBuiltScene(platform::Engine& engine, const std::string& name, std::vector<SceneBuilder> builders,
                        std::shared_ptr<SceneContent> content = std::make_shared<SceneContent>());

}  // namespace startup
