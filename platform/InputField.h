#pragma once
// A single-line text entry. Typed text arrives while the field has focus (a tap on it gives it
// focus; a tap elsewhere, Enter, or EndEdit takes it away and announces onEndEdit). Text that
// does not fit the content type is dropped character by character, and the character limit
// counts characters, not bytes, so names with accents are never cut in half.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Text.h"
#include "platform/UiEvent.h"

namespace platform {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

class InputField : public Component {
public:
    bool interactable = true;
    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::Standard;
    // Optional labels kept in step: the text shown, and a placeholder shown while empty.
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // The text is filtered and cut to the limit; listeners hear only real changes.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    // Typing: appends characters; backspace ('\b') removes one, Enter ('\n' or '\r') ends the
    // edit, other control characters are dropped.
    void Type(std::string_view typed);
    void Backspace();

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool IsFocused() const { return focused_; }
    // Returns whether the field took focus (an interactable field does).
    bool Focus();
    // Drops focus and announces onEndEdit; nothing when not focused.
    void EndEdit();

    void Start() override { UpdateDisplay(); }
    void OnDisable() override { focused_ = false; }

private:
    void Set(std::string_view text, bool notify);
    std::string Filter(std::string_view candidate, std::string_view existing) const;
    void UpdateDisplay();
    std::string text_;
    bool focused_ = false;
};

}  // namespace platform
