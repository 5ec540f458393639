/*
 * Turns the text of the store layout into a checked StoreLayout, or into one error message. Parse
 * drives the work: it tells the shared reader which entry is being read, then hands that entry to
 * a helper that fills one struct and returns false once it has told the reader what is wrong.
 * SetEntry therefore has to come before the reads it describes, and the first failure ends the
 * whole parse. Checks within one entry sit in the helpers, while checks across entries (names,
 * counts, ids, keys) need the sets and maps that Parse keeps over its loops. The small queries on
 * a finished layout rely on what those checks have established.
 */
#include "startup/StoreLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "core/DataFileReader.h"
#include "core/LevelData.h"

namespace startup {

namespace {

using core::DataFileReader;
using Json = DataFileReader::Json;
using platform::Color;
using platform::Vector3;

// One row serves three uses: ReadBlock turns text into a kind, StoreBlockKindText turns a kind
// back into text, and Parse walks the rows to count the unique kinds.
struct KindName {
    StoreBlockKind kind;
    const char* text;
    bool unique;  // the game needs exactly one
};

// A new StoreBlockKind needs a row here: without one ReadBlock refuses its text and
// StoreBlockKindText answers with an empty string.
constexpr KindName kBlockKinds[] = {
    {StoreBlockKind::Floor, "floor", true},    {StoreBlockKind::Wall, "wall", false},
    {StoreBlockKind::Street, "street", false}, {StoreBlockKind::Entrance, "entrance", false},
    {StoreBlockKind::Decor, "decor", false},   {StoreBlockKind::Counter, "counter", true},
    {StoreBlockKind::Laptop, "laptop", true},  {StoreBlockKind::Board, "board", true},
    {StoreBlockKind::Trash, "trash", true},    {StoreBlockKind::Delivery, "delivery", true},
};

// The cast cuts off the fraction so that a limit of 100 reads "100" in a message and not
// "100.000000". It suits whole limits only, since 0.5 would come out as "0".
std::string Metres(float value) {
    return std::to_string(static_cast<int>(value));
}

// Three numbers, each within limit of zero. Read as doubles first: a number beyond a float's
// range must be refused, not converted.
bool ReadVector(DataFileReader& reader, const Json& entry, const char* field, Vector3& out, float limit,
                bool required = true) {
    if (!entry.is_object()) return reader.Fail("the entry must be a JSON object");
    auto it = entry.find(field);
    // An absent optional field counts as success and leaves out untouched, so the value the caller
    // put there beforehand is its default.
    if (it == entry.end())
        return required ? reader.Fail(std::string("the field '") + field + "' is missing") : true;
    // The length is settled here because the loop below indexes exactly three elements.
    if (!it->is_array() || it->size() != 3 ||
        !std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); }))
        return reader.Fail(std::string("'") + field + "' must be a list of three numbers");
    // The numbers are gathered aside first, so out changes only when the three of them have
    // passed.
    float values[3];
    for (size_t i = 0; i < 3; ++i) {
        const double v = (*it)[i].get<double>();
        if (!std::isfinite(v)) return reader.Fail(std::string("'") + field + "' must hold finite numbers");
        // The limit itself is allowed: with a limit of 100, both 100 and -100 pass and 100.5 is
        // refused.
        if (std::fabs(v) > limit)
            return reader.Fail(std::string("'") + field + "' must lie between -" + Metres(limit) + " and " +
                               Metres(limit));
        values[i] = static_cast<float>(v);
    }
    out = {values[0], values[1], values[2]};
    return true;
}

// Turned any way, a box of this size stays within half its diagonal of its centre.
bool WithinReach(DataFileReader& reader, Vector3 centre, Vector3 size) {
    // Half the diagonal covers every turn, so the yaw need not be known here. A box of 6 by 8 by
    // 24 has a diagonal of 26 and a reach of 13: its centre may lie at 87 on an axis, as 87 + 13
    // is 100, but not at 88.
    const float reach = size.Magnitude() / 2;
    for (float c : {centre.x, centre.y, centre.z})
        if (std::fabs(c) + reach > StoreLayout::kReach)
            return reader.Fail("it reaches beyond " + Metres(StoreLayout::kReach) +
                               " m from the store's origin");
    return true;
}

