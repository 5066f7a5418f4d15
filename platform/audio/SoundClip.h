// A sound clip: a named buffer of mono samples, shared by everything that plays it, hashable as a map key.
// Clips come from the sound catalogue (data/sounds/catalogue.json), synthesised or read from WAV files.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct SoundClipData {
    SoundClipData() = default;
    SoundClipData(std::string clipName, int rate, std::vector<float> clipSamples);
    // Samples made on first use (`count` of them), so a run that never plays the clip never synthesises it.
    SoundClipData(std::string clipName, int rate, std::size_t count, std::function<std::vector<float>()> make);

    std::string name;
    int sampleRate = 22050;
    bool missing = false;  // stands in for a clip that could not be found: plays silently

    // Mono, -1..1.
    const std::vector<float>& Samples() const;
    std::size_t SampleCount() const { return _count; }

private:
    mutable std::once_flag _made;
    mutable std::function<std::vector<float>()> _make;
    mutable std::vector<float> _samples;
    std::size_t _count = 0;
};

class SoundClip {
public:
    SoundClip() = default;  // none
    explicit SoundClip(std::shared_ptr<const SoundClipData> data) : _data(std::move(data)) {}
    static SoundClip FromSamples(std::string name, int sampleRate, std::vector<float> samples);
    // A silent stand-in for a clip that does not exist.
    static SoundClip Missing(std::string name);

    bool IsValid() const { return _data != nullptr; }
    explicit operator bool() const { return IsValid(); }
    bool IsMissing() const { return _data && _data->missing; }
    const std::string& Name() const;
    float Length() const;  // seconds
    int SampleRate() const { return _data ? _data->sampleRate : 0; }
    const std::shared_ptr<const SoundClipData>& Data() const { return _data; }

    // Identity: two handles are equal when they share the same buffer.
    bool operator==(const SoundClip& other) const { return _data == other._data; }
    std::size_t Hash() const { return std::hash<const void*>()(_data.get()); }

private:
    std::shared_ptr<const SoundClipData> _data;
};

// The named clips of the game, built on first use from data/sounds/catalogue.json.
class SoundLibrary {
public:
    // The clip of that name; an unknown name gives a silent stand-in and is logged once.
    static SoundClip Get(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    // Drops loaded clips and the catalogue (tests; a changed data root).
    static void Reset();
};

// One synthesised catalogue entry: {"wave": "sine|square|triangle|saw|noise", "frequency", "frequencyEnd",
// "duration", "volume", "attack", "release", "notes": [Hz...], "noteDuration", "lowpass": 0..1}.
struct SynthDescription {
    std::string wave = "sine";
    float frequency = 440;
    float frequencyEnd = 0;  // 0: no sweep
    float duration = 0.15f;
    float volume = 0.5f;
    float attack = 0.005f;
    float release = 0.05f;
    std::vector<float> notes;  // played one after another, each noteDuration long
    float noteDuration = 0.1f;
    float lowpass = 0;  // 0 none .. 1 strongest
};

std::vector<float> SynthesizeClip(const SynthDescription& description, int sampleRate);
// How many samples SynthesizeClip makes, without making them.
std::size_t SynthesizedSampleCount(const SynthDescription& description, int sampleRate);

// PCM WAV (8 or 16 bit, any channel count) to mono floats; false when the bytes are not such a file.
bool DecodeWav(const std::vector<unsigned char>& bytes, int& sampleRate, std::vector<float>& samples);

}  // namespace Platform

template <>
struct std::hash<Platform::SoundClip> {
    std::size_t operator()(const Platform::SoundClip& clip) const { return clip.Hash(); }
};
