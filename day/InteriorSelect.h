#pragma once
// One wall texture's entry in the interior tab: its picture and caption, its price and buy
// control while it is not owned, the select control once owned, the selected mark while it is
// on the walls. Both controls open the preview of its texture.
#include "core/WallTextures.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace day {

class InteriorManager;

class InteriorSelect : public platform::Component {
public:
    platform::Ref<InteriorManager> interiorManager;
    core::WallTexturesEnum selectWallTextures = core::WallTexturesEnum::Texture1;
    platform::Ref<platform::GameObject> buyBtn, selectBtn, selectedBtn;
    platform::Ref<platform::Text> pricetext;
    platform::Ref<platform::Image> myImage;
    platform::Ref<platform::GameObject> unitPrice, owenText;

    void BuyBtn();
    void UpdateBtns();
    // The entry comes into view: the store's own texture is owned and on the walls until another
    // is chosen, and the controls and picture follow the stored state.
    void Refresh();
};

}  // namespace day