bool ReadYaw(DataFileReader& reader, const Json& entry, float& out) {
    if (!reader.Float(entry, "yaw", out, false)) return false;
    // A full turn either way is accepted, both ends included; the angle is kept as written and not
    // brought into a smaller range.
    if (std::fabs(out) > StoreLayout::kMaxAngle) return reader.Fail("'yaw' must lie between -360 and 360");
    return true;
}

// The present colour is the default: its red, green and blue go in as the starting value and come
// back unchanged when the field is absent. Alpha is set to 1 in either case, so transparency has
// to be applied after this call.
bool ReadColor(DataFileReader& reader, const Json& entry, const char* field, Color& out) {
    Vector3 rgb{out.r, out.g, out.b};
    // The limit of 1 still lets through values down to -1, so the check below is what turns away a
    // negative such as -0.5.
    if (!ReadVector(reader, entry, field, rgb, 1, false)) return false;
    if (rgb.x < 0 || rgb.x > 1 || rgb.y < 0 || rgb.y > 1 || rgb.z < 0 || rgb.z > 1)
        return reader.Fail(std::string("'") + field + "' values must lie between 0 and 1");
    out = {rgb.x, rgb.y, rgb.z, 1};
    return true;
}

// Twice kReach is the full width of the allowed area, from -100 to 100. For blocks WithinReach
// then narrows this further, because it also counts the position and the diagonal.
bool ReadPositiveSize(DataFileReader& reader, const Json& entry, Vector3& out) {
    if (!ReadVector(reader, entry, "size", out, 2 * StoreLayout::kReach)) return false;
    if (!(out.x > 0) || !(out.y > 0) || !(out.z > 0))
        return reader.Fail("'size' must be above 0 in every direction");
    return true;
}

// Names are what the scene's objects are called and found by: two entries with one name would
// make one of them unreachable.
bool ClaimName(DataFileReader& reader, std::map<std::string, std::string>& names, const std::string& name,
               const std::string& entry) {
    if (name.empty()) return reader.Fail("'name' must not be empty");
    // The map remembers which entry took each name. When the name is taken, emplace keeps the old
    // record and returns an iterator to it, so the message can point at the first user, for
    // example blocks[3] (Desk).
    auto [it, added] = names.emplace(name, entry);
    if (!added) return reader.Fail("the name '" + name + "' is already used by " + it->second);
    return true;
}

// Builds the label used in messages: list "blocks", index 3 and name "Desk" give "blocks[3]
// (Desk)", and an empty name gives just "blocks[3]". The index counts from 0.
std::string EntryName(const char* list, size_t index, const std::string& name) {
    return std::string(list) + "[" + std::to_string(index) + "]" + (name.empty() ? "" : " (" + name + ")");
}

// Peeks at the name before the entry has been checked, because the label must be set before the
// checks can report anything. A missing or non-text name is no error here; it gives an empty
// string and the real read deals with it.
std::string NameOf(const Json& entry) {
    if (entry.is_object())
        if (auto it = entry.find("name"); it != entry.end() && it->is_string()) return it->get<std::string>();
    return {};
}

// How a block looks beyond its colour: see-through, tiled, or lettered.
bool ReadLooks(DataFileReader& reader, const Json& entry, StoreBlock& block) {
    // StoreBlock has no opacity of its own: the number is held here until it has been checked,
    // then ends up as the alpha of the block's colour.
    float opacity = 1;
    if (!reader.Float(entry, "opacity", opacity, false) ||
        !reader.Float(entry, "tiles", block.tileSize, false) ||
        !ReadColor(reader, entry, "grout", block.grout) ||
        !reader.String(entry, "label", block.label, false) ||
        !reader.Float(entry, "labelHeight", block.labelHeight, false) ||
        !reader.Bool(entry, "interior", block.interior, false))
        return false;
    // Relies on ReadBlock having set the kind before calling this.
    if (block.interior && block.kind != StoreBlockKind::Wall)
        return reader.Fail("only a wall takes the interior's wall texture");
    // Written as a negated comparison so that a value that is not a number fails too. 0.05 itself
    // is refused, 1 is accepted.
    if (!(opacity > 0.05f) || opacity > 1)
        return reader.Fail("'opacity' must lie above 0.05 and not above 1");
    // 0 stands for a plain surface and skips the range; another value must lie from 0.05 to 5,
    // both ends included.
    if (block.tileSize != 0 && !(block.tileSize >= 0.05f && block.tileSize <= 5))
        return reader.Fail("'tiles' must be a tile size from 0.05 to 5 metres");
    if (block.label.size() > 40) return reader.Fail("'label' must be at most 40 characters");
    if (!(block.labelHeight >= 0.05f && block.labelHeight <= 2))
        return reader.Fail("'labelHeight' must lie from 0.05 to 2 metres");
    // Has to follow the reading of the block's colour, which sets alpha to 1 and would wipe out
    // the opacity.
    block.color.a = opacity;
    return true;
}

