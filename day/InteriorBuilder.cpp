/*
 * Sets up the buying and choosing of wall textures: their pictures and materials, the entries in
 * the interior tab, the preview strip with its camera, and the InteriorManager that runs them. A
 * texture's position in the content list ties it together, as it becomes the index into the
 * manager's lists, the number in widget and action names and the WallTexturesEnum value. Build
 * creates the manager and its surfaces, then one InteriorSelect per texture, then the rows, and
 * only then binds the rows to the entries. It needs the InteriorTab panel that ExpansionTabBuilder
 * puts in the shop window.
 */
#include "day/InteriorBuilder.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "day/InteriorManager.h"
#include "day/InteriorSelect.h"
#include "platform/Camera.h"
#include "platform/PictureLibrary.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace day {

using namespace platform;
using core::WallTexturesEnum;
using presentation::kButtonColor;
using presentation::kPanelColor;
using presentation::kWhite;

namespace {

const Color kOwnedColor{0.55f, 0.9f, 0.6f, 1};

// One entry per texture down the interior tab: picture, caption, then the price and buy control
// or the owned caption with the select control or the selected mark, in the same places.
std::vector<UiRow> EntryRows(const core::WallTextures& walls) {
    std::vector<UiRow> rows;
    for (size_t i = 0; i < walls.textures.size(); ++i) {
        const std::string n = std::to_string(i);
        const float y = 250.0f - 100.0f * static_cast<float>(i);
        rows.push_back(UiRow::Panel("InteriorEntry" + n, {0, y, 1000, 90}, {0, 0, 0, 0.2f}));
        const std::string in = "InteriorEntry" + n;
        rows.push_back(UiRow::Panel("InteriorPicture" + n, {-440, 0, 80, 80}, kWhite).In(in));
        rows.push_back(
            UiRow::Label("InteriorName" + n, {-200, 0, 360, 70}, walls.textures[i].caption, 32, kWhite)
                .In(in));
        // Left empty here; InteriorSelect::UpdateBtns writes the amount while the texture is not
        // owned.
        rows.push_back(UiRow::Label("InteriorPrice" + n, {80, 0, 200, 70}, "", 32, kWhite).In(in));
        // Rows start in the not-owned state; InteriorSelect::UpdateBtns swaps in the hidden ones
        // from the stored value.
        rows.push_back(
            UiRow::Label("InteriorOwned" + n, {80, 0, 200, 70}, "Owned", 32, kOwnedColor).In(in).Hidden());
        // Buy and Select carry the same action, which opens the preview; money is only taken by
        // the preview's own Buy button.
        rows.push_back(
            UiRow::Button("InteriorBuyBtn" + n, {350, 0, 240, 70}, "Buy", "look" + n, kButtonColor).In(in));
        rows.push_back(
            UiRow::Button("InteriorSelectBtn" + n, {350, 0, 240, 70}, "Select", "look" + n, kButtonColor)
                .In(in)
                .Hidden());
        rows.push_back(UiRow::Label("InteriorSelected" + n, {350, 0, 240, 70}, "Selected", 32, kOwnedColor)
                           .In(in)
                           .Hidden());
    }
    return rows;
}

// A strip along the bottom, so the walls show above it.
const UiRow kPreview[] = {
    UiRow::Panel("InteriorPreview", {0, -290, 1100, 150}, kPanelColor).Hidden(),
    UiRow::Panel("InteriorPreviewImage", {-460, 0, 110, 110}, kWhite).In("InteriorPreview"),
    UiRow::Label("InteriorPreviewPrice", {-220, 0, 280, 80}, "", 44, kWhite).In("InteriorPreview"),
    UiRow::Button("InteriorApplyBtn", {120, 0, 240, 100}, "Apply", "apply", kButtonColor)
        .In("InteriorPreview"),
    UiRow::Button("InteriorPurchaseBtn", {120, 0, 240, 100}, "Buy", "purchase", kButtonColor)
        .In("InteriorPreview"),
    UiRow::Button("InteriorBackBtn", {400, 0, 240, 100}, "Back", "back", kButtonColor).In("InteriorPreview"),
};

// Each texture's surface in the picture library, and a material that shows it at its size.
void AddSurfaces(Engine& engine, const core::WallTextures& walls, InteriorManager& manager) {
    // Materials, images and prices are pushed once per texture in the same pass, so one index
    // reads all three. Skipping an entry in one of them would shift the later textures onto the
    // wrong look or price.
    for (const core::WallTexture& t : walls.textures) {
        const std::string sprite = PictureLibrary::SpriteName("wall_" + t.name);
        PictureLibrary::Of(engine).Add(sprite, PictureSource::Surface(t.pattern, t.color, t.second));
        auto material = Material::Create("Wall" + t.name, Color::White(), sprite);
        // repeat is the length in metres that one copy of the pattern covers, so this is repeats
        // per metre: 2 gives 0.5, and a wall face 6 wide then shows 3 copies. It must not be 0.
        material->textureScale = {1 / t.repeat, 1 / t.repeat};
        manager.materials.push_back(material);
        manager.AllImages.push_back(sprite);
        manager.wallTexturePrices.push_back(t.price);
    }
}

Camera& PreviewCamera(Engine& engine, const core::WallTextures& walls) {
    GameObject& object = engine.CreateObject("InteriorCamera");
    object.localPosition = walls.previewPosition;
    object.localRotation = Quaternion::Euler(walls.previewEuler);
    auto& camera = object.AddComponent<Camera>();
    // Off until InteriorManager::Preview turns it on, so it does not compete with the player's
    // camera.
    camera.SetEnabled(false);
    return camera;
}

}  // namespace

