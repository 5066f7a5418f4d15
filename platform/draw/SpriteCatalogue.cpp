/*
 * Turns a JSON catalogue into named sprites, putting off the costly work until a sprite is first
 * asked for. Loading records entries in collections: an entry holds its description itself, as
 * unparsed text, or as a pointer into a parsed document shared with other entries. LoadFile tries
 * the skimming reader first and falls back to a full parse, and both routes use AddDescribed for
 * "like" and "{C}" entries. SpriteCollection::GetSprite later resolves whichever form the entry
 * has, fills in colours, builds the sprite and caches it in the entry.
 */
#include "platform/draw/SpriteCatalogue.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/draw/SpriteArt.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/json/JsonSkim.h"
#include "platform/resources/ResourceStore.h"

namespace Platform {

// Holds one of three description forms, tested by GetSprite in this order: text, then shared, then
// the entry's own description. The mutable members let the const GetSprite parse and cache in
// place.
struct SpriteCollection::Entry {
    std::string name;
    mutable Json description;
    // Or the description still as text, parsed into `description` on first use.
    mutable std::shared_ptr<const std::string> text;
    // A view into *text, so it is valid only while text is held; GetSprite clears the two
    // together.
    mutable std::string_view textSpan;
    // Or the description read in place from a catalogue document, with the colour it is for ("": none).
    std::shared_ptr<const Json> document;
    // Points into *document, or at its root for a merged "like" entry. Null means the entry's own
    // description is used.
    const Json* shared = nullptr;
    std::string color;
    const Json* colorVars = nullptr;
    mutable std::shared_ptr<SpriteImage> sprite;
};

namespace {

// A four-number array is read as left, bottom, right, top, so [1,2,3,4] gives bottom 2 and top 4.
// A single number sets the four sides alike, and other forms leave the SliceBorder defaults.
SliceBorder ReadBorder(const Json& j) {
    SliceBorder b;
    if (j.is_array() && j.size() == 4) {
        b.left = j[0].get<float>();
        b.bottom = j[1].get<float>();
        b.right = j[2].get<float>();
        b.top = j[3].get<float>();
    } else if (j.is_number()) {
        b.left = b.bottom = b.right = b.top = j.get<float>();
    }
    return b;
}

// A string "file" loads a picture under the resource root; without one the description itself is
// painted.
std::shared_ptr<SpriteImage> MakeSprite(const std::string& name, const Json& d) {
    const float ppu = d.value("pixelsPerUnit", 1.0f);
    Vec2 pivot{0.5f, 0.5f};
    if (auto it = d.find("pivot"); it != d.end() && it->is_array() && it->size() == 2)
        pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    std::shared_ptr<TextureImage> texture;
    if (auto it = d.find("file"); it != d.end() && it->is_string()) {
        texture = TextureImage::LoadFile(FileSystem::Combine(ResourceStore::Root(), it->get<std::string>()));
        // The placeholder texture is shared, so this returns before SetName below could rename it
        // for everyone who draws it. Comparing pointers is enough to recognise it.
        if (texture == TextureImage::Placeholder()) {
            auto s = SpriteCatalogue::Placeholder();
            return s;
        }
    } else {
        texture = PaintArt(ParseArtDescription(d));
    }
    texture->SetName(name);
    auto sprite = SpriteImage::Create(texture, pivot, ppu, ReadBorder(d.value("border", Json())));
    sprite->SetName(name);
    return sprite;
}

// What Substitute would report for `j`, in its order, without changing anything: a catalogue names its problems
// when it loads, though colours are filled in only when a sprite is first used.
void ReportMissingVariables(const Json& j, const std::string& color, const Json& vars) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // The size test leaves a lone "$" as ordinary text; Substitute applies the same test, so
        // the two agree on what counts as a variable.
        if (s.size() > 1 && s[0] == '$') {
            const auto key = s.substr(1);
            if (vars.is_object() && vars.contains(key)) return;
            Log::WarningOnce("Sprite catalogue: colour " + color + " has no variable '" + key + "'");
        }
    } else if (j.is_array() || j.is_object()) {
        for (const auto& v : j) ReportMissingVariables(v, color, vars);
    }
}

