// Named sprites grouped in collections, read from data/sprites/catalogue.json. Pictures are painted from
// their descriptions on first use. Process-wide; a name without an entry draws the placeholder (logged once).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/json/JsonFwd.h"

namespace Platform {

class SpriteImage;

class SpriteCollection {
public:
    explicit SpriteCollection(std::string name);
    ~SpriteCollection();
    SpriteCollection(const SpriteCollection&) = delete;
    SpriteCollection& operator=(const SpriteCollection&) = delete;

    const std::string& Name() const { return _name; }
    int Count() const { return static_cast<int>(_entries.size()); }
    // Index of the name in this collection, -1 when absent.
    int GetSpriteIdByName(std::string_view name) const;
    const std::string& SpriteName(int id) const;
    // None for an id or name not in this collection.
    std::shared_ptr<SpriteImage> GetSprite(int id) const;
    std::shared_ptr<SpriteImage> GetSprite(std::string_view name) const;

    // A generated picture from its art description (painted on first use), or a ready sprite.
    // Adding an existing name replaces its picture.
    void Add(const std::string& name, const Json& description);
    void Add(const std::string& name, Json&& description);
    void Add(const std::string& name, std::shared_ptr<SpriteImage> sprite);

private:
    friend class SpriteCatalogue;
    struct Entry;
    // An entry read in place from a loaded catalogue document (which the entry keeps alive), expanded for
    // `color` when it has one, on first use.
    void AddFromDocument(const std::string& name, std::shared_ptr<const Json> document, const Json* description,
                         std::string color, const Json* colorVars);
    // An entry whose description is still text in a loaded catalogue file (which the entry keeps alive), read on
    // first use.
    void AddFromText(const std::string& name, std::shared_ptr<const std::string> text, std::string_view description);
    Entry& EntryFor(const std::string& name);

    std::string _name;
    std::vector<std::unique_ptr<Entry>> _entries;
    // Lookups only (every drawer resolves its sprite by name); order lives in _entries.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _ids;
};

class SpriteCatalogue {
public:
    // Loads the shipped catalogue (data root/sprites/catalogue.json) on first use.
    static SpriteCatalogue& Instance();
    // Drops everything; the next Instance() loads the shipped file again.
    static void Reset();

    // Reads a catalogue document; collections of the same name are merged. Malformed documents are logged.
    bool Load(const Json& document);
    bool LoadFile(const std::string& path);

    SpriteCollection* FindCollection(std::string_view name);
    SpriteCollection& GetOrAddCollection(std::string_view name);
    const std::vector<std::unique_ptr<SpriteCollection>>& Collections() const { return _collections; }
    // The collection holding `name` first (collection order), or none.
    SpriteCollection* CollectionOf(std::string_view name);
    // Across every collection; none when absent.
    std::shared_ptr<SpriteImage> Find(std::string_view name);
    // Find, or the placeholder with one logged warning per missing name.
    std::shared_ptr<SpriteImage> FindOrPlaceholder(std::string_view name);

    // Magenta checker, 100 x 100 units, marked as placeholder.
    static std::shared_ptr<SpriteImage> Placeholder();
    static void WarnMissing(std::string_view spriteName, std::string_view where);

private:
    SpriteCatalogue() = default;
    bool LoadDocument(const std::shared_ptr<const Json>& document);
    // The file read without building its whole document: only the colour tables and the entries the load itself
    // looks into ("{C}" names, "like" and what they copy) are parsed now, the others when first drawn. False, with
    // nothing changed, when the text needs the full reader (a fault it names, or a form the skim leaves to it).
    bool LoadSkimmed(const std::shared_ptr<const std::string>& text);
    // One entry of a collection, read in place from `document`: "like" merged, a "{C}" name made once per colour
    // of its family.
    void AddDescribed(SpriteCollection& collection, const std::string& name, const Json& sprites,
                      const Json& rawDescription, const std::shared_ptr<const Json>& document, const Json& vars,
                      const Json& families);
    std::vector<std::unique_ptr<SpriteCollection>> _collections;
};

}  // namespace Platform
