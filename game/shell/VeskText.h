// Localised texts by table and key: the localiser's term is the table, "/" and the key, in the current language
// (fixed to "Russian" at start). Static lookups and a small tab bound to one table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Mirelock::App::Utils {

class VeskText {
public:
    static inline const std::string Windows = "Windows";
    /// None when the localiser has no such term (never the key itself). Texts come back as written.
    static std::optional<std::string> Get(std::string_view table, std::string_view key);
};

class VeskTextTab {
public:
    explicit VeskTextTab(std::string table) : _table(std::move(table)) {}
    static VeskTextTab Windows() { return VeskTextTab("Windows"); }
    static VeskTextTab Story() { return VeskTextTab("Story"); }
    static VeskTextTab Weapons() { return VeskTextTab("Weapons"); }
    static VeskTextTab Skills() { return VeskTextTab("Skills"); }

    const std::string& Table() const { return _table; }
    std::optional<std::string> Item(std::string_view key) const { return VeskText::Get(_table, key); }
    std::optional<std::string> operator[](std::string_view key) const { return Item(key); }

private:
    std::string _table;
};

}  // namespace Mirelock::App::Utils
