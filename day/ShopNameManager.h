#pragma once
// The store's name: typed in by the player on the naming panel, kept in the settings store
// ("ShopName"), and typed onto the sign outside one character at a time. A name is at most
// kMaxLength characters (code points, so an accent or an emoji is never cut in half) and
// carries no control characters; an empty one is the default name.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/InputField.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace day {

class ShopNameManager : public platform::Component {
public:
    static constexpr const char* kNameKey = "ShopName";
    static constexpr size_t kMaxLength = 24;

    platform::Ref<platform::InputField> shopNameInputField;   // on the naming panel
    platform::Ref<platform::InputField> shopNameInputField1;  // in the settings
    platform::Ref<platform::Text> shopNameText;  // the sign
    platform::Ref<platform::GameObject> ShopNamePanel;
    std::string defaultShopName = "New Year 2025 Sale";
    float typingSpeed = 0.05f;  // seconds per character
    std::string fullText, currentText;

    // The name as it may be kept: control characters and broken bytes dropped, cut to
    // kMaxLength characters.
    static std::string CleanName(std::string_view typed);

    // Stores the naming panel's (the settings') text, the default when empty, and shows it on
    // the sign and in both fields at once, stopping a typing still under way.
    void SaveShopName();
    void SaveShopName1();

    void Start() override;

private:
    void Save(const platform::Ref<platform::InputField>& field);
    void ShowInFields(const std::string& name);
    void ShowOnSign(const std::string& text);
    platform::Routine TypeOntoSign(std::string name);
    platform::RoutineHandle typing_;
};

}  // namespace day
