/*
 * Drives one entry of the interior tab: its buttons open the manager's preview, and Refresh
 * redraws it from the texture's stored number, with the price and Buy, Select, or the selected
 * mark.
 */
#include "day/InteriorSelect.h"

#include <string>

#include "day/InteriorManager.h"
#include "platform/Prefs.h"
#include "platform/UiFactory.h"

namespace day {

using core::WallTexturesEnum;
using platform::UiFactory;

void InteriorSelect::BuyBtn() {
    if (InteriorManager* manager = interiorManager.Get()) manager->Preview(selectWallTextures);
}

void InteriorSelect::UpdateBtns() {
    const int state = InteriorManager::Stored(selectWallTextures);
    const bool owned = state != 0;
    UiFactory::Show(buyBtn, !owned);
    UiFactory::Show(unitPrice, !owned);
    UiFactory::Show(owenText, owned);
    UiFactory::Show(selectBtn, state == 1);
    UiFactory::Show(selectedBtn, state == 2);
    if (!owned && pricetext && interiorManager)
        pricetext->text = "$" + std::to_string(interiorManager->Price(selectWallTextures));
}

void InteriorSelect::Refresh() {
    platform::Prefs& prefs = platform::Prefs::Current();
    // With no key saved yet, the store's own first texture is recorded as on the walls before
    // UpdateBtns reads it; otherwise the entry would show a price and offer it for sale.
    if (selectWallTextures == WallTexturesEnum::Texture1 &&
        !prefs.HasKey(InteriorManager::Key(selectWallTextures)))
        prefs.SetInt(InteriorManager::Key(selectWallTextures), 2);
    UpdateBtns();
    const InteriorManager* manager = interiorManager.Get();
    if (manager && myImage && InteriorManager::Index(selectWallTextures) < manager->AllImages.size())
        myImage->sprite = manager->AllImages[InteriorManager::Index(selectWallTextures)];
}

}  // namespace day