// Which expansion step builds the block and which opens it. Only the building grows: the
// counter, laptop, board, trash can and delivery table stand in every store.
bool ReadExpansion(DataFileReader& reader, const Json& entry, StoreBlock& block) {
    if (!reader.Int(entry, "expansion", block.expansionStep, false) ||
        !reader.Int(entry, "openedBy", block.openedBy, false))
        return false;
    const std::string steps = std::to_string(core::kExpansionSteps);
    // 0 passes here and below because it means that no step applies.
    if (block.expansionStep < 0 || block.expansionStep > core::kExpansionSteps)
        return reader.Fail("'expansion' must be a step from 1 to " + steps);
    if (block.openedBy < 0 || block.openedBy > core::kExpansionSteps)
        return reader.Fail("'openedBy' must be a step from 1 to " + steps);
    // StandsAt wants at least expansionStep steps and fewer than openedBy. With 2 and 4 the block
    // stands at 2 and 3 steps bought; with 3 and 3 there would be no number of steps at which it
    // stands.
    if (block.openedBy != 0 && block.openedBy <= block.expansionStep)
        return reader.Fail("'openedBy' must be a later step than 'expansion'");
    const bool building = block.kind == StoreBlockKind::Floor || block.kind == StoreBlockKind::Wall ||
                          block.kind == StoreBlockKind::Decor;
    if ((block.expansionStep != 0 || block.openedBy != 0) && !building)
        return reader.Fail("only floors, walls and decor belong to an expansion step");
    // Floors are only added as steps are bought, so the area from FloorAt can grow with the steps
    // but not shrink.
    if (block.kind == StoreBlockKind::Floor && block.openedBy != 0)
        return reader.Fail("a floor is never opened");
    return true;
}

// The order of the reads matters: the kind comes first because the later rules on looks, camera
// view and expansion depend on it, and the colour comes before ReadLooks, which writes the opacity
// into it.
bool ReadBlock(DataFileReader& reader, const Json& entry, StoreBlock& block) {
    std::string kind;
    // A new block field needs its name in this list as well as a read further down.
    if (!reader.OnlyFields(entry, {"name", "kind", "position", "size", "yaw", "color", "viewPosition",
                                   "viewEuler", "opacity", "tiles", "grout", "label", "labelHeight", "expansion",
                                   "openedBy", "interior"}) ||
        !reader.String(entry, "name", block.name) || !reader.String(entry, "kind", kind))
        return false;
    auto found = std::find_if(std::begin(kBlockKinds), std::end(kBlockKinds),
                              [&](const KindName& k) { return kind == k.text; });
    if (found == std::end(kBlockKinds)) return reader.Fail("unknown block kind '" + kind + "'");
    block.kind = found->kind;
    if (!ReadVector(reader, entry, "position", block.position, StoreLayout::kReach) ||
        !ReadPositiveSize(reader, entry, block.size) || !ReadYaw(reader, entry, block.yaw) ||
        !ReadColor(reader, entry, "color", block.color))
        return false;
    if (!WithinReach(reader, block.position, block.size) || !ReadLooks(reader, entry, block)) return false;
    const bool counter = block.kind == StoreBlockKind::Counter;
    // The camera view is tied to the counter both ways: another kind may not carry either field,
    // and the counter must carry both, since ReadVector treats a field as required unless told
    // otherwise.
    if (!counter && (entry.contains("viewPosition") || entry.contains("viewEuler")))
        return reader.Fail("only the counter has a camera view");
    if (counter && (!ReadVector(reader, entry, "viewPosition", block.viewPosition, StoreLayout::kReach) ||
                    !ReadVector(reader, entry, "viewEuler", block.viewEuler, StoreLayout::kMaxAngle)))
        return false;
    return ReadExpansion(reader, entry, block);
}

