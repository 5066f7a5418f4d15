/*
 * Turns names in the sound catalogue into clips, decoded from a WAV file or synthesized from a
 * short description. SoundLibrary::Get builds a clip on its first request and caches it, silent
 * ones included. Decoded clips hold their samples from the start, while synthesized ones know only
 * their sample count until Samples() is first called. The library's state is shared by the whole
 * process and guarded by one mutex.
 */
#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/math/MathUtil.h"
#include "platform/random/EngineRandom.h"
#include "platform/resources/ResourceStore.h"

namespace Platform {
namespace {

constexpr int kSampleRate = 22050;

// The mutex guards the other three fields. `loaded` means that loading was tried, not that it
// worked.
struct Library {
    std::mutex mutex;
    bool loaded = false;
    Json catalogue = Json::object();
    std::map<std::string, SoundClip, std::less<>> clips;
};

Library& Lib() {
    static Library lib;
    return lib;
}

// The caller must hold the library's mutex. The flag is set before reading, so a bad catalogue is
// logged once and stays empty until Reset.
void EnsureLoaded(Library& lib) {
    if (lib.loaded) return;
    lib.loaded = true;
    const std::string path = FileSystem::Combine(ResourceStore::Root(), "sounds/catalogue.json");
    auto text = FileSystem::Exists(path) ? FileSystem::ReadAllText(path) : std::nullopt;
    auto json = text ? ParseJson(*text, path) : std::nullopt;
    // The object test must come before the key lookup, which would throw on an array. A lookup of
    // an absent "clips" inserts null, which then fails the second object test.
    if (!json || !json->is_object() || !(*json)["clips"].is_object()) {
        Log::Error("Sound catalogue missing or unreadable: " + path + " (every clip is silent)");
        return;
    }
    lib.catalogue = (*json)["clips"];
}

float Wave(const std::string& wave, float phase, EngineRandom& noise) {
    const float f = phase - std::floor(phase);
    if (wave == "square") return f < 0.5f ? 1.0f : -1.0f;
    if (wave == "triangle") return 4.0f * std::fabs(f - 0.5f) - 1.0f;
    if (wave == "saw") return 2.0f * f - 1.0f;
    if (wave == "noise") return noise.Range(-1.0f, 1.0f);
    return std::sin(2 * Pi * f);
}

// A "file" entry wins over the synth fields, and a file that cannot be read gives a silent clip
// rather than a synthesized one.
SoundClip Build(const std::string& name, const Json& d) {
    if (auto file = d.find("file"); file != d.end() && file->is_string()) {
        const std::string path = FileSystem::Combine(ResourceStore::Root(), file->get<std::string>());
        auto bytes = FileSystem::Exists(path) ? FileSystem::ReadBytes(path) : std::nullopt;
        int rate = 0;
        std::vector<float> samples;
        if (!bytes || !DecodeWav(*bytes, rate, samples)) {
            Log::WarningOnce("Sound file missing or unreadable: " + path + " (clip '" + name + "' is silent)");
            return SoundClip::Missing(name);
        }
        return SoundClip::FromSamples(name, rate, std::move(samples));
    }
    SynthDescription s;
    s.wave = d.value("wave", s.wave);
    s.frequency = d.value("frequency", s.frequency);
    s.frequencyEnd = d.value("frequencyEnd", s.frequencyEnd);
    s.duration = d.value("duration", s.duration);
    s.volume = d.value("volume", s.volume);
    s.attack = d.value("attack", s.attack);
    s.release = d.value("release", s.release);
    s.noteDuration = d.value("noteDuration", s.noteDuration);
    s.lowpass = d.value("lowpass", s.lowpass);
    if (auto n = d.find("notes"); n != d.end() && n->is_array())
        for (const auto& f : *n) s.notes.push_back(f.get<float>());
    // The description is captured by value because the samples are made after this function has
    // returned. The count passed here must equal the size SynthesizeClip produces, since Length()
    // relies on it before any sample exists.
    return SoundClip(std::make_shared<SoundClipData>(name, kSampleRate, SynthesizedSampleCount(s, kSampleRate),
                                                     [s] { return SynthesizeClip(s, kSampleRate); }));
}

}  // namespace

// The rate is raised to at least 1 so that Length() never divides by zero. The count is read from
// the member because the parameter has been moved from.
SoundClipData::SoundClipData(std::string clipName, int rate, std::vector<float> clipSamples)
    : name(std::move(clipName)), sampleRate(std::max(1, rate)), _samples(std::move(clipSamples)) {
    _count = _samples.size();
}

SoundClipData::SoundClipData(std::string clipName, int rate, std::size_t count,
                             std::function<std::vector<float>()> make)
    : name(std::move(clipName)), sampleRate(std::max(1, rate)), _make(std::move(make)), _count(count) {}

// call_once makes concurrent first callers wait for a single synthesis. Clips built from ready
// samples have no maker and skip it; dropping the maker afterwards frees what it captured.
const std::vector<float>& SoundClipData::Samples() const {
    std::call_once(_made, [this] {
        if (!_make) return;
        _samples = _make();
        _make = nullptr;
    });
    return _samples;
}

SoundClip SoundClip::FromSamples(std::string name, int sampleRate, std::vector<float> samples) {
    return SoundClip(std::make_shared<SoundClipData>(std::move(name), sampleRate, std::move(samples)));
}

// Carries a data object instead of being empty, so Name() still returns the requested name.
SoundClip SoundClip::Missing(std::string name) {
    auto d = std::make_shared<SoundClipData>();
    d->name = std::move(name);
    d->missing = true;
    return SoundClip(std::move(d));
}

const std::string& SoundClip::Name() const {
    static const std::string none;
    return _data ? _data->name : none;
}

// 11025 samples at a rate of 22050 give 0.5 seconds; a clip without data gives 0.
float SoundClip::Length() const {
    return _data ? float(_data->SampleCount()) / float(_data->sampleRate) : 0.0f;
}

namespace {
// One note per frequency, or the single (swept) tone.
float NoteLength(const SynthDescription& s) {
    return s.notes.empty() ? s.duration : s.noteDuration;
}
std::size_t NoteCount(const SynthDescription& s) {
    return s.notes.empty() ? 1 : s.notes.size();
}
// Fractions of a sample are cut off, and even a zero-length note gets one sample.
int SamplesPerNote(const SynthDescription& s, int rate) {
    return std::max(1, static_cast<int>(NoteLength(s) * rate));
}
}  // namespace

// Three notes of 0.5 seconds at 22050 give 3 x 11025 = 33075 samples.
std::size_t SynthesizedSampleCount(const SynthDescription& s, int rate) {
    return NoteCount(s) * static_cast<std::size_t>(SamplesPerNote(s, rate));
}

std::vector<float> SynthesizeClip(const SynthDescription& s, int rate) {
    std::vector<float> notes = s.notes;
    float noteLength = s.noteDuration;
    if (notes.empty()) {
        notes.push_back(s.frequency);
        noteLength = s.duration;
    }
    EngineRandom noise(12345);  // fixed: the same clip on every run
    std::vector<float> out;
    out.reserve(SynthesizedSampleCount(s, rate));
    const int perNote = SamplesPerNote(s, rate);
    // Declared outside the note loop, so the lowpass runs on across notes while phase and envelope
    // start afresh.
    float smooth = 0;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const float f0 = notes[n];
        // Only the single tone can sweep; listed notes hold their pitch.
        const float f1 = s.notes.empty() && s.frequencyEnd > 0 ? s.frequencyEnd : f0;
        float phase = 0;
        for (int i = 0; i < perNote; ++i) {
            const float t = float(i) / rate;
            const float u = float(i) / perNote;
            // Phase is summed step by step so that a changing frequency bends the wave without
            // jumps. In a sweep from 400 to 800, the middle sample adds 600 / rate cycles.
            phase += LerpUnclamped(f0, f1, u) / rate;
            // Attack and release multiply where they overlap. With an attack of 0.1, t = 0.05
            // gives 0.5; with a release of 0.2, 0.05 seconds before the end gives 0.25. The tests
            // for > 0 also prevent division by zero.
            float env = 1.0f;
            if (s.attack > 0 && t < s.attack) env = t / s.attack;
            const float untilEnd = noteLength - t;
            if (s.release > 0 && untilEnd < s.release) env *= std::max(0.0f, untilEnd / s.release);
            float v = Wave(s.wave, phase, noise) * env * s.volume;
            if (s.lowpass > 0) {
                // Moves part of the way to the new value: with lowpass 0.75 and a steady input of
                // 1, the output goes 0.25, 0.4375 and so on. Without the 0.98 cap, a setting of 1
                // would hold the output at 0.
                smooth += (v - smooth) * (1.0f - Clamp(s.lowpass, 0.0f, 0.98f));
                v = smooth;
            }
            out.push_back(Clamp(v, -1.0f, 1.0f));
        }
    }
    return out;
}

