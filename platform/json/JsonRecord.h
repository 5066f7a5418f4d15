// Typed JSON mapping: a record lists its fields once (static Fields) and then reads and writes itself;
// enums map by member name through an explicit table. Owned by the platform JSON module.
//
//   struct Foo { int a = 1; Color c; static void Fields(Platform::FieldTable<Foo>& t) {
//       t.Field("a", &Foo::a); t.Field("c", &Foo::c); t.Base<FooBase>(); } };
//   PLATFORM_ENUM_NAMES(Color, Red, Green)   // at namespace scope, next to the enum
//
// Writing: keys in table order (own fields, then the base's), absent pointers/optionals as null.
// Reading: keys present are set in text order, missing keys keep defaults, unknown keys are ignored,
// a collection present replaces the old one whole, a nested record starts from its own defaults.
// Type mismatches throw std::invalid_argument and enum names outside the table std::out_of_range,
// both naming the field. Only json_fwd is needed here; ToJson returning a Json lives in Json.h.
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/JsonFwd.h"
#include "platform/time/Clock.h"

namespace Platform {

// ---------------------------------------------------------------- enum names

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;  // must outlive the table (string literals)
};

template <typename E>
class EnumTable {
public:
    EnumTable(std::initializer_list<EnumEntry<E>> entries) : _entries(entries) {}
    // Names as one comma-separated list (a stringified macro argument), values in the same order.
    template <std::size_t N>
    EnumTable(std::string_view names, const std::array<E, N>& values) {
        std::size_t k = 0;
        while (k < N) {
            const auto comma = names.find(',');
            std::string_view part = names.substr(0, comma);
            while (!part.empty() && (part.front() == ' ' || part.front() == '\n' || part.front() == '\t'))
                part.remove_prefix(1);
            while (!part.empty() && (part.back() == ' ' || part.back() == '\n' || part.back() == '\t'))
                part.remove_suffix(1);
            _entries.push_back({values[k++], part});
            if (comma == std::string_view::npos) break;
            names.remove_prefix(comma + 1);
        }
    }

    std::optional<std::string_view> NameOf(E value) const {
        for (const auto& e : _entries)
            if (e.value == value) return e.name;
        return std::nullopt;
    }
    std::optional<E> ValueOf(std::string_view name) const {
        for (const auto& e : _entries)
            if (e.name == name) return e.value;
        return std::nullopt;
    }
    const std::vector<EnumEntry<E>>& Entries() const { return _entries; }

private:
    std::vector<EnumEntry<E>> _entries;
};

// Explicit specialization point: give it `static const EnumTable<E>& Table()`. The macros below are the
// usual way; they define a function found by argument-dependent lookup, so they work in any namespace.
template <typename E>
struct EnumNames {};

template <typename E>
concept NamedEnum = std::is_enum_v<E> &&(
    requires { EnumNames<E>::Table(); } ||
    requires(E e) {
        { PlatformEnumTable(e) } -> std::convertible_to<const EnumTable<E>&>;
    });

template <NamedEnum E>
const EnumTable<E>& EnumTableOf() {
    if constexpr (requires { EnumNames<E>::Table(); })
        return EnumNames<E>::Table();
    else
        return PlatformEnumTable(E{});
}

// Empty when the value has no name.
template <NamedEnum E>
std::string_view EnumName(E value) {
    return EnumTableOf<E>().NameOf(value).value_or(std::string_view{});
}

template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view name) {
    return EnumTableOf<E>().ValueOf(name);
}

// Throws std::out_of_range whose message starts with `argument`.
template <NamedEnum E>
E ParseEnum(std::string_view name, std::string_view argument) {
    if (auto v = EnumTableOf<E>().ValueOf(name)) return *v;
    throw std::out_of_range(std::string(argument) + ": unknown value \"" + std::string(name) + "\"");
}

// ---------------------------------------------------------------- low-level helpers (Json.cpp)