// The variables of one colour, read in place (an empty table when the colour has none).
const Json* VariablesOf(const Json& vars, const std::string& color) {
    // Static because entries keep the returned pointer long after the load has ended.
    static const Json none = Json::object();
    // find() on a value that is not an object just returns end(), which would pass a malformed
    // table off as an empty one; value() throws instead.
    if (!vars.is_object()) static_cast<void>(vars.value(color, Json::object()));  // fails as reading it would
    const auto it = vars.find(color);
    return it != vars.end() ? &*it : &none;
}

// "$var" strings become the colour's variable; "{C}" in strings becomes the colour name.
void Substitute(Json& j, const std::string& color, const Json& vars) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        if (s.size() > 1 && s[0] == '$') {
            const auto key = s.substr(1);
            if (vars.is_object() && vars.contains(key)) {
                // The variable may hold a value of another JSON type, not just a string, and it is
                // taken as it stands: the return means "$" or "{C}" inside it is not expanded.
                j = vars[key];
                return;
            }
            Log::WarningOnce("Sprite catalogue: colour " + color + " has no variable '" + key + "'");
            return;
        }
        // Replaces the three characters of "{C}" wherever they occur: with colour red,
        // "gem_{C}.png" becomes "gem_red.png".
        for (auto pos = s.find("{C}"); pos != std::string::npos; pos = s.find("{C}")) s.replace(pos, 3, color);
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) Substitute(v, color, vars);
    }
}

}  // namespace

SpriteCollection::SpriteCollection(std::string name) : _name(std::move(name)) {}
// Defined here, where Entry is complete, because destroying the vector of unique_ptr<Entry> needs
// the full type.
SpriteCollection::~SpriteCollection() = default;

int SpriteCollection::GetSpriteIdByName(std::string_view name) const {
    // NameHash and equal_to<> are transparent, so the view is looked up without building a
    // std::string.
    auto it = _ids.find(name);
    return it == _ids.end() ? -1 : it->second;
}

const std::string& SpriteCollection::SpriteName(int id) const {
    // Static so that the reference returned for an unknown id stays valid.
    static const std::string empty;
    return id >= 0 && id < Count() ? _entries[id]->name : empty;
}

std::shared_ptr<SpriteImage> SpriteCollection::GetSprite(int id) const {
    if (id < 0 || id >= Count()) return nullptr;
    const Entry& e = *_entries[id];
    // Later calls end here, so repeated requests share one sprite until the entry is replaced.
    if (e.sprite) return e.sprite;
    if (e.text) {
        // Checked when the file was read, so this reads it as the whole file's parse would have.
        auto parsed = ParseJson(e.textSpan, "the sprite catalogue entry " + e.name);
        // A failed parse becomes an empty object, so MakeSprite still gets an object to read. The
        // parse has to come before the text is released, since textSpan points into it.
        e.description = parsed ? std::move(*parsed) : Json::object();
        e.text.reset();
        e.textSpan = {};
    }
    if (!e.shared) {
        e.sprite = MakeSprite(e.name, e.description);
    } else if (e.color.empty()) {
        e.sprite = MakeSprite(e.name, *e.shared);
    } else {
        // Works on a copy because the document is const and the other colours of the same "{C}"
        // entry read the same description.
        Json expanded = *e.shared;
        Substitute(expanded, e.color, *e.colorVars);
        e.sprite = MakeSprite(e.name, expanded);
    }
    return e.sprite;
}

std::shared_ptr<SpriteImage> SpriteCollection::GetSprite(std::string_view name) const {
    // An absent name gives id -1, which the overload above turns into nullptr.
    return GetSprite(GetSpriteIdByName(name));
}