// Walks the RIFF chunks and mixes all channels down to mono. The format chunk must precede the
// data chunk, and decoding ends at the first data chunk. On failure `sampleRate` may already have
// been overwritten.
bool DecodeWav(const std::vector<unsigned char>& b, int& sampleRate, std::vector<float>& samples) {
    // Little-endian reads that give 0 past the end, so a cut-off format chunk reads as zeros
    // instead of running outside the buffer.
    auto u16 = [&](std::size_t o) { return o + 1 < b.size() ? unsigned(b[o] | (b[o + 1] << 8)) : 0u; };
    auto u32 = [&](std::size_t o) { return u16(o) | (u16(o + 2) << 16); };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return false;
    int channels = 0, bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::string id(b.begin() + pos, b.begin() + pos + 4);
        const std::size_t size = u32(pos + 4);
        const std::size_t body = pos + 8;
        if (id == "fmt ") {
            if (u16(body) != 1) return false;  // PCM only
            channels = int(u16(body + 2));
            sampleRate = int(u32(body + 4));
            bits = int(u16(body + 14));
        } else if (id == "data") {
            if (channels <= 0 || (bits != 8 && bits != 16)) return false;
            const std::size_t frameBytes = std::size_t(channels) * bits / 8;
            // A data chunk that claims more than the buffer holds is cut to what is there, and a
            // partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
            const std::size_t frames = std::min(size, b.size() - body) / frameBytes;
            samples.clear();
            samples.reserve(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t o = body + f * frameBytes + std::size_t(c) * bits / 8;
                    // 8-bit samples are unsigned around 128, 16-bit ones signed: 192 and 16384
                    // both become 0.5.
                    sum += bits == 8 ? (b[o] - 128) / 128.0f : static_cast<std::int16_t>(u16(o)) / 32768.0f;
                }
                samples.push_back(sum / float(channels));
            }
            return sampleRate > 0;
        }
        // Chunks are padded to even length, so a 5-byte body takes up 6 bytes.
        pos = body + size + (size & 1);
    }
    return false;
}

