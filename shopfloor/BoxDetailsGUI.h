#pragma once
// The panel that tells what the aimed box holds: the product's name, how many units, its icon
// and the fixture kind it goes on.
#include <string>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Text.h"
#include "shopfloor/ObjectCountinBox.h"

namespace shopfloor {

class BoxDetailsGUI : public platform::Component {
public:
    platform::Ref<ObjectCountinBox> obj;
    platform::Ref<platform::Text> nameT, ItemCount, displayText;
    platform::Ref<platform::Image> itemImage, rackImage;

    // The name a box's product goes by on the panel.
    static std::string ProductName(const core::ItemData& product);
    void Show(ObjectCountinBox& goods);
};

}  // namespace shopfloor