void SpriteCollection::Add(const std::string& name, const Json& description) {
    // The explicit copy is an rvalue, which selects the moving overload rather than calling this
    // one again.
    Add(name, Json(description));
}

void SpriteCollection::Add(const std::string& name, Json&& description) {
    Entry& e = EntryFor(name);
    // Clears the cached sprite and whatever form the entry had before, so a replaced name is built
    // afresh. Its id stays the same.
    e = Entry{};
    e.name = name;
    e.description = std::move(description);
}

void SpriteCollection::AddFromDocument(const std::string& name, std::shared_ptr<const Json> document,
                                       const Json* description, std::string color, const Json* colorVars) {
    Entry& e = EntryFor(name);
    e = Entry{};
    e.name = name;
    e.document = std::move(document);
    // The description must lie inside the document passed with it, since that pointer is what
    // keeps it alive.
    e.shared = description;
    e.color = std::move(color);
    e.colorVars = colorVars;
}

void SpriteCollection::AddFromText(const std::string& name, std::shared_ptr<const std::string> text,
                                   std::string_view description) {
    Entry& e = EntryFor(name);
    e = Entry{};
    e.name = name;
    e.text = std::move(text);
    // The span must view into *text; it is not copied.
    e.textSpan = description;
}

// Finds the entry or appends a blank one. Entries are not removed singly, so an id remains a valid
// index, and unique_ptr keeps the returned reference good when the vector grows.
SpriteCollection::Entry& SpriteCollection::EntryFor(const std::string& name) {
    int id = GetSpriteIdByName(name);
    if (id < 0) {
        // Taken before push_back, so it equals the new entry's index: with 3 entries present the
        // new id is 3.
        id = Count();
        _entries.push_back(std::make_unique<Entry>());
        _ids.emplace(name, id);
    }
    return *_entries[id];
}

void SpriteCollection::Add(const std::string& name, std::shared_ptr<SpriteImage> sprite) {
    Add(name, Json::object());
    // With the sprite already cached, GetSprite returns it without touching the empty description.
    // A null sprite would instead be built from that description on first use.
    _entries[GetSpriteIdByName(name)]->sprite = std::move(sprite);
}

namespace {
// Never destroyed at exit: taking the whole catalogue document apart was a fiftieth of a headless level, and
// nothing is left to draw then. Reset() still frees it.
std::unique_ptr<SpriteCatalogue>& Holder() {
    static auto* instance = new std::unique_ptr<SpriteCatalogue>();
    return *instance;
}
}  // namespace

SpriteCatalogue& SpriteCatalogue::Instance() {
    auto& h = Holder();
    if (!h) {
        // Set before loading, so a failed load leaves an empty catalogue in place and later calls
        // do not try the file again. Plain new is needed because the constructor is private.
        h.reset(new SpriteCatalogue());
        const std::string path = FileSystem::Combine(ResourceStore::Root(), "sprites/catalogue.json");
        if (!h->LoadFile(path))
            Log::Error("Sprite catalogue missing or unreadable: " + path + " (every sprite is a placeholder)");
    }
    return *h;
}

void SpriteCatalogue::Reset() {
    // References to the catalogue and its collections dangle after this; sprites held by
    // shared_ptr live on.
    Holder().reset();
}

bool SpriteCatalogue::LoadFile(const std::string& path) {
    if (!FileSystem::Exists(path)) return false;
    auto text = FileSystem::ReadAllText(path);
    if (!text) return false;
    // Shared because entries added by LoadSkimmed keep views into this text.
    auto kept = std::make_shared<const std::string>(std::move(*text));
    // A false result leaves the collections untouched, so the full parse below starts from the
    // same state.
    if (LoadSkimmed(kept)) return true;
    auto json = ParseJson(*kept, path);
    return json && LoadDocument(std::make_shared<const Json>(std::move(*json)));
}

bool SpriteCatalogue::Load(const Json& doc) {
    // Copies the document, so the entries do not depend on the caller's object.
    return LoadDocument(std::make_shared<const Json>(doc));
}