namespace JsonDetail {

using MemberVisitor = void (*)(void* context, std::string_view key, const Json& value);
using ElementVisitor = void (*)(void* context, const Json& value);

void SetNull(Json& j);
bool IsNull(const Json& j);
bool IsString(const Json& j);
bool IsNumber(const Json& j);
void SetBool(Json& j, bool v);
bool GetBool(const Json& j, std::string_view name);
void SetInt(Json& j, std::int64_t v);
std::int64_t GetInt(const Json& j, std::string_view name, std::int64_t min, std::int64_t max);
void SetUInt(Json& j, std::uint64_t v);
std::uint64_t GetUInt(const Json& j, std::string_view name, std::uint64_t max);
void SetFloat(Json& j, float v);  // shortest round-trip text; integral values as integers
float GetFloat(const Json& j, std::string_view name);
void SetDouble(Json& j, double v);
double GetDouble(const Json& j, std::string_view name);
void SetString(Json& j, std::string_view v);
std::string GetString(const Json& j, std::string_view name);  // null reads as ""
void SetArray(Json& j);
Json& Append(Json& array);
void ForEachElement(const Json& j, std::string_view name, ElementVisitor visit, void* context);
void SetObject(Json& j);
Json& Member(Json& object, std::string_view key);
void ForEachMember(const Json& j, std::string_view name, MemberVisitor visit, void* context);
void Copy(Json& to, const Json& from);
[[noreturn]] void ThrowEnum(std::string_view name, const Json& got);
[[noreturn]] void ThrowKey(std::string_view name, std::string_view key);
[[noreturn]] void ThrowText(std::string_view name, std::string_view expected, const Json& got);
// A scratch Json for whole-value work without the full header here.
std::string WriteText(const std::function<void(Json&)>& write);
bool ReadText(std::string_view text, std::string_view source, const std::function<void(const Json&)>& read);
void RoundTrip(const std::function<void(Json&)>& write, const std::function<void(const Json&)>& read);

template <typename F>
void Members(const Json& j, std::string_view name, F&& f) {
    ForEachMember(
        j, name, [](void* c, std::string_view k, const Json& v) { (*static_cast<F*>(c))(k, v); }, &f);
}

template <typename F>
void Elements(const Json& j, std::string_view name, F&& f) {
    ForEachElement(
        j, name, [](void* c, const Json& v) { (*static_cast<F*>(c))(v); }, &f);
}

template <typename T>
inline constexpr bool AlwaysFalse = false;

template <typename T>
concept MapLike = requires(T m, const T cm) {
    typename T::key_type;
    typename T::mapped_type;
    cm.begin()->first;
    cm.begin()->second;
    m.insert_or_assign(std::declval<typename T::key_type>(), std::declval<typename T::mapped_type>());
};

template <typename T>
concept SequenceLike = !std::is_same_v<T, std::string> && requires(const T c) {
    typename T::value_type;
    c.begin();
    c.end();
}
&&(
    requires(T c) { c.push_back(std::declval<typename T::value_type>()); } ||
    requires(T c) { c.insert(std::declval<typename T::value_type>()); });

}  // namespace JsonDetail

template <typename R>
class FieldTable;

// A record: a type with `static void Fields(FieldTable<T>&)`.
template <typename T>
concept JsonRecordType = requires(FieldTable<T>& t) {
    T::Fields(t);
};

// ---------------------------------------------------------------- codecs

// How one C++ type maps to JSON. Specialize for a value type of your own (Vec2, colours, …) with
// `static void Write(Json&, const T&)` and `static void Read(const Json&, T&, std::string_view name)`.
template <typename T>
struct JsonCodec {
    static void Write(Json& j, const T& v);
    static void Read(const Json& j, T& v, std::string_view name);
};

