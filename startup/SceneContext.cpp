/*
 * Loads the authored content and turns lists of builders into scenes. A scene registered through
 * RegisterBuiltScene first calls Ensure on its shared SceneContent. Only if that succeeds does
 * BuildScene create a SceneContext, whose constructor dereferences all four content pointers. The
 * context lives no longer than the build, so what must outlast it is handed on, as the heavy
 * objects are to Loading.
 */
#include "startup/SceneContext.h"

#include "platform/ContentFolder.h"
#include "platform/PictureLibrary.h"
#include "presentation/UiStyle.h"
#include "startup/FurnitureBuilder.h"
#include "startup/Loading.h"

namespace startup {

using namespace platform;

bool SceneContent::Ensure(Engine& engine) {
    // The four pointers are set only at the very end, so a failed load sets none of them and a
    // later call reads everything again.
    if (game && layout && furniture && rewards) return true;
    std::string error;
    auto loaded = core::GameContent::Load(&error);
    std::optional<StoreLayout> store;
    // Each step needs the ones before it, and a failure skips the rest, so no later loader can
    // overwrite the error.
    if (loaded)
        store =
            StoreLayout::Load(ContentFolder::File(StoreLayout::kFile), &loaded->catalogue.products, &error);
    std::optional<FurnitureLayout> shapes;
    if (loaded && store)
        shapes = FurnitureLayout::Load(ContentFolder::File(FurnitureLayout::kFile), loaded->catalogue.furniture, &error);
    std::optional<rewards::RewardTable> table;
    if (loaded && store && shapes)
        table = rewards::RewardTable::Load(ContentFolder::File(rewards::RewardTable::kFile), loaded->catalogue, &error);
    if (!loaded || !store || !shapes || !table) {
        Log::Error("The game cannot start: {}", error);
        engine.RequestQuit();
        return false;
    }
    // Registration still reads from loaded, store and shapes, so it has to come before the moves
    // below empty them.
    shopfloor::StoreBuilder::RegisterTemplates(engine, loaded->catalogue.products);
    loaded->catalogue.RegisterPictures(PictureLibrary::Of(engine));
    shopfloor::StoreBuilder::RegisterStarterBoxes(engine, *store, loaded->catalogue.products);
    FurnitureBuilder::RegisterTemplates(engine, *shapes, loaded->catalogue.furniture);
    furniture = std::make_shared<const FurnitureLayout>(std::move(*shapes));
    rewards = std::make_shared<const rewards::RewardTable>(std::move(*table));
    game = std::make_shared<const core::GameContent>(std::move(*loaded));
    layout = std::make_shared<const StoreLayout>(std::move(*store));
    return true;
}

void SceneContext::SwitchOnWhileLoading(GameObject& object) {
    object.SetActive(false);
    switchedOnWhileLoading.emplace_back(&object);
}

GameObject* SceneContext::Find(const Ref<GameObject>& under, std::string_view path,
                               std::string_view builder) const {
    GameObject* found = under ? under->Find(path) : nullptr;
    if (!found)
        Log::Warning("{}: the scene has no {}{}{}; built without it", builder, under ? under->name : "",
                     under ? "/" : "", path);
    return found;
}

GameObject* SceneContext::Window(const std::string& name, const std::string& title, Vector2 size) {
    GameObject* panels = Need(canvases.panels, "panel canvas", name);
    return panels ? &presentation::UiStyle::Window(*panels, name, title, size) : nullptr;
}

void BuildScene(Engine& engine, const SceneContent& content, std::span<const SceneBuilder> builders) {
    SceneContext context(engine, content);
    for (const SceneBuilder& builder : builders) builder.build(context);
    // Looked up after all the builders have run, so the loading panel's builder may stand anywhere
    // in the list.
    Loading* loading = context.loading.Get();
    // Loading waits kObjectInterval before each entry: 20 objects come on over about 2 s, in the
    // order the builders handed them in.
    for (const auto& object : context.switchedOnWhileLoading) {
        if (loading)
            loading->objectsToOpen.push_back(object);
        else if (object)
            object->SetActive(true);  // no loading panel would ever bring it on
    }
}

void RegisterBuiltScene(Engine& engine, const std::string& name, std::vector<SceneBuilder> builders,
                        std::shared_ptr<SceneContent> content) {
    // The lambda owns the builders and shares the content, so both outlive this call, and scenes
    // given the same content load it once.
    engine.RegisterScene(name, [builders = std::move(builders), content](Engine& e) {
        if (content->Ensure(e)) BuildScene(e, *content, builders);
    });
}

}  // namespace startup