// The entries keep the document and read their descriptions from it; only "like" entries get their own, merged
// copy.
bool SpriteCatalogue::LoadDocument(const std::shared_ptr<const Json>& document) {
    const Json& doc = *document;
    if (!doc.is_object() || !doc.contains("collections") || !doc["collections"].is_object()) {
        Log::Error("Sprite catalogue: no \"collections\" object");
        return false;
    }
    // Read in place: the tables are not copied.
    const Json noTable = Json::object();
    // The local noTable may die with this call: VariablesOf finds no colour in it and returns its
    // own static table, so no entry points here.
    const Json& vars = doc.contains("colors") ? doc["colors"] : noTable;
    const Json& families = doc.contains("families") ? doc["families"] : noTable;
    for (const auto& [collectionName, sprites] : doc["collections"].items()) {
        // Created before the type check, so a collection whose value is not an object still
        // exists, empty.
        SpriteCollection& collection = GetOrAddCollection(collectionName);
        if (!sprites.is_object()) continue;
        for (const auto& [name, rawDescription] : sprites.items())
            AddDescribed(collection, name, sprites, rawDescription, document, vars, families);
    }
    return true;
}

void SpriteCatalogue::AddDescribed(SpriteCollection& collection, const std::string& name, const Json& sprites,
                                   const Json& rawDescription, const std::shared_ptr<const Json>& document,
                                   const Json& vars, const Json& families) {
    // "like": start from another entry of the same collection and override its fields.
    std::shared_ptr<const Json> owner = document;
    const Json* description = &rawDescription;
    // A "like" that names no entry in this collection is ignored, and the entry stands on its own
    // fields.
    if (rawDescription.contains("like") && sprites.contains(rawDescription["like"].get<std::string>())) {
        // Copies the other entry as written, so "like" is not followed further: if a is like b and
        // b is like c, a gets b's own fields but none from c.
        Json merged = sprites[rawDescription["like"].get<std::string>()];
        // Merge patch rules apply: nested objects merge, arrays are replaced whole and null
        // removes a field. {"corner":0.2,"width":8} patched with {"like":"a","width":4} keeps
        // corner 0.2 and takes width 4. The patch brings "like" along, hence the erase after it.
        merged.merge_patch(rawDescription);
        merged.erase("like");
        owner = std::make_shared<const Json>(std::move(merged));
        description = owner.get();
    }
    if (name.find("{C}") == std::string::npos) {
        // The empty colour tells GetSprite to use the description as it is, without substituting
        // "$" or "{C}".
        collection.AddFromDocument(name, owner, description, {}, nullptr);
        return;
    }
    const std::string family = description->value("family", std::string("token"));
    // Skips this entry alone; the rest of the catalogue still loads.
    if (!families.contains(family)) {
        Log::Error("Sprite catalogue: unknown colour family '" + family + "' for " + name);
        return;
    }
    for (const auto& color : families[family]) {
        // A member is a colour name, or {"name", "colors"}: a name painted with another colour's palette.
        const std::string c = color.is_object() ? color.value("name", std::string()) : color.get<std::string>();
        // {"name":"gold","colors":"yellow"} makes sprites named with gold from yellow's variables,
        // and "{C}" inside the description also becomes gold. Without "colors" the name serves as
        // both.
        const std::string palette = color.is_object() ? color.value("colors", c) : c;
        const Json* colorVars = VariablesOf(vars, palette);
        ReportMissingVariables(*description, c, *colorVars);
        std::string expandedName = name;
        for (auto pos = expandedName.find("{C}"); pos != std::string::npos; pos = expandedName.find("{C}"))
            expandedName.replace(pos, 3, c);
        // The colours of one family share a single description; the expanded copy is made in
        // GetSprite.
        collection.AddFromDocument(expandedName, owner, description, c, colorVars);
    }
}

