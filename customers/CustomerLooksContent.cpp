/*
 * Turns the customers' looks data into checked content that the rest of the customers' code can
 * index without testing it again. Current finds the file and keeps the result per path, Load reads
 * the text, Parse runs the reader over it, and Read walks the document list by list. A
 * DataFileReader carries the state between these steps: the entry being read is set first, so that
 * a failure can name it, and the first failure stops the reading. Callers get either complete
 * content or none, and Current puts Plain in place of content that failed.
 */
#include "customers/CustomerLooksContent.h"

#include <map>

#include "core/DataFileReader.h"
#include "platform/ContentFolder.h"
#include "platform/Log.h"

namespace customers {

using core::DataFileReader;
using Json = DataFileReader::Json;
using platform::Color;

namespace {

// The spellings the data may use for a bubble's shape. A new shape needs a row here and its name
// in ReadBubble's message, which lists them by hand.
constexpr struct {
    const char* name;
    BubbleShape shape;
} kShapes[] = {{"dot", BubbleShape::Dot},     {"bar", BubbleShape::Bar},     {"ring", BubbleShape::Ring},
               {"cross", BubbleShape::Cross}, {"heart", BubbleShape::Heart}, {"note", BubbleShape::Note}};

// Counts from zero, as the lists are indexed in code: the second avatar is "avatars[1]".
std::string Entry(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Each entry of a list in turn, named in messages; false at the first that fails.
template <typename Read>
bool EachOf(DataFileReader& reader, const Json& parent, const char* list, size_t atLeast, Read read) {
    const Json* entries = nullptr;
    if (!reader.Array(parent, list, entries)) return false;
    if (entries->size() < atLeast) {
        reader.SetEntry(list);
        return reader.Fail("needs at least " + std::to_string(atLeast) + " entries");
    }
    for (size_t i = 0; i < entries->size(); ++i) {
        // Set before the callback runs, because the callback's own failures do not say which entry
        // they are about.
        reader.SetEntry(Entry(list, i));
        if (!read((*entries)[i])) return false;
    }
    return true;
}

// Shared by the shoes and the kids' shirts, whose entries hold a colour and nothing else. At least
// one is required, so a draw from the list has something to pick.
bool ReadColours(DataFileReader& reader, const Json& parent, const char* list, std::vector<Color>& out) {
    return EachOf(reader, parent, list, 1, [&](const Json& e) {
        Color c;
        if (!reader.OnlyFields(e, {"color"}) || !reader.Colour(e, "color", c)) return false;
        out.push_back(c);
        return true;
    });
}

// The shape is matched by exact text, so "heart" gives BubbleShape::Heart while "Heart" is
// refused. On failure the bubble may be half filled, and the caller must drop it.
bool ReadBubble(DataFileReader& reader, const Json& e, LookBubble& bubble) {
    std::string shape;
    if (!reader.OnlyFields(e, {"name", "color", "shape"}) || !reader.String(e, "name", bubble.name) ||
        !reader.Colour(e, "color", bubble.color) || !reader.String(e, "shape", shape))
        return false;
    for (const auto& s : kShapes)
        if (shape == s.name) {
            bubble.shape = s.shape;
            return true;
        }
    return reader.Fail("unknown shape '" + shape + "' (dot, bar, ring, cross, heart or note)");
}

// Fills the content in place, so after a false return it may hold some lists and lack others;
// Parse throws it away then. Unknown top-level fields are refused first, which catches a misspelt
// list name.
bool Read(DataFileReader& reader, const Json& doc, CustomerLooksContent& out) {
    if (!reader.OnlyFields(doc, {"notes", "avatars", "materials", "textures", "hairs", "shoes", "beard",
                                 "headphones", "sunglasses", "kids", "bubbles"}))
        return false;
    // The chain of && stops at the first list that fails, so later lists cannot replace its entry
    // or message. The avatars need kMaleAvatar + 1 = 2 entries, because index 1 is read directly
    // further down.
    const bool lists =
        EachOf(reader, doc, "avatars", CustomerLooksContent::kMaleAvatar + 1,
               [&](const Json& e) {
                   LookAvatar a;
                   if (!reader.OnlyFields(e, {"model", "newer", "height", "build"}) ||
                       !reader.String(e, "model", a.model) || !reader.Bool(e, "newer", a.newer, false) ||
                       !reader.Float(e, "height", a.height, false) ||
                       !reader.Float(e, "build", a.build, false))
                       return false;
                   // Both are factors around 1, the default in LookAvatar; 0.5 and 1.5 themselves
                   // are accepted, 1.6 is not.
                   if (a.height < 0.5f || a.height > 1.5f || a.build < 0.5f || a.build > 1.5f)
                       return reader.Fail("'height' and 'build' must lie between 0.5 and 1.5");
                   out.avatars.push_back(a);
                   return true;
               }) &&
        EachOf(reader, doc, "materials", 1,
               [&](const Json& e) {
                   LookClothes c;
                   if (!reader.OnlyFields(e, {"shirt", "trousers"}) || !reader.Colour(e, "shirt", c.shirt) ||
                       !reader.Colour(e, "trousers", c.trousers))
                       return false;
                   out.materials.push_back(c);
                   return true;
               }) &&
        EachOf(reader, doc, "textures", 1,
               [&](const Json& e) {
                   Color skin;
                   if (!reader.OnlyFields(e, {"skin"}) || !reader.Colour(e, "skin", skin)) return false;
                   out.textures.push_back(skin);
                   return true;
               }) &&
        EachOf(reader, doc, "hairs", 1,
               [&](const Json& e) {
                   LookHair h;
                   if (!reader.OnlyFields(e, {"color", "long"}) || !reader.Colour(e, "color", h.color) ||
                       !reader.Bool(e, "long", h.isLong, false))
                       return false;
                   out.hairs.push_back(h);
                   return true;
               }) &&
        ReadColours(reader, doc, "shoes", out.shoes) &&
        EachOf(reader, doc, "bubbles", std::size(CustomerLooksContent::kBubbleNames), [&](const Json& e) {
            LookBubble b;
            if (!ReadBubble(reader, e, b)) return false;
            out.bubbles.push_back(b);
            return true;
        });
    if (!lists) return false;
    // Index 1 is fixed as the men's model, so marking it newer would give men the behaviour meant
    // for the newer women's model.
    if (out.avatars[CustomerLooksContent::kMaleAvatar].newer) {
        reader.SetEntry("avatars[1]");
        return reader.Fail("the men's model is not a newer women's model");
    }
    // Bubbles are matched by position as well as by name, so swapping two entries fails. With
    // "Wait4" third in the list, the message names "bubbles[2]" and says it must be 'Wait3'.
    // Entries after the nine named ones are allowed.
    for (size_t i = 0; i < std::size(CustomerLooksContent::kBubbleNames); ++i)
        if (i >= out.bubbles.size() || out.bubbles[i].name != CustomerLooksContent::kBubbleNames[i]) {
            reader.SetEntry(Entry("bubbles", i));
            return reader.Fail(std::string("must be '") + CustomerLooksContent::kBubbleNames[i] + "'");
        }
    // The three extras are single colours on the document itself, not a list. Without a new entry
    // name here, their failures would be reported under the last bubble.
    reader.SetEntry("extras");
    if (!reader.Colour(doc, "beard", out.beard) || !reader.Colour(doc, "headphones", out.headphones) ||
        !reader.Colour(doc, "sunglasses", out.sunglasses))
        return false;
    reader.SetEntry("kids");
    auto kids = doc.find("kids");
    if (kids == doc.end()) return reader.Fail("the kids are missing");
    if (!reader.OnlyFields(*kids, {"builds", "textures"})) return false;
    if (!EachOf(reader, *kids, "builds", 2, [&](const Json& e) {
            KidBuild k;
            if (!reader.OnlyFields(e, {"model", "height"}) || !reader.String(e, "model", k.model) ||
                !reader.Float(e, "height", k.height))
                return false;
            if (k.height < 0.3f || k.height > 0.8f)
                return reader.Fail("'height' must lie between 0.3 and 0.8");
            out.kidBuilds.push_back(k);
            return true;
        }))
        return false;
    // EachOf only sets a lower limit, so a third build gets past it and is stopped here.
    if (out.kidBuilds.size() != 2) return reader.Fail("a customer brings one of exactly two kids");
    return ReadColours(reader, *kids, "textures", out.kidTextures);
}

}  // namespace

std::optional<CustomerLooksContent> CustomerLooksContent::Load(const std::filesystem::path& file,
                                                               std::string* error) {
    auto text = DataFileReader::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), error);
}