namespace JsonDetail {

template <typename K>
std::string KeyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (std::is_enum_v<K>) {
        auto n = EnumTableOf<K>().NameOf(key);
        return n ? std::string(*n) : std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else {
        static_assert(AlwaysFalse<K>, "map key type has no JSON text form");
    }
}

template <typename K>
K KeyFromText(std::string_view text, std::string_view name) {
    if constexpr (std::is_same_v<K, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_enum_v<K>) {
        return ParseEnum<K>(text, name);
    } else if constexpr (std::is_integral_v<K>) {
        K v{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) ThrowKey(name, text);
        return v;
    } else {
        static_assert(AlwaysFalse<K>, "map key type has no JSON text form");
    }
}

template <typename C, typename V>
void AddElement(C& c, V&& v) {
    if constexpr (requires { c.push_back(std::forward<V>(v)); })
        c.push_back(std::forward<V>(v));
    else
        c.insert(std::forward<V>(v));
}

}  // namespace JsonDetail

// Table of a record's JSON fields, in writing order. Built once per type from T::Fields.
template <typename R>
class FieldTable {
public:
    struct Entry {
        std::string name;
        std::function<void(const R&, Json&)> write;
        std::function<void(const Json&, R&)> read;
    };

    template <typename T>
    void Field(std::string_view name, T R::*member) {
        std::string key(name);
        _entries.push_back({key, [member](const R& r, Json& j) { JsonCodec<T>::Write(j, r.*member); },
                            [member, key](const Json& j, R& r) { JsonCodec<T>::Read(j, r.*member, key); }});
    }

    // A read-write property: getter (member function or callable on const R&) and setter taking the value.
    template <typename Get, typename Set>
    void Property(std::string_view name, Get get, Set set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const R&>>;
        std::string key(name);
        _entries.push_back({key, [get](const R& r, Json& j) { JsonCodec<V>::Write(j, std::invoke(get, r)); },
                            [set, key](const Json& j, R& r) {
                                V value{};
                                JsonCodec<V>::Read(j, value, key);
                                std::invoke(set, r, std::move(value));
                            }});
    }

