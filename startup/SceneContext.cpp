#include "startup/SceneContext.h"

#include "platform/ContentFolder.h"
#include "presentation/SoundManager.h"
#include "startup/Loading.h"

namespace startup {

using namespace platform;

bool SceneContent::Ensure(Engine& engine) {
    if (game && layout) return true;
    std::string error;
    auto loaded = core::GameContent::Load(&error);
    std::optional<StoreLayout> store;
    if (loaded) store = StoreLayout::Load(ContentFolder::File(StoreLayout::kFile), &loaded->catalogue.products, &error);
    if (!loaded || !store) {
        Log::Error("The game cannot start: {}", error);
        engine.RequestQuit();
        return false;
    }
    StoreBuilder::RegisterTemplates(engine, loaded->catalogue.products);
    game = std::make_shared<const core::GameContent>(std::move(*loaded));
    layout = std::make_shared<const StoreLayout>(std::move(*store));
    return true;
}

void SceneContext::SwitchOnWhileLoading(GameObject& object) {
    object.SetActive(false);
    switchedOnWhileLoading.emplace_back(&object);
}

void BuildScene(Engine& engine, const SceneContent& content, std::span<const SceneBuilder> builders) {
    SceneContext context(engine, *content.game, *content.layout);
    for (const SceneBuilder& builder : builders) builder.build(context);
    if (Loading* loading = context.loading.Get())
        for (const auto& object : context.switchedOnWhileLoading) loading->objectsToOpen.push_back(object);
}

void RegisterBuiltScene(Engine& engine, const std::string& name, std::vector<SceneBuilder> builders,
                        std::shared_ptr<SceneContent> content) {
    engine.RegisterScene(name, [builders = std::move(builders), content](Engine& e) {
        if (content->Ensure(e)) BuildScene(e, *content, builders);
    });
}

std::function<void()> WithClick(std::function<void()> action) {
    return [action = std::move(action)] {
        if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->uiClick);
        action();
    };
}

}  // namespace startup
