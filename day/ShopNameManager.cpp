/*
 * Keeps the store's name in Prefs and shows it on the sign and in both entry fields. Text read
 * back or typed in passes CleanName, which walks the UTF-8 bytes with SequenceLength. Start fills
 * the fields, saves through the naming field and only then types the name onto the sign; a later
 * save stops that routine and shows the name whole.
 */
#include "day/ShopNameManager.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"

namespace day {

using namespace platform;

namespace {

// The byte length of the UTF-8 sequence starting at s[i], or 0 when it is not a whole, valid one.
size_t SequenceLength(std::string_view s, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) return 0;
    // Drops the length marker and keeps the lead's payload bits: for "é", bytes C3 A9, 0xC3 & 0x1F
    // is 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not characters.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

// Besides the ASCII controls this covers DEL, the range 0x80 to 0x9F and the Unicode line and
// paragraph separators.
bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

// The name's characters, each as its UTF-8 bytes.
std::vector<std::string> Characters(std::string_view name) {
    std::vector<std::string> out;
    for (size_t i = 0; i < name.size();) {
        char32_t code = 0;
        const size_t length = SequenceLength(name, i, code);
        if (length == 0) {
            ++i;
            continue;
        }
        out.emplace_back(name.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

std::string ShopNameManager::CleanName(std::string_view typed) {
    std::string clean;
    // Counts characters, not bytes; dropped ones do not use up the limit.
    size_t kept = 0;
    for (size_t i = 0; i < typed.size() && kept < kMaxLength;) {
        char32_t code = 0;
        const size_t length = SequenceLength(typed, i, code);
        if (length == 0) {
            ++i;
            continue;
        }
        if (!IsControl(code)) {
            clean.append(typed.substr(i, length));
            ++kept;
        }
        i += length;
    }
    return clean;
}

void ShopNameManager::Start() {
    Prefs& prefs = Prefs::Current();
    const std::string stored = CleanName(prefs.GetString(kNameKey));
    const std::string name = prefs.HasKey(kNameKey) && !stored.empty() ? stored : defaultShopName;
    // Asked before SaveShopName below, which writes the key and would make this test fail from
    // then on.
    if (!prefs.HasKey(kNameKey) && prefs.HasKey("gameStarted") && ShopNamePanel) ShopNamePanel->SetActive(true);
    // Has to come before the save: SaveShopName reads the name back from the naming field.
    ShowInFields(name);
    // A name is kept from the first start on.
    SaveShopName();
    // Started after the save, since Save stops typing_ and puts the whole name on the sign.
    typing_ = StartRoutine(TypeOntoSign(name));
}

void ShopNameManager::SaveShopName() {
    Save(shopNameInputField);
}

void ShopNameManager::SaveShopName1() {
    Save(shopNameInputField1);
}

void ShopNameManager::Save(const Ref<InputField>& field) {
    std::string name = CleanName(field ? field->GetText() : std::string());
    if (name.empty()) name = defaultShopName;
    Prefs::Current().SetString(kNameKey, name);
    // A routine left running would overwrite the sign with its partial text on a later frame.
    StopRoutine(typing_);
    fullText = currentText = name;
    ShowOnSign(name);
    ShowInFields(name);
    Log::Info("The store is named \"{}\"", name);
}

void ShopNameManager::ShowInFields(const std::string& name) {
    for (const Ref<InputField>* field : {&shopNameInputField, &shopNameInputField1})
        if (*field) (*field)->SetTextWithoutNotify(name);
}

void ShopNameManager::ShowOnSign(const std::string& text) {
    if (shopNameText) shopNameText->text = text;
}

// Takes the name by value, because the routine goes on after the caller's string is gone.
Routine ShopNameManager::TypeOntoSign(std::string name) {
    fullText = name;
    currentText.clear();
    ShowOnSign(currentText);
    // One character per typingSpeed of game time, however the frames fall.
    const std::vector<std::string> characters = Characters(name);
    double elapsed = 0;
    for (size_t shown = 0; shown < characters.size();) {
        co_await NextFrame();
        elapsed += Time::DeltaTime();
        // Worked out from the total time: at 0.05 s per character, 0.12 s makes 2 characters due.
        // The small addend keeps a value such as 2.99999 from being cut to 2. typingSpeed is the
        // divisor and must be above zero.
        const auto due = static_cast<size_t>(elapsed / typingSpeed + 1e-4);
        for (; shown < characters.size() && shown < due; ++shown) currentText += characters[shown];
        ShowOnSign(currentText);
    }
}

}  // namespace day
