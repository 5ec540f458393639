#include "shopfloor/ItemDetail.h"

#include <algorithm>

#include "core/PublishedPart.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/RenderAssets.h"
#include "tutorial/TutorialProgress.h"

namespace shopfloor {

void ItemDetail::OnEnable() {
    // Outside the checkout tutorial a teddy on the counter is an ordinary good: its tutorial
    // highlight and pointing hand go.
    if (!isTedy || !isCheckOut) return;
    if (const auto* tutorial = tutorial::TutorialProgress::Find(); tutorial && tutorial->CheckoutRunning())
        return;
    if (highlightEffect) engine().Destroy(highlightEffect.Get());
    if (handAnim) engine().Destroy(handAnim.Get());
}

void ItemDetail::Start() {
    Invoke([this] { ApplyLook(); }, kLookDelay);
}

void ItemDetail::ApplyLook() {
    if (!ItemData) return;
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
    // The looks are registered by the content that names them; a scene without them keeps the
    // template's look.
    const auto* assets = engine().GetSystem<platform::RenderAssets>();
    if (!assets) {
        core::ReportMissingPart("mesh and material registry");
        return;
    }
    if (auto found = assets->FindMesh(meshName)) meshRenderer->SetMesh(found);
    if (!materialName.empty())
        if (auto found = assets->FindMaterial(materialName)) meshRenderer->material = found;
}

}  // namespace shopfloor