// Fills one fixture and checks what can be judged from that entry alone. Whether its rackUniqueId
// and starting rack clash with other fixtures is left to Parse, which sees the whole list.
bool ReadFixture(DataFileReader& reader, const Json& entry, StoreFixture& fixture) {
    std::string kind;
    if (!reader.OnlyFields(entry, {"name", "kind", "rackUniqueId", "position", "yaw", "width", "depth",
                                   "height", "rowHeights", "color", "startingRack"}) ||
        !reader.String(entry, "name", fixture.name) || !reader.String(entry, "kind", kind))
        return false;
    auto type = core::ItemRacktypeFromText(kind);
    if (!type) return reader.Fail("unknown fixture kind '" + kind + "'");
    // The cart has its own section, cottonCandyCart, which Parse reads separately.
    if (*type == core::ItemRacktype::Cart) return reader.Fail("the cotton candy cart is not a store fixture");
    fixture.kind = *type;
    if (!reader.Int(entry, "rackUniqueId", fixture.rackUniqueId) ||
        !ReadVector(reader, entry, "position", fixture.position, StoreLayout::kReach) ||
        !ReadYaw(reader, entry, fixture.yaw) || !reader.Float(entry, "width", fixture.width) ||
        !reader.Float(entry, "depth", fixture.depth) || !reader.Float(entry, "height", fixture.height) ||
        !ReadColor(reader, entry, "color", fixture.color) ||
        !reader.String(entry, "startingRack", fixture.startingRack, false))
        return false;
    if (fixture.rackUniqueId < 1) return reader.Fail("'rackUniqueId' must be 1 or more");
    // These lower bounds are exclusive, and the negated form also refuses a value that is not a
    // number, which the upper bounds below would let pass.
    if (!(fixture.width > 0.3f) || !(fixture.depth > 0.2f) || !(fixture.height > 0.3f))
        return reader.Fail("'width', 'depth' and 'height' are too small for a fixture");
    if (fixture.width > StoreLayout::kMaxFixtureSize || fixture.depth > StoreLayout::kMaxFixtureSize ||
        fixture.height > StoreLayout::kMaxFixtureSize)
        return reader.Fail("'width', 'depth' and 'height' must be at most " +
                           Metres(StoreLayout::kMaxFixtureSize) + " m for a fixture");
    // The order follows the axes: width along x, height along y, depth along z.
    if (!WithinReach(reader, fixture.position, {fixture.width, fixture.height, fixture.depth})) return false;
    // Empty is the normal case of a fixture that is not one of the starting racks. Parse counts by
    // these two words, so a further word here needs a matching entry in its loop.
    if (!fixture.startingRack.empty() && fixture.startingRack != "wooden" && fixture.startingRack != "metal")
        return reader.Fail("'startingRack' must be \"wooden\" or \"metal\"");
    auto rows = entry.find("rowHeights");
    if (rows == entry.end() || !rows->is_array())
        return reader.Fail("'rowHeights' must be a list of numbers");
    if (rows->empty() || rows->size() > 4) return reader.Fail("a fixture carries 1 to 4 shelf rows");
    // Starting at -1 lets the first row lie on the floor: 0 is above -1 + 0.15. After that each
    // row is compared with the one before it, so 0, 0.5, 0.7 passes, while 0, 0.5, 0.6 fails
    // because 0.6 is not above 0.65.
    float below = -1;
    for (const Json& row : *rows) {
        if (!row.is_number()) return reader.Fail("'rowHeights' must be a list of numbers");
        const double h = row.get<double>();
        // The floor is allowed and the top is not: in a fixture 2 high, a row may lie at 0 or 1.9
        // but not at 2.
        if (!std::isfinite(h) || h < 0 || h >= fixture.height)
            return reader.Fail("a row height must lie inside the fixture");
        if (h <= below + 0.15f) return reader.Fail("rows must rise by more than 0.15, lowest first");
        // Rows are appended, so the fixture must come in with an empty list; Parse hands over a
        // fresh one for each entry.
        fixture.rowHeights.push_back(static_cast<float>(h));
        below = static_cast<float>(h);
    }
    return true;
}

