/*
 * Runs the preview, purchase and choice of the store's wall textures. An entry calls Preview,
 * which paints the walls with a texture without saving anything and remembers it in
 * selectWallTextures; Apply, PurchaseIt or Back then ends the preview. Ownership and the texture
 * in use live only in the settings, one number per texture, and both Choose and InteriorSelect
 * write them. ClosePreview repaints from those numbers, so a choice has to be saved before it
 * runs.
 */
#include "day/InteriorManager.h"

#include "core/CurrencyManager.h"
#include "core/PublishedPart.h"
#include "core/StoredValue.h"
#include "day/InteriorSelect.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiFactory.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "shopfloor/StoreBuilder.h"
#include "supply/PurchasingShop.h"

namespace day {

using core::WallTexturesEnum;
using platform::Log;
using platform::UiFactory;

platform::Ref<InteriorManager> InteriorManager::Instance;

namespace {

// These numbers are what the settings hold, and InteriorSelect compares against 0, 1 and 2
// directly, so a change here affects saved games and that class too.
constexpr int kNotOwned = 0, kOwned = 1, kOnTheWalls = 2;

WallTexturesEnum TextureAt(int index) {
    return static_cast<WallTexturesEnum>(index);
}

// The walls and what the player owns, for the tools that read the world dump.
platform::WorldState::Json InteriorSection(platform::Engine&) {
    platform::WorldState::Json owned = platform::WorldState::Json::array();
    // The first texture counts as owned even before its key is written.
    for (int i = 0; i < core::kWallTextureCount; ++i)
        if (InteriorManager::Stored(TextureAt(i)) != kNotOwned || i == 0)
            owned.push_back(core::kWallTextureKeys[i]);
    platform::WorldState::Json section = {{"inUse", InteriorManager::Key(InteriorManager::InUse())},
                                          {"owned", owned}};
    if (auto* manager = InteriorManager::Instance.Get()) {
        section["previewing"] =
            manager->Previewing() ? InteriorManager::Key(manager->selectWallTextures) : "";
        // Taken from the first wall itself, so during a preview this is the previewed look while
        // inUse still names the saved one.
        if (!manager->meshRenderers.empty())
            if (auto* wall = manager->meshRenderers.front().Get(); wall && wall->material)
                section["wallTexture"] = wall->material->texture;
    }
    return section;
}

[[maybe_unused]] const bool kInteriorReported = platform::WorldState::Add("interior", InteriorSection);

void Show(const platform::Ref<platform::GameObject>& object, bool on) {
    UiFactory::Show(object, on);
}

}  // namespace

int InteriorManager::Stored(WallTexturesEnum texture) {
    return core::StoredValue::Int(Key(texture), kNotOwned, kNotOwned, kOnTheWalls);
}

WallTexturesEnum InteriorManager::InUse() {
    for (int i = 0; i < core::kWallTextureCount; ++i)
        if (Stored(TextureAt(i)) == kOnTheWalls) return TextureAt(i);
    return WallTexturesEnum::Texture1;
}

int InteriorManager::Price(WallTexturesEnum texture) const {
    return Index(texture) < wallTexturePrices.size() ? wallTexturePrices[Index(texture)] : 0;
}

void InteriorManager::Awake() {
    Instance = this;
}

void InteriorManager::Start() {
    // A game that starts afresh has its settings cleared just after this: its walls are the
    // store's own whatever an abandoned save had chosen.
    PutOnWalls(platform::Prefs::Current().HasKey("StartGame") ? InUse() : WallTexturesEnum::Texture1);
}

void InteriorManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void InteriorManager::OnTabShown() {
    for (auto& entry : allinteriors)
        if (entry) entry->Refresh();
}

void InteriorManager::PutOnWalls(WallTexturesEnum texture) {
    // A texture without a material leaves the walls as they are.
    if (Index(texture) >= materials.size() || !materials[Index(texture)]) return;
    const platform::Material& look = *materials[Index(texture)];
    for (auto& wall : meshRenderers) {
        platform::MeshRenderer* renderer = wall.Get();
        if (!renderer) continue;
        // Each wall has its own copy, so the pattern keeps its size on a long wall and a short one.
        platform::Material& surface = renderer->UniqueMaterial();
        surface.texture = look.texture;
        surface.color = look.color;
        // Repeats are the face's size times the repeats per metre: a face 6 by 3 at 0.5 gets 3 by
        // 1.5.
        const platform::Vector2 extent =
            shopfloor::StoreBuilder::FaceExtent(renderer->gameObject().localScale);
        surface.textureScale = {extent.x * look.textureScale.x, extent.y * look.textureScale.y};
    }
}

// The panel's visibility is the only record of a preview; there is no separate flag to keep in
// step.
bool InteriorManager::Previewing() const {
    return interorCanvas && interorCanvas->ActiveSelf();
}

void InteriorManager::Preview(WallTexturesEnum texture) {
    // Key and Stored index the key array without a check of their own, so a value past its end is
    // turned away here.
    if (Index(texture) >= core::kWallTextureKeys.size()) return;
    Show(player, false);
    if (interiorCamera) interiorCamera->SetEnabled(true);
    if (PlayerCamera) PlayerCamera->SetEnabled(false);
    selectWallTextures = texture;
    if (image && Index(texture) < AllImages.size()) image->sprite = AllImages[Index(texture)];
    Show(interorCanvas, true);
    Show(purchasingCanvas, false);
    Show(controls, false);
    const int state = Stored(texture);
    // The texture on the walls offers neither: it is neither bought nor chosen again.
    Show(applybtn, state == kOwned);
    Show(buyBtn, state == kNotOwned);
    Show(priceTextObj, state == kNotOwned);
    if (priceText) priceText->text = "$" + std::to_string(Price(texture));
    PutOnWalls(texture);
}

void InteriorManager::ClosePreview() {
    Show(notEnoughtCash, false);
    Show(interorCanvas, false);
    Show(purchasingCanvas, true);
    if (PlayerCamera) PlayerCamera->SetEnabled(true);
    if (interiorCamera) interiorCamera->SetEnabled(false);
    Show(controls, true);
    Show(player, true);
    // InUse is read afresh: after Back it gives the old texture, after Choose the new one.
    PutOnWalls(InUse());
    OnTabShown();
}

// With stored values 2, 0, 1, choosing the third gives 1, 0, 2. If no key holds 2, InUse falls
// back to the first texture, and the loop records that one as owned.
void InteriorManager::Choose(WallTexturesEnum texture) {
    platform::Prefs& prefs = platform::Prefs::Current();
    const WallTexturesEnum before = InUse();
    for (int i = 0; i < core::kWallTextureCount; ++i)
        if (TextureAt(i) == before || Stored(TextureAt(i)) == kOnTheWalls)
            prefs.SetInt(core::kWallTextureKeys[i], kOwned);
    // Written after the loop, because the loop turns each 2 it finds back to 1 and would undo this
    // one too.
    prefs.SetInt(Key(texture), kOnTheWalls);
    prefs.Flush();
}

void InteriorManager::Back() {
    ClosePreview();
}

void InteriorManager::Apply() {
    // Only an owned texture is chosen here; one not owned is bought first.
    if (Stored(selectWallTextures) == kOwned) Choose(selectWallTextures);
    ClosePreview();
}

void InteriorManager::PurchaseIt() {
    rewards::AdsManager::LogEventIfRunning("Interior_Buy_Btn_Clk");
    const WallTexturesEnum texture = selectWallTextures;
    core::CurrencyManager* currency = currencyManager.Get();
    if (Stored(texture) != kNotOwned) {
        // A texture already owned is never charged again.
        Log::Warning("The wall texture {} is owned already; nothing is bought", Key(texture));
    } else if (currency && currency->CanAfford(static_cast<float>(Price(texture)))) {
        rewards::AdsManager::LogEventIfRunning("Interior_Buy_wall_" + std::to_string(Index(texture)));
        currency->MinusCash(static_cast<float>(Price(texture)));
        Choose(texture);
        Log::Info("The walls are done in {} for ${}", Key(texture), Price(texture));
    } else if (auto* shop = core::Reach(supply::PurchasingShop::Instance, "laptop shop")) {
        // Too little cash and a missing currency manager both end here, with nothing charged and
        // no key changed.
        shop->OpenCashPanel();
    }
    // Runs on every path, so a refused purchase also puts the saved texture back on the walls.
    ClosePreview();
}

}  // namespace day