bool SpriteCatalogue::LoadSkimmed(const std::shared_ptr<const std::string>& text) {
    // Levels: the top object's members, the collections, their entries, the entries' own fields.
    const auto skim = SkimObjects(*text, 4);
    if (!skim) return false;
    const std::vector<SkimMember>& m = *skim;
    std::vector<int> top;
    // Turns parent links into child lists, indexed by member number. Members 0 "collections" (no
    // parent), 1 "ui" (parent 0) and 2 "ok" (parent 1) give top {0}, children[0] {1} and
    // children[1] {2}.
    std::vector<std::vector<int>> children(m.size());
    for (std::size_t i = 0; i < m.size(); ++i)
        (m[i].parent < 0 ? top : children[static_cast<std::size_t>(m[i].parent)]).push_back(static_cast<int>(i));
    const auto at = [&m](int i) -> const SkimMember& { return m[static_cast<std::size_t>(i)]; };
    // A repeated name keeps its first place and takes its last value in a parsed document: left to the full reader.
    std::vector<std::string_view> keys;
    const auto unique = [&](const std::vector<int>& list) {
        keys.clear();
        for (int i : list) keys.push_back(at(i).key);
        // Sorting brings equal keys together, so comparing neighbours finds a repeat.
        std::sort(keys.begin(), keys.end());
        return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
    };
    const auto childOf = [&](const std::vector<int>& list, std::string_view key) {
        for (int i : list)
            if (at(i).key == key) return i;
        return -1;
    };
    if (!unique(top)) return false;
    const int collections = childOf(top, "collections");
    // A value is still raw text here, and its first character tells an object from other kinds.
    if (collections < 0 || at(collections).value.front() != '{' || !unique(children[collections])) return false;

    // The entries read now: "{C}" names (their problems are named at load), "like" entries and what they copy.
    std::vector<bool> readNow(m.size(), false);
    for (int c : children[collections]) {
        const std::vector<int>& entries = children[static_cast<std::size_t>(c)];
        // LoadDocument accepts a collection that is not an object, but this reader hands such a
        // file over to it.
        if (at(c).value.front() != '{' || !unique(entries)) return false;
        for (int e : entries) {
            const std::vector<int>& fields = children[static_cast<std::size_t>(e)];
            if (at(e).value.front() != '{' || !unique(fields)) return false;
            if (at(e).key.find("{C}") != std::string_view::npos) readNow[static_cast<std::size_t>(e)] = true;
            const int like = childOf(fields, "like");
            if (like < 0) continue;
            const std::string_view quoted = at(like).value;
            // Keys are compared as raw text, and an escaped name could be spelled differently from
            // the key it means, so escapes go to the full reader.
            if (quoted.front() != '"' || quoted.find('\\') != std::string_view::npos) return false;
            readNow[static_cast<std::size_t>(e)] = true;
            // substr drops the two quotes: the 5 characters of "gem" with its quotes become the 3
            // of the name. The copied entry must be parsed too, because AddDescribed merges from
            // the document.
            if (const int copied = childOf(entries, quoted.substr(1, quoted.size() - 2)); copied >= 0)
                readNow[static_cast<std::size_t>(copied)] = true;
        }
    }

    // One document of what is read now, built whole before anything points into it. Each object gets its room
    // first: a growing object copies its members (their keys are constant).
    auto document = std::make_shared<Json>(Json::object());
    auto& tables = document->get_ref<Json::object_t&>();
    tables.reserve(3);
    std::string error;
    for (const char* table : {"colors", "families"}) {
        const int i = childOf(top, table);
        if (i < 0) continue;
        auto parsed = TryParseJson(at(i).value, error);
        // The error text goes unused: returning false sends LoadFile to the full parse.
        if (!parsed) return false;
        // Appends to the underlying vector directly, skipping the map's own search for an existing
        // key; the keys are known to be distinct.
        tables.Container::emplace_back(table, std::move(*parsed));
    }
    Json readCollections(Json::value_t::object);
    auto& collectionList = readCollections.get_ref<Json::object_t&>();
    collectionList.reserve(children[collections].size());
    for (int c : children[collections]) {
        Json sprites(Json::value_t::object);
        auto& spriteList = sprites.get_ref<Json::object_t&>();
        const std::vector<int>& entries = children[static_cast<std::size_t>(c)];
        spriteList.reserve(static_cast<std::size_t>(std::count_if(
            entries.begin(), entries.end(), [&](int e) { return readNow[static_cast<std::size_t>(e)]; })));
        for (int e : entries) {
            if (!readNow[static_cast<std::size_t>(e)]) continue;
            auto parsed = TryParseJson(at(e).value, error);
            if (!parsed) return false;
            spriteList.Container::emplace_back(std::string(at(e).key), std::move(*parsed));
        }
        // Added even when none of its entries were parsed, because the const lookup by collection
        // name below requires the key to exist.
        collectionList.Container::emplace_back(std::string(at(c).key), std::move(sprites));
    }
    tables.Container::emplace_back("collections", std::move(readCollections));

    const std::shared_ptr<const Json> doc = document;
    const Json noTable = Json::object();
    const Json& vars = doc->contains("colors") ? (*doc)["colors"] : noTable;
    const Json& families = doc->contains("families") ? (*doc)["families"] : noTable;
    // The collections change from here on, so every return of false has to stay above this loop.
    // Parsed and unparsed entries are added together in file order, which gives new names ids in
    // that order.
    for (int c : children[collections]) {
        const std::string collectionName(at(c).key);
        SpriteCollection& collection = GetOrAddCollection(collectionName);
        const Json& sprites = (*doc)["collections"][collectionName];
        for (int e : children[static_cast<std::size_t>(c)]) {
            const std::string name(at(e).key);
            if (readNow[static_cast<std::size_t>(e)])
                AddDescribed(collection, name, sprites, sprites[name], doc, vars, families);
            else
                collection.AddFromText(name, text, at(e).value);
        }
    }
    return true;
}