bool ReadBox(DataFileReader& reader, const Json& entry, StoreBox& box,
             const std::vector<core::ItemData>* products) {
    std::string product;
    if (!reader.OnlyFields(entry, {"name", "product", "units", "position", "yaw", "removalKey"}) ||
        !reader.String(entry, "name", box.name) || !reader.String(entry, "product", product) ||
        !reader.Int(entry, "units", box.units) ||
        !ReadVector(reader, entry, "position", box.position, StoreLayout::kReach) ||
        !ReadYaw(reader, entry, box.yaw) || !reader.String(entry, "removalKey", box.removalKey))
        return false;
    auto name = core::ItemsNameFromText(product);
    if (!name) return reader.Fail("unknown product '" + product + "'");
    box.product = *name;
    if (box.removalKey.empty()) return reader.Fail("'removalKey' must not be empty");
    if (box.units < 1) return reader.Fail("'units' must be 1 or more");
    // Without a catalogue the product's name and a count of at least 1 are still checked, but not
    // whether it comes in boxes or how many a box holds.
    if (products) {
        // The product's enum value is its index in the catalogue, so the catalogue must be in the
        // order of the enum. The bounds check keeps a shorter catalogue from being read past its
        // end.
        const auto index = static_cast<size_t>(box.product);
        if (index >= products->size()) return reader.Fail("the catalogue has no " + product);
        const core::ItemData& item = (*products)[index];
        if (item.iscartItem) return reader.Fail(product + " is made at the cotton candy station, not boxed");
        // A full box is allowed: with a maximum of 12, 12 units pass and 13 are refused.
        if (box.units > item.maxItemsinBox)
            return reader.Fail("a box of " + product + " holds at most " +
                               std::to_string(item.maxItemsinBox) + " units");
    }
    return true;
}

// Appends the positions of one list to out and then checks that there are enough. After a failure
// out may hold the points read so far, which does no harm because Parse then drops the whole
// layout.
bool ReadPoints(DataFileReader& reader, const Json& entry, const char* field, std::vector<Vector3>& out,
                size_t atLeast) {
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_array())
        return reader.Fail(std::string("'") + field + "' must be a list of positions");
    for (const Json& point : *it) {
        // ReadVector looks its numbers up by field name, but a point in a list has no name.
        // Wrapping it in a small object under the list's name lets the same checks run and makes
        // their messages name the list.
        Json wrapped = Json::object();
        wrapped[field] = point;
        Vector3 v;
        if (!ReadVector(reader, wrapped, field, v, StoreLayout::kReach)) return false;
        out.push_back(v);
    }
    if (out.size() < atLeast)
        return reader.Fail(std::string("'") + field + "' needs at least " + std::to_string(atLeast) +
                           (atLeast == 1 ? " position" : " positions"));
    return true;
}

// Tags are compared letter by letter, capitals included: "stealing" is known and "Stealing" is
// not. The message in ReadTrigger repeats this list by hand and has to be kept in step.
constexpr const char* kTriggerTags[] = {"ItemCheck", "stealing", "Exit", "CottonCandy"};

bool ReadTrigger(DataFileReader& reader, const Json& entry, StoreTrigger& trigger) {
    if (!reader.OnlyFields(entry, {"tag", "position", "size"}) || !reader.String(entry, "tag", trigger.tag) ||
        !ReadVector(reader, entry, "position", trigger.position, StoreLayout::kReach) || !ReadPositiveSize(reader, entry, trigger.size))
        return false;
    if (std::none_of(std::begin(kTriggerTags), std::end(kTriggerTags),
                     [&](const char* t) { return trigger.tag == t; }))
        return reader.Fail("unknown trigger tag '" + trigger.tag + "' (ItemCheck, stealing, Exit or CottonCandy)");
    return true;
}