    // Appends the base record's fields; place it after the record's own fields.
    template <typename B>
    requires std::is_base_of_v<B, R> && JsonRecordType<B>
    void Base() {
        for (const auto& e : FieldTable<B>::Of().Entries()) {
            _entries.push_back({e.name, [w = e.write](const R& r, Json& j) { w(static_cast<const B&>(r), j); },
                                [rd = e.read](const Json& j, R& r) { rd(j, static_cast<B&>(r)); }});
        }
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    const Entry* Find(std::string_view name) const {
        for (const auto& e : _entries)
            if (e.name == name) return &e;
        return nullptr;
    }

    static const FieldTable& Of() requires JsonRecordType<R> {
        static const FieldTable table = [] {
            FieldTable t;
            R::Fields(t);
            return t;
        }();
        return table;
    }

private:
    std::vector<Entry> _entries;
};

namespace JsonDetail {

template <JsonRecordType R>
void WriteRecord(Json& j, const R& v) {
    SetObject(j);
    for (const auto& e : FieldTable<R>::Of().Entries()) e.write(v, Member(j, e.name));
}

// Sets the keys present onto `v` as it is.
template <JsonRecordType R>
void ReadRecordInto(const Json& j, R& v, std::string_view name) {
    const auto& table = FieldTable<R>::Of();
    Members(j, name, [&](std::string_view key, const Json& value) {
        if (const auto* e = table.Find(key)) e->read(value, v);
    });
}

}  // namespace JsonDetail

template <typename T>
void JsonCodec<T>::Write(Json& j, const T& v) {
    using namespace JsonDetail;
    if constexpr (std::is_same_v<T, bool>) {
        SetBool(j, v);
    } else if constexpr (std::is_enum_v<T>) {
        // A value outside the table is written as its number (and is rejected on reading).
        if (auto n = EnumTableOf<T>().NameOf(v))
            SetString(j, *n);
        else
            SetInt(j, static_cast<std::int64_t>(v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        SetInt(j, v);
    } else if constexpr (std::is_integral_v<T>) {
        SetUInt(j, v);
    } else if constexpr (std::is_same_v<T, float>) {
        SetFloat(j, v);
    } else if constexpr (std::is_same_v<T, double>) {
        SetDouble(j, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        SetString(j, v);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        SetString(j, v.ToIsoZ());
    } else if constexpr (std::is_same_v<T, Duration>) {
        SetInt(j, v.Ticks());
    } else if constexpr (std::is_same_v<T, Json>) {
        Copy(j, v);
    } else if constexpr (JsonRecordType<T>) {
        WriteRecord(j, v);
    } else if constexpr (MapLike<T>) {
        SetObject(j);
        for (const auto& kv : v) JsonCodec<typename T::mapped_type>::Write(Member(j, KeyText(kv.first)), kv.second);
    } else if constexpr (SequenceLike<T>) {
        SetArray(j);
        for (const auto& e : v) JsonCodec<typename T::value_type>::Write(Append(j), e);
    } else {
        static_assert(AlwaysFalse<T>, "type has no JSON mapping: add Fields or a JsonCodec specialization");
    }
}

template <typename T>
void JsonCodec<T>::Read(const Json& j, T& v, std::string_view name) {
    using namespace JsonDetail;
    if constexpr (std::is_same_v<T, bool>) {
        v = GetBool(j, name);
    } else if constexpr (std::is_enum_v<T>) {
        if (!IsString(j)) ThrowEnum(name, j);
        v = ParseEnum<T>(GetString(j, name), name);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        v = static_cast<T>(GetInt(j, name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        v = static_cast<T>(GetUInt(j, name, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
        v = GetFloat(j, name);
    } else if constexpr (std::is_same_v<T, double>) {
        v = GetDouble(j, name);
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = GetString(j, name);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!IsString(j)) ThrowText(name, "date text", j);
        auto parsed = DateTime::ParseIsoZ(GetString(j, name));
        if (!parsed) ThrowText(name, "date text", j);
        v = *parsed;
    } else if constexpr (std::is_same_v<T, Duration>) {
        if (IsString(j)) {  // tolerate the text form too
            auto parsed = Duration::Parse(GetString(j, name));
            if (!parsed) ThrowText(name, "duration", j);
            v = *parsed;
        } else {
            v = Duration::FromTicks(
                GetInt(j, name, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
        }
    } else if constexpr (std::is_same_v<T, Json>) {
        Copy(v, j);
    } else if constexpr (JsonRecordType<T>) {
        // A nested record is created with its own defaults before the keys are set.
        if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) v = T{};
        if (IsNull(j)) return;
        ReadRecordInto(j, v, name);
    } else if constexpr (MapLike<T>) {
        using K = typename T::key_type;
        using V = typename T::mapped_type;
        T result{};
        if (!IsNull(j)) {
            Members(j, name, [&](std::string_view key, const Json& value) {
                K k = KeyFromText<K>(key, name);
                V item{};
                JsonCodec<V>::Read(value, item, name);
                result.insert_or_assign(std::move(k), std::move(item));
            });
        }
        v = std::move(result);
    } else if constexpr (SequenceLike<T>) {
        using E = std::remove_cvref_t<typename T::value_type>;
        T result{};
        if (!IsNull(j)) {
            Elements(j, name, [&](const Json& value) {
                E item{};
                JsonCodec<E>::Read(value, item, name);
                AddElement(result, std::move(item));
            });
        }
        v = std::move(result);
    } else {
        static_assert(AlwaysFalse<T>, "type has no JSON mapping: add Fields or a JsonCodec specialization");
    }
}

template <typename T>
struct JsonCodec<std::optional<T>> {
    static void Write(Json& j, const std::optional<T>& v) {
        if (v)
            JsonCodec<T>::Write(j, *v);
        else
            JsonDetail::SetNull(j);
    }
    static void Read(const Json& j, std::optional<T>& v, std::string_view name) {
        if (JsonDetail::IsNull(j)) {
            v.reset();
            return;
        }
        v.emplace();
        JsonCodec<T>::Read(j, *v, name);
    }
};

template <typename T>
struct JsonCodec<std::shared_ptr<T>> {
    static void Write(Json& j, const std::shared_ptr<T>& v) {
        if (v)
            JsonCodec<std::remove_const_t<T>>::Write(j, *v);
        else
            JsonDetail::SetNull(j);
    }
    static void Read(const Json& j, std::shared_ptr<T>& v, std::string_view name) {
        if (JsonDetail::IsNull(j)) {
            v.reset();
            return;
        }
        auto p = std::make_shared<std::remove_const_t<T>>();
        JsonCodec<std::remove_const_t<T>>::Read(j, *p, name);
        v = std::move(p);
    }
};

template <typename T>
struct JsonCodec<std::unique_ptr<T>> {
    static void Write(Json& j, const std::unique_ptr<T>& v) {
        if (v)
            JsonCodec<T>::Write(j, *v);
        else
            JsonDetail::SetNull(j);
    }
    static void Read(const Json& j, std::unique_ptr<T>& v, std::string_view name) {
        if (JsonDetail::IsNull(j)) {
            v.reset();
            return;
        }
        auto p = std::make_unique<T>();
        JsonCodec<T>::Read(j, *p, name);
        v = std::move(p);
    }
};

// ---------------------------------------------------------------- whole values

template <typename T>
void ToJson(const T& value, Json& out) {
    JsonCodec<T>::Write(out, value);
}

// Sets the keys present onto `value` as it stands (a top-level record is not reset first).
template <typename T>
void FromJson(const Json& j, T& value, std::string_view name = "value") {
    if constexpr (JsonRecordType<T>) {
        if (JsonDetail::IsNull(j)) return;
        JsonDetail::ReadRecordInto(j, value, name);
    } else {
        JsonCodec<T>::Read(j, value, name);
    }
}

// Compact JSON text of a value.
template <typename T>
std::string ToJsonText(const T& value) {
    return JsonDetail::WriteText([&](Json& j) { JsonCodec<T>::Write(j, value); });
}

// Parses and reads `text` into `value`; malformed text is logged (naming `source`) and gives false.
// Mapping errors (bad enum names, wrong types) still throw.
template <typename T>
bool FromJsonText(std::string_view text, T& value, std::string_view source = "text") {
    return JsonDetail::ReadText(text, source, [&](const Json& j) { FromJson(j, value); });
}

// Deep copy through the JSON form: what is not in the field table is not copied.
template <typename T>
T Clone(const T& value) {
    T copy{};
    JsonDetail::RoundTrip([&](Json& j) { JsonCodec<T>::Write(j, value); }, [&](const Json& j) { FromJson(j, copy); });
    return copy;
}

}  // namespace Platform

// Names an enum's members for JSON, at the enum's namespace scope: PLATFORM_ENUM_NAMES(Color, Red, Green).
#define PLATFORM_ENUM_NAMES(Enum, ...)                                                   \
    [[maybe_unused]] inline const ::Platform::EnumTable<Enum>& PlatformEnumTable(Enum) { \
        static const ::Platform::EnumTable<Enum> table(#__VA_ARGS__, [] {                \
            using enum Enum;                                                             \
            return std::array{__VA_ARGS__};                                              \
        }());                                                                            \
        return table;                                                                    \
    }

// Same for an enum nested in a class, placed inside that class.
#define PLATFORM_NESTED_ENUM_NAMES(Enum, ...)                             \
    friend const ::Platform::EnumTable<Enum>& PlatformEnumTable(Enum) {   \
        static const ::Platform::EnumTable<Enum> table(#__VA_ARGS__, [] { \
            using enum Enum;                                              \
            return std::array{__VA_ARGS__};                               \
        }());                                                             \
        return table;                                                     \
    }

// Explicit names where they differ from the members: PLATFORM_ENUM_TABLE(Shape, {Shape::Round, "round"}).
#define PLATFORM_ENUM_TABLE(Enum, ...)                                                   \
    [[maybe_unused]] inline const ::Platform::EnumTable<Enum>& PlatformEnumTable(Enum) { \
        static const ::Platform::EnumTable<Enum> table({__VA_ARGS__});                   \
        return table;                                                                    \
    }
