#pragma once
// The store's walls: six textures, the first owned from the start, the others bought once with
// cash and then switched freely. Choosing one shows it on the walls through a preview camera
// before it is bought or applied. Each texture's key holds 0 (not owned), 1 (owned) or 2 (owned
// and on the walls); a texture already owned is never paid for again.
#include <memory>
#include <string>
#include <vector>

#include "core/WallTextures.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace core {
class CurrencyManager;
}

namespace day {

class InteriorSelect;

class InteriorManager : public platform::Component {
public:
    static platform::Ref<InteriorManager> Instance;

    core::WallTexturesEnum selectWallTextures = core::WallTexturesEnum::Texture1;
    // One per texture, by its value: its surface, and in textureScale its repeats per metre.
    std::vector<std::shared_ptr<platform::Material>> materials;
    std::vector<platform::Ref<platform::MeshRenderer>> meshRenderers;  // the inside walls
    platform::Ref<platform::Camera> interiorCamera, PlayerCamera;
    std::vector<int> wallTexturePrices;
    platform::Ref<platform::GameObject> purchasingCanvas;
    platform::Ref<platform::GameObject> controls;  // the regular on-screen controls
    platform::Ref<platform::GameObject> interorCanvas;
    platform::Ref<platform::GameObject> applybtn, buyBtn;
    platform::Ref<platform::Text> priceText;
    platform::Ref<platform::GameObject> priceTextObj;
    std::vector<std::string> AllImages;
    platform::Ref<platform::Image> image;
    std::vector<platform::Ref<InteriorSelect>> allinteriors;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> notEnoughtCash;
    platform::Ref<core::CurrencyManager> currencyManager;

    // The texture's key, a value outside 0 to 2 repaired to the nearest.
    static int Stored(core::WallTexturesEnum texture);
    // The texture on the walls: the first whose key holds 2, the store's own when none does.
    static core::WallTexturesEnum InUse();
    static const char* Key(core::WallTexturesEnum texture) { return core::kWallTextureKeys[Index(texture)]; }
    static size_t Index(core::WallTexturesEnum texture) { return static_cast<size_t>(texture); }
    int Price(core::WallTexturesEnum texture) const;

    // An entry's preview: the walls show the texture through the preview camera, with apply for
    // an owned one, buy and its price for one not owned, neither for the one on the walls.
    void Preview(core::WallTexturesEnum texture);
    // The preview's controls; each closes the preview, and the walls show the texture in use.
    void PurchaseIt();
    void Apply();
    void Back();
    bool Previewing() const;

    // The interior tab comes into view: every entry shows its state.
    void OnTabShown();
    // Gives every inside wall the texture's surface, repeated at its size along each wall.
    void PutOnWalls(core::WallTexturesEnum texture);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ClosePreview();
    // The previewed texture goes on the walls for good; the one there before stays owned.
    void Choose(core::WallTexturesEnum texture);
};

}  // namespace day