void InteriorBuilder::Build(startup::SceneContext& scene) {
    constexpr const char* kWho = "Interior";
    GameObject* panels = scene.Need(scene.canvases.panels, "panel canvas", kWho);
    GameObject* tab = panels ? scene.Find(scene.canvases.panels, "ShopPanel/InteriorTab", kWho) : nullptr;
    if (!tab) return;
    const core::WallTextures& walls = scene.content.walls;
    GameObject& object = scene.engine.CreateObject("InteriorManager");
    auto& manager = object.AddComponent<InteriorManager>();
    AddSurfaces(scene.engine, walls, manager);
    for (MeshRenderer* wall : scene.store.interiorWalls) manager.meshRenderers.emplace_back(wall);
    manager.interiorCamera = &PreviewCamera(scene.engine, walls);
    if (GameObject* player = scene.Find(scene.player, "MainCamera", kWho))
        manager.PlayerCamera = player->GetComponent<Camera>();
    manager.player = scene.player;
    manager.controls = scene.canvases.touch;
    manager.purchasingCanvas = panels->Find("ShopPanel");
    manager.currencyManager = scene.currency;
    if (core::GameManager* gm = scene.Need(scene.game, "game manager", kWho))
        manager.notEnoughtCash = gm->notENoughCash;

    UiActions actions;
    for (size_t i = 0; i < walls.textures.size(); ++i) {
        GameObject& entryObject = scene.engine.CreateObject("InteriorSelect" + std::to_string(i), &object);
        auto& entry = entryObject.AddComponent<InteriorSelect>();
        entry.interiorManager = &manager;
        // The cast relies on the content listing textures in enum order, and no more of them than
        // there are kWallTextureKeys, because the stored state is read through that array by this
        // value.
        entry.selectWallTextures = static_cast<WallTexturesEnum>(i);
        manager.allinteriors.emplace_back(&entry);
        actions["look" + std::to_string(i)] = presentation::Click(entry, &InteriorSelect::BuyBtn);
    }
    const UiPanel entries = UiTable::Build(*tab, EntryRows(walls), actions);
    for (size_t i = 0; i < manager.allinteriors.size(); ++i) {
        const std::string n = std::to_string(i);
        InteriorSelect& entry = *manager.allinteriors[i];
        // The price label is bound twice: as a text, to write the amount, and as an object, to
        // show or hide the whole label.
        entries.Bind({{"InteriorBuyBtn" + n, &entry.buyBtn},
                      {"InteriorSelectBtn" + n, &entry.selectBtn},
                      {"InteriorSelected" + n, &entry.selectedBtn},
                      {"InteriorPrice" + n, &entry.pricetext},
                      {"InteriorPrice" + n, &entry.unitPrice},
                      {"InteriorOwned" + n, &entry.owenText},
                      {"InteriorPicture" + n, &entry.myImage}});
    }
    // The strip hangs from the panel canvas and not from the shop window, because Preview hides
    // that window and would take the strip with it. Apply and Buy share one box; Preview shows at
    // most one of them.
    UiTable::Build(*panels, kPreview,
                   {{"apply", presentation::Click(manager, &InteriorManager::Apply)},
                    {"purchase", presentation::Click(manager, &InteriorManager::PurchaseIt)},
                    {"back", presentation::Click(manager, &InteriorManager::Back)}},
                   {{"InteriorPreview", &manager.interorCanvas},
                    {"InteriorApplyBtn", &manager.applybtn},
                    {"InteriorPurchaseBtn", &manager.buyBtn},
                    {"InteriorPreviewPrice", &manager.priceText},
                    {"InteriorPreviewPrice", &manager.priceTextObj},
                    {"InteriorPreviewImage", &manager.image}});
}

}  // namespace day
