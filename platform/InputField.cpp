/*
 * Holds the text of an entry field and guards the ways of changing it. Type edits a working copy,
 * then Set passes it through Filter, stores it, refreshes the labels and tells onValueChanged.
 * Filter alone applies the content type and the limit. EndEdit reports the stored text through
 * onEndEdit.
 */
#include "platform/InputField.h"

#include "platform/GameObject.h"

namespace platform {

namespace {

// Length in bytes of the UTF-8 sequence starting with this byte (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    // The result is at least 1, so loops that step by it always move on: 0xC3 gives 2, 0xE2 gives
    // 3, a lone continuation byte such as 0xA9 gives 1.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

size_t CountCharacters(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Keeps existing as given, counts it towards the limit and appends what candidate may add. For
// DecimalNumber, "1.2.3" onto nothing gives "1.23", because the second point is dropped.
std::string InputField::Filter(std::string_view candidate, std::string_view existing) const {
    std::string out(existing);
    size_t count = CountCharacters(out);
    for (size_t i = 0; i < candidate.size();) {
        // Clamped so that a sequence cut short at the end of candidate does not carry i past it.
        const size_t len =
            std::min(SequenceLength(static_cast<unsigned char>(candidate[i])), candidate.size() - i);
        std::string_view ch = candidate.substr(i, len);
        i += len;
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        const char c = ch[0];
        bool ok = true;
        if (len == 1 && static_cast<unsigned char>(c) < 0x20) ok = false;
        switch (contentType) {
            case ContentType::Standard:
                break;
            case ContentType::IntegerNumber:
                ok = ok && len == 1 && (IsDigit(c) || (c == '-' && out.empty()));
                break;
            case ContentType::DecimalNumber:
                ok = ok && len == 1 &&
                     (IsDigit(c) || (c == '-' && out.empty()) ||
                      (c == '.' && out.find('.') == std::string::npos));
                break;
            case ContentType::Alphanumeric:
                ok = ok && len == 1 && (IsDigit(c) || IsLetter(c));
                break;
        }
        if (!ok) continue;
        out.append(ch);
        ++count;
    }
    return out;
}

void InputField::Set(std::string_view text, bool notify) {
    std::string filtered = Filter(text, {});
    if (filtered == text_) return;
    text_ = std::move(filtered);
    UpdateDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Type(std::string_view typed) {
    if (!IsInteractable()) return;
    std::string next = text_;
    for (size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == '\b') {
            if (!next.empty()) {
                // Step back over continuation bytes (10xxxxxx) to the lead byte, so a multi-byte
                // character goes as a whole.
                size_t start = next.size() - 1;
                while (start > 0 && (static_cast<unsigned char>(next[start]) & 0xC0) == 0x80) --start;
                next.erase(start);
            }
        } else if (c == '\n' || c == '\r') {
            // Set comes first so that onEndEdit carries the finished text; whatever follows Enter
            // in typed is dropped.
            Set(next, true);
            EndEdit();
            return;
        } else {
            size_t j = i;
            while (j < typed.size() && typed[j] != '\b' && typed[j] != '\n' && typed[j] != '\r') ++j;
            next = Filter(typed.substr(i, j - i), next);
            // The loop's ++i then lands on the control character at j, or on the end.
            i = j - 1;
        }
    }
    // One Set for the whole batch: typing "ab\b" into an empty field announces "a" once.
    Set(next, true);
}

void InputField::Backspace() {
    Type("\b");
}

bool InputField::Focus() {
    if (!IsInteractable()) return false;
    focused_ = true;
    return true;
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the call, so a handler that calls EndEdit again gets no second announcement.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Text* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace platform