bool ReadCustomers(DataFileReader& reader, const Json& document, StoreCustomers& out) {
    reader.SetEntry("customers");
    auto section = document.find("customers");
    if (section == document.end()) return reader.Fail("the customers' places are missing");
    const Json& c = *section;
    if (!reader.OnlyFields(c, {"streetSpawns", "streetPatrols", "tutorialSpawn", "checkout", "counterYaw",
                               "triggers", "counterItemSlots", "bagPlaces"}))
        return false;
    // One row per list of positions: its field, where it goes and the fewest entries it may have.
    // The first row spells out the tuple type and the others take it over. The checkout needs
    // kMinQueuePlaces + 1, which is 5: the counter position and four places behind it.
    for (auto [field, list, least] :
         {std::tuple{"streetSpawns", &out.streetSpawns, size_t{2}}, {"streetPatrols", &out.streetPatrols, size_t{2}},
          {"checkout", &out.checkout, StoreLayout::kMinQueuePlaces + 1},
          {"counterItemSlots", &out.counterItemSlots, size_t{1}}, {"bagPlaces", &out.bagPlaces, size_t{1}}}) {
        reader.SetEntry(std::string("customers.") + field);
        if (!ReadPoints(reader, c, field, *list, least)) return false;
    }
    // The loop above leaves the reader on its last list, so the entry is set again before the
    // pairs are checked.
    reader.SetEntry("customers.streetPatrols");
    // Spawns and patrol points belong together by index. Equal lengths must be certain before the
    // loop below uses one index for both.
    if (out.streetSpawns.size() != out.streetPatrols.size())
        return reader.Fail("every street spawn needs its patrol point: " + std::to_string(out.streetSpawns.size()) +
                           " spawns, " + std::to_string(out.streetPatrols.size()) + " patrol points");
    for (size_t i = 0; i < out.streetSpawns.size(); ++i) {
        const Vector3 d = out.streetPatrols[i] - out.streetSpawns[i];
        // Only the distance along the ground counts; a difference in height is ignored. A walk of
        // 3 along x and 4 along z measures exactly 5 and is refused, as it has to be longer than
        // kMinStreetWalk.
        if (std::sqrt(d.x * d.x + d.z * d.z) <= StoreLayout::kMinStreetWalk)
            return reader.Fail("patrol point " + std::to_string(i) + " lies within " +
                               std::to_string(static_cast<int>(StoreLayout::kMinStreetWalk)) +
                               " m of its spawn point");
    }
    reader.SetEntry("customers");
    if (!ReadVector(reader, c, "tutorialSpawn", out.tutorialSpawn, StoreLayout::kReach) ||
        !reader.Float(c, "counterYaw", out.counterYaw))
        return false;
    auto triggers = c.find("triggers");
    if (triggers == c.end() || !triggers->is_array()) return reader.Fail("'triggers' must be a list");
    std::map<std::string, int> tags;
    for (size_t i = 0; i < triggers->size(); ++i) {
        const Json& entry = (*triggers)[i];
        // The tag serves as the entry's label, as names do elsewhere, and is peeked at before
        // ReadTrigger checks it. A tag that is missing or not text leaves just the index in the
        // label.
        const std::string tag = entry.is_object() && entry.contains("tag") && entry["tag"].is_string()
                                    ? entry["tag"].get<std::string>()
                                    : std::string();
        reader.SetEntry(EntryName("customers.triggers", i, tag));
        StoreTrigger trigger;
        if (!ReadTrigger(reader, entry, trigger)) return false;
        ++tags[trigger.tag];
        out.triggers.push_back(std::move(trigger));
    }
    reader.SetEntry("customers.triggers");
    // Looking up a tag that did not occur adds it with a count of 0, so a missing entrance is
    // reported as 0. The entrance must be single, stealing and Exit may occur more than once, and
    // CottonCandy may also be left out.
    if (tags["ItemCheck"] != 1)
        return reader.Fail("the shop needs exactly one ItemCheck entrance, the layout has " +
                           std::to_string(tags["ItemCheck"]));
    for (const char* tag : {"stealing", "Exit"})
        if (tags[tag] == 0) return reader.Fail(std::string("the shop needs a '") + tag + "' volume");
    return true;
}

}  // namespace

// The text comes from the constant table, so the pointer stays good for the whole run and must not
// be freed.
const char* StoreBlockKindText(StoreBlockKind kind) {
    for (const KindName& k : kBlockKinds)
        if (k.kind == kind) return k.text;
    return "";
}

// The pointer leads into blocks and goes stale when that list changes or the layout is destroyed.
// In a layout from Parse it is not null for the kinds marked unique, since Parse demands exactly
// one of each at step 0; for the others, callers must expect null.
const StoreBlock* StoreLayout::FirstOf(StoreBlockKind kind) const {
    for (const StoreBlock& b : blocks)
        if (b.kind == kind && b.expansionStep == 0) return &b;
    return nullptr;
}