// The source only labels messages, so text that never came from a file can be parsed too. A null
// error is allowed, and the reason is then dropped.
std::optional<CustomerLooksContent> CustomerLooksContent::Parse(const std::string& text,
                                                                const std::string& source,
                                                                std::string* error) {
    DataFileReader reader(source);
    Json document;
    CustomerLooksContent content;
    if (reader.ParseText(text, document) && Read(reader, document, content)) return content;
    if (error) *error = reader.Error();
    return std::nullopt;
}

// Keeps the same rules Read enforces, since users of the content cannot tell the two apart: two
// avatars with the man at index 1, two kid builds, at least one entry in every other list, and the
// bubbles in kBubbleNames order.
CustomerLooksContent CustomerLooksContent::Plain() {
    CustomerLooksContent c;
    c.avatars = {{"Woman"}, {"Man"}};
    c.materials = {{{0.5f, 0.5f, 0.55f, 1}, {0.25f, 0.25f, 0.3f, 1}}};
    c.textures = {{0.9f, 0.75f, 0.62f, 1}};
    c.hairs = {{{0.2f, 0.15f, 0.1f, 1}, false}};
    c.shoes = {{0.1f, 0.1f, 0.1f, 1}};
    c.beard = c.headphones = c.sunglasses = {0.1f, 0.1f, 0.1f, 1};
    c.kidBuilds = {{"Boy", 0.5f}, {"Girl", 0.5f}};
    c.kidTextures = {{0.9f, 0.4f, 0.2f, 1}};
    for (const char* name : kBubbleNames)
        c.bubbles.push_back({name, {0.3f, 0.3f, 0.3f, 1}, BubbleShape::Dot});
    return c;
}

// The map is keyed by the full path, so switching to another content folder loads that folder's
// file while the earlier content stays. References handed out remain valid, because a std::map
// does not move its elements when it grows and nothing is erased here.
const CustomerLooksContent& CustomerLooksContent::Current() {
    static std::map<std::string, CustomerLooksContent> loaded;
    const std::filesystem::path file = platform::ContentFolder::File(kFile);
    auto found = loaded.find(file.string());
    if (found != loaded.end()) return found->second;
    std::string error;
    std::optional<CustomerLooksContent> content = Load(file, &error);
    if (!content) {
        platform::Log::Error("Customers' looks: {}; every customer is dressed plainly", error);
        content = Plain();
    }
    // The plain fallback is stored under the path as well, which is why the error is logged once.
    // A file corrected while the program runs is not read again.
    return loaded.emplace(file.string(), std::move(*content)).first->second;
}

}  // namespace customers
