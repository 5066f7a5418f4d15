/*
 * Parses a TrueType file into table offsets and em-scaled metrics, then answers each glyph query
 * by reading the raw bytes again. Load finds the tables and picks one character map; GlyphIndex
 * turns a code point into a glyph number through that map, and Advance and Box use the number to
 * index the metric and outline tables. Fonts caches one face for the process under a mutex and
 * falls back to the builtin face when no path loads. The UTF-8 helpers at the end convert text to
 * and from the code points these queries take.
 */
#include "platform/draw/FontFace.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"

namespace Platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

// TrueType numbers are big-endian: bytes 01 02 give 258. A read past the end gives 0, so lookups
// in a truncated table yield zeros.
std::uint16_t U16(Bytes d, std::size_t o) {
    return o + 1 < d.size() ? std::uint16_t((d[o] << 8) | d[o + 1]) : 0;
}
std::int16_t S16(Bytes d, std::size_t o) {
    return static_cast<std::int16_t>(U16(d, o));
}
std::uint32_t U32(Bytes d, std::size_t o) {
    return (std::uint32_t(U16(d, o)) << 16) | U16(d, o + 2);
}

// The whole file, mapped; none when it cannot be (the caller then reads it).
std::shared_ptr<const void> MapFile(const std::string& path, std::size_t& size) {
    const int fd = ::open(FileSystem::Resolve(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* at = MAP_FAILED;
    // mmap rejects a zero length, so an empty file is left to the caller's read. The descriptor
    // can be closed right after, since a mapping stays valid without it.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return nullptr;
    size = static_cast<std::size_t>(st.st_size);
    // The deleter keeps the size because munmap needs the length as well as the address.
    return std::shared_ptr<const void>(at, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
}

// Rough advances of DejaVu-like sans faces, for text measured without a font file.
float BuiltinAdvance(char32_t c) {
    if (c == ' ') return 0.32f;
    if (c == '\t') return 1.28f;
    if (c < 128) {
        const std::string_view narrow = "il.,:;'!|`jI";
        const std::string_view wide = "mwMW@";
        // Tested before the capital range, so 'I' gets 0.28 and 'W' 0.86 rather than 0.68.
        if (narrow.find(char(c)) != std::string_view::npos) return 0.28f;
        if (wide.find(char(c)) != std::string_view::npos) return 0.86f;
        if (c >= 'A' && c <= 'Z') return 0.68f;
        if (c >= '0' && c <= '9') return 0.64f;
        return 0.56f;
    }
    if (c >= 0x400 && c <= 0x4FF) return 0.64f;  // Cyrillic
    return 0.6f;
}

// The mutex guards both the paths and the cached face.
struct FontConfig {
    std::mutex mutex;
    std::vector<std::string> paths;  // empty: read data/fonts/fonts.json
    std::shared_ptr<FontFace> loaded;
};

FontConfig& Config() {
    static FontConfig c;
    return c;
}

std::vector<std::string> ConfiguredPaths() {
    std::vector<std::string> paths;
    const std::string file = FileSystem::Combine(ResourceStore::Root(), "fonts/fonts.json");
    if (auto text = FileSystem::Exists(file) ? FileSystem::ReadAllText(file) : std::nullopt) {
        // Entries that are not strings are skipped. A missing file, a parse failure or a "default"
        // that is not an array leaves the list empty, which selects the DejaVu path below.
        if (auto j = ParseJson(*text, file); j && j->is_object() && (*j)["default"].is_array())
            for (const auto& p : (*j)["default"])
                if (p.is_string()) paths.push_back(p.get<std::string>());
    }
    if (paths.empty()) paths.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return paths;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Load(const std::string& path) {
    if (!FileSystem::Exists(path)) return nullptr;
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<FontFace> f(new FontFace());
    std::size_t size = 0;
    if (auto mapped = MapFile(path, size)) {
        // _data is only a view; _storage owns the bytes and must live as long. Moving the pointer
        // does not move the mapped memory.
        f->_data = Bytes(static_cast<const std::uint8_t*>(mapped.get()), size);
        f->_storage = std::move(mapped);
    } else {
        auto bytes = FileSystem::ReadBytes(path);
        if (!bytes) return nullptr;
        auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
        f->_data = Bytes(owned->data(), owned->size());
        f->_storage = std::move(owned);
    }
    if (f->_data.size() < 12) return nullptr;
    const Bytes d = f->_data;
    const std::uint32_t version = U32(d, 0);
    if (version != 0x00010000u && version != 0x74727565u) return nullptr;  // TrueType outlines only
    std::uint32_t head = 0, hhea = 0, maxp = 0;
    const int numTables = U16(d, 4);
    for (int i = 0; i < numTables; ++i) {
        const std::size_t rec = 12 + 16 * std::size_t(i);
        const std::string tag(d.begin() + rec, d.begin() + rec + 4);
        const std::uint32_t offset = U32(d, rec + 8);
        if (tag == "head")
            head = offset;
        else if (tag == "hhea")
            hhea = offset;
        else if (tag == "maxp")
            maxp = offset;
        else if (tag == "hmtx")
            f->_hmtx = offset;
        else if (tag == "loca")
            f->_loca = offset;
        else if (tag == "glyf")
            f->_glyf = offset;
        else if (tag == "cmap")
            f->_cmap = offset;
    }
    // Offset 0 can stand for a missing table because the file starts with the table directory.
    // loca and glyf are optional here: without them Box returns a rough box.
    if (!head || !hhea || !maxp || !f->_hmtx || !f->_cmap) return nullptr;
    // At least 1, so the divisions below never divide by zero. With 2048 units per em, an ascent
    // of 1536 becomes 0.75.
    f->_unitsPerEm = std::max<float>(1, U16(d, head + 18));
    f->_longLoca = S16(d, head + 50) != 0;
    f->_ascent = S16(d, hhea + 4) / f->_unitsPerEm;
    f->_descent = S16(d, hhea + 6) / f->_unitsPerEm;
    f->_lineGap = S16(d, hhea + 8) / f->_unitsPerEm;
    f->_numHMetrics = U16(d, hhea + 34);
    f->_numGlyphs = U16(d, maxp + 4);

    // Prefer the full-range Unicode map, then the BMP one.
    std::uint32_t best = 0;
    int bestFormat = 0;
    const int subtables = U16(d, f->_cmap + 2);
    for (int i = 0; i < subtables; ++i) {
        const std::size_t rec = f->_cmap + 4 + 8 * std::size_t(i);
        const int platform = U16(d, rec), encoding = U16(d, rec + 2);
        // Subtable offsets count from the start of the cmap table, not of the file.
        const std::uint32_t sub = f->_cmap + U32(d, rec + 4);
        const int format = U16(d, sub);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode) continue;
        // Format 12 replaces a format 4 found earlier, and the first map of each format wins.
        if (format == 12 && bestFormat != 12)
            best = sub, bestFormat = 12;
        else if (format == 4 && bestFormat == 0)
            best = sub, bestFormat = 4;
    }
    if (!best) return nullptr;
    // From here _cmap points at the chosen subtable instead of the table, which is what GlyphIndex
    // expects; the loop above still needed the table's own offset.
    f->_cmap = best;
    f->_cmapFormat = bestFormat;
    // A non-empty path marks the face as file-backed, since IsBuiltin tests nothing else.
    f->_path = path;
    return f;
}

std::shared_ptr<FontFace> FontFace::Builtin() {
    static const std::shared_ptr<FontFace> builtin(new FontFace());
    return builtin;
}

// Returns 0, the font's missing-glyph slot, when the map has no entry.
int FontFace::GlyphIndex(char32_t c) const {
    const Bytes d = _data;
    if (_cmapFormat == 12) {
        const std::uint32_t groups = U32(d, _cmap + 12);
        std::uint32_t lo = 0, hi = groups;
        // Binary search over 12-byte groups of first code, last code and first glyph, sorted by
        // code. In a group 0x41 to 0x5A starting at glyph 36, 'C' gives 36 + 2 = 38.
        while (lo < hi) {
            const std::uint32_t mid = (lo + hi) / 2;
            const std::size_t g = _cmap + 16 + 12 * std::size_t(mid);
            if (c < U32(d, g))
                hi = mid;
            else if (c > U32(d, g + 4))
                lo = mid + 1;
            else
                return int(U32(d, g + 8) + (c - U32(d, g)));
        }
        return 0;
    }
    if (_cmapFormat == 4 && c <= 0xFFFF) {
        const int segCount = U16(d, _cmap + 6) / 2;
        // Four parallel arrays of segCount entries follow each other; the extra 2 skips the
        // padding word after the end codes.
        const std::size_t ends = _cmap + 14, starts = ends + 2 * segCount + 2;
        const std::size_t deltas = starts + 2 * segCount, ranges = deltas + 2 * segCount;
        for (int i = 0; i < segCount; ++i) {
            // Segments are sorted by end code, so the first one ending at or after c is the only
            // candidate; if it starts later, c lies in a gap.
            if (c > U16(d, ends + 2 * i)) continue;
            const std::uint16_t start = U16(d, starts + 2 * i);
            if (c < start) return 0;
            const std::uint16_t rangeOffset = U16(d, ranges + 2 * i);
            // The delta wraps modulo 65536: 65 with delta 65507 gives 65572, masked to glyph 36.
            if (rangeOffset == 0) return (c + U16(d, deltas + 2 * i)) & 0xFFFF;
            // The range offset is in bytes, counted from its own slot in the ranges array. A
            // stored 0 means no glyph, so the delta is not added to it.
            const std::size_t at = ranges + 2 * i + rangeOffset + 2 * (c - start);
            const std::uint16_t g = U16(d, at);
            return g ? (g + U16(d, deltas + 2 * i)) & 0xFFFF : 0;
        }
    }
    return 0;
}

bool FontFace::HasGlyph(char32_t c) const {
    if (IsBuiltin()) return c >= 32;
    return GlyphIndex(c) != 0;
}

float FontFace::Advance(char32_t c) const {
    if (IsBuiltin()) return BuiltinAdvance(c);
    int g = GlyphIndex(c);
    // Glyphs past the last full metric share its advance, as in fixed-width fonts. With no metrics
    // at all g becomes -1 and the advance is 0.
    if (g >= _numHMetrics) g = _numHMetrics - 1;
    if (g < 0) return 0;
    return U16(_data, _hmtx + 4 * std::size_t(g)) / _unitsPerEm;
}

GlyphBox FontFace::Box(char32_t c) const {
    if (IsBuiltin() || !_loca || !_glyf) {
        if (c == ' ') return {};
        return {0.06f, 0.0f, Advance(c) - 0.06f, 0.72f};
    }
    const int g = GlyphIndex(c);
    // A missing glyph has an empty box, but code point 0 may still read the outline of glyph 0.
    if (g <= 0 && c != 0) return {};
    // A glyph's length is the gap to the next loca entry, so entry g + 1 is read too; the table
    // holds one more entry than there are glyphs.
    if (g + 1 > _numGlyphs) return {};
    std::uint32_t start, end;
    if (_longLoca) {
        start = U32(_data, _loca + 4 * std::size_t(g));
        end = U32(_data, _loca + 4 * std::size_t(g + 1));
    } else {
        // The short table stores offsets halved: 150 means byte 300.
        start = 2u * U16(_data, _loca + 2 * std::size_t(g));
        end = 2u * U16(_data, _loca + 2 * std::size_t(g + 1));
    }
    if (end <= start) return {};  // an empty glyph (space)
    // The first two bytes hold the contour count; the four bounds follow.
    const std::size_t h = _glyf + start;
    return {S16(_data, h + 2) / _unitsPerEm, S16(_data, h + 4) / _unitsPerEm, S16(_data, h + 6) / _unitsPerEm,
            S16(_data, h + 8) / _unitsPerEm};
}

std::shared_ptr<FontFace> Fonts::Default() {
    auto& c = Config();
    // Held while loading, so concurrent first calls load the font once.
    std::lock_guard lock(c.mutex);
    if (c.loaded) return c.loaded;
    const auto paths = c.paths.empty() ? ConfiguredPaths() : c.paths;
    for (const auto& p : paths) {
        const std::string path = p.empty() || p[0] == '/' ? p : FileSystem::Combine(ResourceStore::Root(), p);
        if (auto f = FontFace::Load(path)) return c.loaded = f;
        Log::WarningOnce("Font not loadable: " + path);
    }
    Log::WarningOnce("No font could be loaded; text is measured roughly and drawn as boxes");
    // The fallback is cached too, so a failed search is not repeated until the paths are set
    // again.
    return c.loaded = FontFace::Builtin();
}

void Fonts::SetDefaultPaths(std::vector<std::string> paths) {
    auto& c = Config();
    std::lock_guard lock(c.mutex);
    c.paths = std::move(paths);
    // Callers still holding the old face keep it alive through their own pointer.
    c.loaded.reset();
}

void Fonts::Reset() {
    SetDefaultPaths({});
}

std::u32string DecodeUtf8Codepoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A stray continuation byte or a sequence cut off by the end of the text costs one byte,
        // and decoding resumes at the next.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: for C3 A9, 3 shifted by 6 plus 0x29 gives
        // U+00E9.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 2) ok = false;
            cp = (cp << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so E2 41 42 decodes to U+FFFD, 'A', 'B'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The lead byte takes the top bits and each further byte six more: U+20AC becomes E2 82 AC.
std::string EncodeUtf8Codepoints(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace Platform