platform::Bounds StoreLayout::FloorAt(int steps) const {
    const StoreBlock* floor = FirstOf(StoreBlockKind::Floor);
    // Only a layout that did not come from Parse can lack its floor; it gets a default box.
    if (!floor) return {};
    platform::Bounds area(floor->position, floor->size);
    // Widens the box by each added floor bought so far. With a first floor from -5 to 5 along x
    // and a step 1 floor from 5 to 10, the result runs from -5 to 5 at 0 steps and from -5 to 10
    // at 1.
    for (const StoreBlock& b : blocks)
        if (b.kind == StoreBlockKind::Floor && b.expansionStep > 0 && b.StandsAt(steps))
            area.Encapsulate(platform::Bounds(b.position, b.size));
    return area;
}

// For Cart this is false in a layout from Parse, because ReadFixture refuses that kind; ask
// cottonCandyCart instead.
bool StoreLayout::HasFixtureOf(core::ItemRacktype kind) const {
    return std::any_of(fixtures.begin(), fixtures.end(),
                       [kind](const StoreFixture& f) { return f.kind == kind; });
}

std::optional<StoreLayout> StoreLayout::Load(const std::filesystem::path& file,
                                             const std::vector<core::ItemData>* products,
                                             std::string* error) {
    // ReadFile gets the caller's error directly, as there is no reader yet to hold a message.
    auto text = DataFileReader::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), products, error);
}

