#include "shopfloor/ItemDetail.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "shopfloor/ShopfloorLinks.h"

namespace shopfloor {

void ItemDetail::OnEnable() {
    // Outside the checkout tutorial a teddy on the counter is an ordinary good: its tutorial
    // highlight and pointing hand go.
    if (!isTedy || !isCheckOut || ShopfloorLinks::Current().CheckoutTutorialRunning()) return;
    if (highlightEffect) engine().Destroy(highlightEffect.Get());
    if (handAnim) engine().Destroy(handAnim.Get());
}

void ItemDetail::Start() {
    Invoke([this] { ApplyLook(); }, kLookDelay);
}

void ItemDetail::ApplyLook() {
    if (!ItemData) return;
    const auto& links = ShopfloorLinks::Current();
    std::string meshName, materialName;
    if (isBall && !isCheckOut) {
        const int looks = std::min(kBallLooks, static_cast<int>(ItemData->allBalls.size()));
        if (looks == 0) return;
        meshName = ItemData->allBalls[static_cast<size_t>(platform::Random::Range(0, looks))];
    } else if (!ItemData->myMesh.empty()) {
        meshName = ItemData->myMesh;
        materialName = ItemData->myMat;
    } else {
        return;
    }
    mesh = meshName;
    if (!meshRenderer) return;
    if (links.findMesh)
        if (auto found = links.findMesh(meshName)) meshRenderer->SetMesh(found);
    if (!materialName.empty() && links.findMaterial)
        if (auto found = links.findMaterial(materialName)) meshRenderer->material = found;
}

}  // namespace shopfloor
