/*
 * Holds the one set of links the running game shares and forwards analytics and sounds. The
 * forwarders look their manager up at each call and do nothing while there is none.
 */
#include "shopfloor/ShopfloorLinks.h"

#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"

namespace shopfloor {

ShopfloorLinks& ShopfloorLinks::Current() {
    static ShopfloorLinks links;
    return links;
}

void ShopfloorLinks::LogEvent(std::string_view name) {
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->LogEvent(name);
}

void ShopfloorLinks::PlayClick() {
    if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->uiClick);
}

void ShopfloorLinks::PlaySetPrice() {
    if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->setPrice);
}

}  // namespace shopfloor