// Builds the layout in a local variable and hands it out only when each section has passed, so a
// caller gets a complete layout or none. On failure the reader's message goes to error, which may
// be null.
std::optional<StoreLayout> StoreLayout::Parse(const std::string& text, const std::string& source,
                                              const std::vector<core::ItemData>* products,
                                              std::string* error) {
    DataFileReader reader(source);
    Json document;
    const Json *blocks = nullptr, *fixtures = nullptr, *boxes = nullptr;
    // Takes the message from the reader at the moment of the call, so reader.Fail must have run
    // before it.
    auto fail = [&]() -> std::optional<StoreLayout> {
        if (error) *error = reader.Error();
        return std::nullopt;
    };
    // The chain stops at the first failure, so the text is parsed before its fields are looked up.
    // "notes" is accepted but not read anywhere here, which leaves room for remarks in the data.
    if (!reader.ParseText(text, document) ||
        !reader.OnlyFields(document, {"notes", "player", "blocks", "fixtures", "boxes", "customers", "cottonCandyCart",
                                      "deliveryWay", "giftBox"}) ||
        !reader.Array(document, "blocks", blocks) || !reader.Array(document, "fixtures", fixtures) ||
        !reader.Array(document, "boxes", boxes))
        return fail();

    StoreLayout layout;
    reader.SetEntry("player");
    auto player = document.find("player");
    if (player == document.end()) {
        reader.Fail("the player's start is missing");
        return fail();
    }
    if (!reader.OnlyFields(*player, {"position", "yaw"}) ||
        !ReadVector(reader, *player, "position", layout.playerStart, StoreLayout::kReach) ||
        !ReadYaw(reader, *player, layout.playerYaw))
        return fail();

    // One map serves blocks, fixtures and boxes, so a box cannot take the name of a wall either.
    std::map<std::string, std::string> names;
    std::map<StoreBlockKind, int> kinds;
    for (size_t i = 0; i < blocks->size(); ++i) {
        const Json& entry = (*blocks)[i];
        const std::string entryName = EntryName("blocks", i, NameOf(entry));
        reader.SetEntry(entryName);
        StoreBlock block;
        if (!ReadBlock(reader, entry, block) || !ClaimName(reader, names, block.name, entryName))
            return fail();
        // An expansion's floor adds to the store's one floor.
        if (block.expansionStep == 0) ++kinds[block.kind];
        // Moved only at the end, since the name and kind are still needed above.
        layout.blocks.push_back(std::move(block));
    }
    reader.SetEntry("blocks");
    // Runs after the loop because a missing kind shows only once the whole list is read. Looking
    // up a kind that did not occur gives 0, so a store without a counter fails just like one with
    // two.
    for (const KindName& k : kBlockKinds) {
        if (!k.unique || kinds[k.kind] == 1) continue;
        reader.Fail(std::string("the store needs exactly one ") + k.text + ", the layout has " +
                    std::to_string(kinds[k.kind]));
        return fail();
    }

    std::set<int> rackIds;
    std::map<std::string, int> starting;
    for (size_t i = 0; i < fixtures->size(); ++i) {
        const Json& entry = (*fixtures)[i];
        const std::string entryName = EntryName("fixtures", i, NameOf(entry));
        reader.SetEntry(entryName);
        StoreFixture fixture;
        if (!ReadFixture(reader, entry, fixture) || !ClaimName(reader, names, fixture.name, entryName))
            return fail();
        // The number is part of every row's identity and so of its saved goods.
        if (!rackIds.insert(fixture.rackUniqueId).second) {
            reader.Fail("the rackUniqueId " + std::to_string(fixture.rackUniqueId) + " is already used");
            return fail();
        }
        if (!fixture.startingRack.empty()) ++starting[fixture.startingRack];
        layout.fixtures.push_back(std::move(fixture));
    }
    reader.SetEntry("fixtures");
    // Both words are checked even if no fixture used them, so a layout without starting racks
    // fails on the wooden one with a count of 0.
    for (const char* rack : {"wooden", "metal"}) {
        if (starting[rack] == 1) continue;
        reader.Fail(std::string("the store starts with exactly one ") + rack + " rack, the layout has " +
                    std::to_string(starting[rack]));
        return fail();
    }

    std::set<std::string> keys;
    for (size_t i = 0; i < boxes->size(); ++i) {
        const Json& entry = (*boxes)[i];
        const std::string entryName = EntryName("boxes", i, NameOf(entry));
        reader.SetEntry(entryName);
        StoreBox box;
        if (!ReadBox(reader, entry, box, products) || !ClaimName(reader, names, box.name, entryName))
            return fail();
        // The key records that one particular box is used up, so two boxes must not share it.
        if (!keys.insert(box.removalKey).second) {
            reader.Fail("the removal key '" + box.removalKey + "' is already used");
            return fail();
        }
        layout.boxes.push_back(std::move(box));
    }
    if (!ReadCustomers(reader, document, layout.customers)) return fail();
    // The cart, delivery way and gift box are optional as whole sections: left out, the layout's
    // optional stays empty; present, the section has to be an object with its positions given.
    if (auto cart = document.find("cottonCandyCart"); cart != document.end()) {
        reader.SetEntry("cottonCandyCart");
        StoreCottonCandyCart read;
        if (!cart->is_object()) {
            reader.Fail("the cart must be an object");
            return fail();
        }
        if (!reader.OnlyFields(*cart, {"position", "yaw", "servingPoints"}) ||
            !ReadVector(reader, *cart, "position", read.position, StoreLayout::kReach) ||
            !ReadYaw(reader, *cart, read.yaw) || !reader.Int(*cart, "servingPoints", read.servingPoints))
            return fail();
        // Checked after the read, both ends included: 1 and 8 pass, 0 and 9 do not.
        if (read.servingPoints < 1 || read.servingPoints > StoreCottonCandyCart::kMostServingPoints) {
            reader.Fail("'servingPoints' must be 1 to " + std::to_string(StoreCottonCandyCart::kMostServingPoints));
            return fail();
        }
        layout.cottonCandyCart = read;
    }
    if (auto way = document.find("deliveryWay"); way != document.end()) {
        reader.SetEntry("deliveryWay");
        StoreDeliveryWay read;
        if (!way->is_object()) {
            reader.Fail("the delivery way must be an object");
            return fail();
        }
        if (!reader.OnlyFields(*way, {"entry", "exit"}) ||
            !ReadVector(reader, *way, "entry", read.entry, StoreLayout::kReach) ||
            !ReadVector(reader, *way, "exit", read.exit, StoreLayout::kReach))
            return fail();
        // Assigned only after both points have been read, so a delivery way that is present has
        // its entry and its exit.
        layout.deliveryWay = read;
    }
    if (auto gift = document.find("giftBox"); gift != document.end()) {
        reader.SetEntry("giftBox");
        StoreGiftBox read;
        if (!gift->is_object()) {
            reader.Fail("the gift box must be an object");
            return fail();
        }
        if (!reader.OnlyFields(*gift, {"position", "drop"}) ||
            !ReadVector(reader, *gift, "position", read.position, StoreLayout::kReach) ||
            !ReadVector(reader, *gift, "drop", read.drop, StoreLayout::kReach))
            return fail();
        layout.giftBox = read;
    }
    return layout;
}

}  // namespace startup