SpriteCollection* SpriteCatalogue::FindCollection(std::string_view name) {
    for (auto& c : _collections)
        if (c->Name() == name) return c.get();
    return nullptr;
}

SpriteCollection& SpriteCatalogue::GetOrAddCollection(std::string_view name) {
    if (auto* c = FindCollection(name)) return *c;
    // Held by unique_ptr, so references handed out earlier survive the vector's growth.
    _collections.push_back(std::make_unique<SpriteCollection>(std::string(name)));
    return *_collections.back();
}

SpriteCollection* SpriteCatalogue::CollectionOf(std::string_view name) {
    // When several collections have the name, the one added first wins.
    for (auto& c : _collections)
        if (c->GetSpriteIdByName(name) >= 0) return c.get();
    return nullptr;
}

std::shared_ptr<SpriteImage> SpriteCatalogue::Find(std::string_view name) {
    auto* c = CollectionOf(name);
    return c ? c->GetSprite(name) : nullptr;
}

std::shared_ptr<SpriteImage> SpriteCatalogue::FindOrPlaceholder(std::string_view name) {
    if (auto s = Find(name)) return s;
    WarnMissing(name, "the sprite catalogue");
    return Placeholder();
}

std::shared_ptr<SpriteImage> SpriteCatalogue::Placeholder() {
    // Built once and shared by its users; Reset() does not drop it.
    static const std::shared_ptr<SpriteImage> sprite = [] {
        auto s = SpriteImage::Create(TextureImage::Placeholder(), {0.5f, 0.5f}, 0.32f);
        s->SetName("Placeholder");
        s->MarkPlaceholder();
        return s;
    }();
    return sprite;
}

void SpriteCatalogue::WarnMissing(std::string_view spriteName, std::string_view where) {
    // The second argument completes the sentence, as in "Sprite 'gem' is not in the sprite
    // catalogue (drawn as a placeholder)".
    Log::WarningOnce("Sprite '" + std::string(spriteName) + "' is not in " + std::string(where) +
                     " (drawn as a placeholder)");
}

}  // namespace Platform