// The lock is held while a clip is built, so other callers wait during file decoding, and Build
// must not call back into the library.
SoundClip SoundLibrary::Get(std::string_view name) {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    EnsureLoaded(lib);
    const std::string key(name);
    SoundClip clip;
    // Tests with contains first, because indexing an unknown key would insert a null entry that
    // Has and Names would then report.
    if (lib.catalogue.contains(key) && lib.catalogue[key].is_object()) {
        clip = Build(key, lib.catalogue[key]);
    } else {
        Log::WarningOnce("Sound clip '" + key + "' is not in the sound catalogue (silent)");
        clip = SoundClip::Missing(key);
    }
    lib.clips.emplace(key, clip);
    return clip;
}

// Tells only that the catalogue lists the name; the clip may still turn out silent.
bool SoundLibrary::Has(std::string_view name) {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    EnsureLoaded(lib);
    return lib.catalogue.contains(std::string(name));
}

std::vector<std::string> SoundLibrary::Names() {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    EnsureLoaded(lib);
    std::vector<std::string> names;
    for (const auto& [k, v] : lib.catalogue.items()) names.push_back(k);
    return names;
}

// Clips already handed out share ownership of their data and stay usable.
void SoundLibrary::Reset() {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.loaded = false;
    lib.catalogue = Json::object();
    lib.clips.clear();
}

}  // namespace Platform
