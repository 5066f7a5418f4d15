// The built-in text table of the board.
#include "engine/core/LocalizationProvider.h"

namespace Quorvane::Match3 {

// Fills the whole table with Russian texts at construction. Because strings is public, a holder
// can add or replace entries afterwards.
MockLocalizationProvider::MockLocalizationProvider() {
    strings["no_moves_reshuffle"] = "Нет хода.\nПеремешиваем!";
    strings["Learn/learn_guns"] = "Пушки стреляют, если сократить объекты рядом с ними";
    strings["Learn/learn_silver_tiles"] = "Светлые клетки содержат два золота";
    strings["Learn/learn_snow_1"] = "Чтобы убрать снег, сокращай объекты рядом с ним";
    strings["Learn/learn_snow_2"] = "Помоги чернушкам выбраться из снежного завала!";
    strings["Learn/learn_chains"] = "Сокращайте объекты, чтобы разрушить цепочки";
    strings["Learn/learn_match3_1"] = "Соедини три объекта одного цвета, чтобы сократить их";
    strings["Learn/learn_match3_2"] = "Продолжай сокращать, чтобы собрать все золото!";
    // The 4 here and the 7 in learn_huge_bomb_1 are plain text; nothing here ties them to the
    // match rules, so a rule change has to be repeated by hand.
    strings["Learn/learn_bombs_1"] = "Если соединить 4 и больше объектов, то появится взрывной бонус";
    strings["Learn/learn_bombs_2"] = "Бонус можно взорвать двойным касанием, либо столкнуть в сторону";
    strings["Learn/learn_crystal"] = "Радужный бонус позволяет убрать все объекты одного цвета";
    strings["Learn/learn_huge_bomb_1"] = "Если соединить 7 и больше объектов, то появится ядерный бонус!";
    // Refers back to learn_bombs_2, so the two texts have to change together.
    strings["Learn/learn_huge_bomb_2"] = "Как и другие, его можно взорвать двойным касанием, либо столкнуть в сторону";
    strings["Learn/learn_eggs_1"] = "Я отвлекся всего на минуту, но мои яица куда-то пропали...";
    strings["Learn/learn_eggs_2"] = "Эй, так вот же они! Помоги мне вернуть их!";
}

// The key must match in full: "learn_guns" without "Learn/" gives nullopt, not an empty text. The
// result is a copy, so it stays valid if the table changes.
std::optional<std::string> MockLocalizationProvider::Get(std::string_view key) const {
    auto it = strings.find(std::string(key));
    if (it == strings.end()) return std::nullopt;
    return it->second;
}

}  // namespace Quorvane::Match3
