/*
 * Plays sound clips on SDL2_mixer channels, on top of the base class that records each request and
 * hands out voice ids. Play opens the device if needed, fetches a converted chunk from the cache
 * and notes which channel the voice got. Channels are reused, so two maps are kept, voice to
 * channel and channel to its latest voice, and a voice may touch a channel only while both agree.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/sdl/SdlLibraries.h"

namespace Platform {

using SdlLibraries::Sdl;
using SdlLibraries::SdlMixer;

namespace {
// The number of sounds that can play at once.
constexpr int kMixChannels = 32;
}

SdlAudioOutput::SdlAudioOutput() = default;

SdlAudioOutput::~SdlAudioOutput() {
    // Without an open device there is nothing to free: chunks are made only after opening, and a
    // failed opening cleans up after itself.
    if (!_open) return;
    // Playback stops before the chunks are freed, because a playing channel still reads its chunk.
    SdlMixer().HaltChannel(-1);
    for (auto& [k, c] : _chunks) SdlMixer().FreeChunk(c);
    SdlMixer().CloseAudio();
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::EnsureOpen() {
    // Opening is tried once; later calls return the first result, so a missing device does not
    // cost a new attempt and warning per sound.
    if (_tried) return _open;
    _tried = true;
    if (!SdlLibraries::LoadMixer()) {
        Log::Warning("No SDL2_mixer; sounds are silent");
        return false;
    }
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + Sdl().GetError() + "); sounds are silent");
        return false;
    }
    if (SdlMixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio device failed to open (") + Sdl().GetError() + "); sounds are silent");
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested. ChunkFor converts to the
    // values stored here.
    SdlMixer().QuerySpec(&_frequency, &format, &_channels);
    if (format != AUDIO_S16SYS) {
        // We only build signed 16-bit chunks; reopen would not help, so stay silent.
        Log::Warning("Audio device format is not 16-bit; sounds are silent");
        SdlMixer().CloseAudio();
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SdlMixer().AllocateChannels(kMixChannels);
    _open = true;
    return true;
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const SoundClip& clip, float pitch) {
    const auto& data = clip.Data();
    if (!data || data->SampleCount() == 0) return nullptr;
    const std::vector<float>& samples = data->Samples();
    // Pitch in steps of 1/100 keeps the cache small.
    const int bucket = std::clamp(int(std::lround(pitch * 100.0f)), 10, 400);
    auto key = std::make_pair(data.get(), bucket);
    if (auto it = _chunks.find(key); it != _chunks.end()) return it->second;
    // Source samples per output frame. A 22050 Hz clip at pitch 1 on a 44100 Hz device has step
    // 0.5, so 1000 samples become 2000 frames; frame 3 reads position 1.5, halfway between samples
    // 1 and 2.
    const double step = double(data->sampleRate) * (bucket / 100.0) / double(_frequency);
    const std::size_t frames = std::size_t(double(samples.size()) / step);
    const std::size_t bytes = frames * std::size_t(_channels) * sizeof(Sint16);
    // SDL's allocator is required because the mixer frees the buffer with the chunk. The minimum
    // of 4 bytes avoids an empty allocation.
    auto* buffer = static_cast<Uint8*>(Sdl().Malloc(std::max<std::size_t>(bytes, 4)));
    auto* out = reinterpret_cast<Sint16*>(buffer);
    for (std::size_t f = 0; f < frames; ++f) {
        const double src = f * step;
        const std::size_t i = std::size_t(src);
        const float a = samples[std::min(i, samples.size() - 1)];
        // Past the end the last sample is repeated.
        const float b = samples[std::min(i + 1, samples.size() - 1)];
        const float v = a + (b - a) * float(src - double(i));
        const auto s = static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        for (int c = 0; c < _channels; ++c) out[f * _channels + c] = s;
    }
    Mix_Chunk* chunk = SdlMixer().QuickLoad_RAW(buffer, Uint32(bytes));
    if (chunk) chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
    _chunks[key] = chunk;
    // The cache key holds the clip data's address. Keeping the data alive stops a later clip from
    // getting that address and the wrong chunk.
    _keepAlive.push_back(data);
    return chunk;
}

void SdlAudioOutput::ApplyVolume(int channel, float volume) const {
    // Volume 0.5 with master 0.5 gives 32 of the mixer's 128.
    SdlMixer().Volume(channel, std::clamp(int(std::lround(volume * _master * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
}

// The voice id is returned even when nothing is heard, so callers need not care whether a device
// exists.
int SdlAudioOutput::Play(const PlayRequest& request) {
    const int voice = RecordingAudioOutput::Play(request);
    if (!EnsureOpen()) return voice;
    Mix_Chunk* chunk = ChunkFor(request.clip, request.pitch);
    if (!chunk) return voice;
    const int channel = SdlMixer().PlayChannel(-1, chunk, request.loop ? -1 : 0);
    if (channel < 0) return voice;  // every channel busy: the sound is dropped
    ApplyVolume(channel, request.volume);
    // The mixer handed out a channel whose earlier sound has ended, so the voice that had it is
    // forgotten.
    if (auto old = _channelVoice.find(channel); old != _channelVoice.end()) _voices.erase(old->second);
    _voices[voice] = {channel, request.volume};
    _channelVoice[channel] = voice;
    return voice;
}

void SdlAudioOutput::Stop(int voice) {
    RecordingAudioOutput::Stop(voice);
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // The channel may already play someone else's sound.
    if (_channelVoice[it->second.channel] == voice) SdlMixer().HaltChannel(it->second.channel);
    _voices.erase(it);
}

void SdlAudioOutput::SetVoiceVolume(int voice, float volume) {
    RecordingAudioOutput::SetVoiceVolume(voice, volume);
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.volume = volume;
    if (_channelVoice[it->second.channel] == voice) ApplyVolume(it->second.channel, volume);
}

void SdlAudioOutput::SetVoicePitch(int voice, float pitch) {
    // A playing chunk keeps its pitch; the next play uses the new one.
    RecordingAudioOutput::SetVoicePitch(voice, pitch);
}

void SdlAudioOutput::SetMasterVolume(float volume) {
    RecordingAudioOutput::SetMasterVolume(volume);
    // Setting the same volume again skips the walk over all voices.
    if (_master == volume) return;
    // Stored even while the device is closed, so the first sound already uses it.
    _master = volume;
    if (!_open) return;
    // Voices keep their own volume without the master, so it can be applied afresh each time.
    for (const auto& [voice, v] : _voices)
        if (_channelVoice[v.channel] == voice) ApplyVolume(v.channel, v.volume);
}

}  // namespace Platform
