/*
 * Checks sound playback without a sound device: the headless backend records each play and stop,
 * and the tests read that record next to the source's own state. A SoundSource turns a clip with
 * its volume, pitch and loop flag into a recorded voice, and engine time decides when a voice that
 * does not loop is over. The listener volume and the sound library are shared by the whole
 * process, so a test that changes them must put them back. The last two tests use no engine and
 * cover synthesis, WAV decoding and a catalogue read from a temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "TempFolder.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioTweens.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"

namespace Platform {
namespace {

// Warnings are logged once per process; a fresh name per run keeps repeated runs meaningful.
std::string Fresh(const std::string& base) {
    // The counter lives as long as the process, so a repeated run gets "Name2" where the first got
    // "Name1".
    static int n = 0;
    return base + std::to_string(++n);
}

class AudioTest : public ::testing::Test {
protected:
    Engine engine;
    SoundSource* source = nullptr;

    void SetUp() override {
        AudioListener::SetVolume(1.0f);
        source = engine.CreateObject("Sounds")->AddComponent<SoundSource>();
    }
    void TearDown() override { AudioListener::SetVolume(1.0f); }
    // The cast to a reference throws std::bad_cast if the engine runs on another backend, instead
    // of giving a null to read through.
    RecordingAudioOutput& Record() { return dynamic_cast<HeadlessBackend&>(engine.Backend()).Sounds(); }
};

TEST_F(AudioTest, EveryCatalogueClipIsAudible) {
    const auto names = SoundLibrary::Names();
    ASSERT_FALSE(names.empty());
    // Checked by name because the loop below visits only the clips that exist and would not notice
    // a lost one.
    for (const char* required : {"TokenFall", "Explosion", "TokenPopSound", "CreateBonusSound", "OnWin"})
        EXPECT_TRUE(SoundLibrary::Has(required)) << required;
    for (const auto& name : names) {
        const SoundClip clip = SoundLibrary::Get(name);
        EXPECT_FALSE(clip.IsMissing()) << name;
        EXPECT_GT(clip.Length(), 0.01f) << name;
        float peak = 0;
        ASSERT_EQ(clip.Data()->Samples().size(), clip.Data()->SampleCount()) << name;
        // The peak is taken over absolute values, so a clip that swings only below zero still
        // counts as audible.
        for (float s : clip.Data()->Samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name;
    }
}

TEST_F(AudioTest, ClipsAreHashableByIdentity) {
    const SoundClip a = SoundLibrary::Get("TokenFall");
    const SoundClip again = SoundLibrary::Get("TokenFall");
    const SoundClip b = SoundLibrary::Get("Explosion");
    EXPECT_EQ(a, again) << "the library hands out one buffer per name";
    std::unordered_map<SoundClip, int> lastPlayed;
    lastPlayed[a] = 1;
    // Same key as a, so this overwrites 1 with 2; with b added the map holds two entries, not
    // three.
    lastPlayed[again] = 2;
    lastPlayed[b] = 3;
    EXPECT_EQ(lastPlayed.size(), 2u);
    EXPECT_EQ(lastPlayed[a], 2);
    // Equal names and equal samples still make two different clips, because comparison goes by
    // buffer and not by content.
    EXPECT_NE(SoundClip::FromSamples("x", 100, {0.1f}), SoundClip::FromSamples("x", 100, {0.1f}));
}

TEST_F(AudioTest, OneShotsRecordClipVolumePitchAndFrame) {
    source->SetVolume(0.8f);
    source->SetPitch(1.2f);
    // Moves off frame 0, so the frame recorded below cannot be a mere default.
    engine.AdvanceFrames(3);
    // The scale multiplies the source's volume: 0.8 * 0.6 = 0.48. The next call gives no scale and
    // plays at the full 0.8.
    source->PlayOneShot(SoundLibrary::Get("TokenPopSound"), 0.6f);
    source->PlayOneShot(SoundLibrary::Get("TokenPopSound"));
    const auto played = Record().PlayedClip("TokenPopSound");
    ASSERT_EQ(played.size(), 2u) << "one-shots play on top of each other";
    EXPECT_NEAR(played[0].volume, 0.48f, 1e-5f);
    EXPECT_NEAR(played[1].volume, 0.8f, 1e-5f);
    EXPECT_EQ(played[0].pitch, 1.2f);
    EXPECT_EQ(played[0].frame, 3);
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, IsPlayingLastsForTheClipScaledByPitch) {
    const SoundClip clip = SoundClip::FromSamples("beep", 1000, std::vector<float>(500, 0.5f));  // 0.5 s
    source->SetClip(clip);
    source->SetPitch(2.0f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The checks at 0.2 s and 0.3 s lie on either side of the end at 0.5 / 2 = 0.25 s.
    engine.Advance(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    engine.Advance(0.1f);
    EXPECT_FALSE(source->IsPlaying()) << "twice as fast: a quarter of a second";
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndPlayRestartsTheMainClip) {
    source->SetClip(SoundLibrary::Get("TimerTick"));
    source->SetLoop(true);
    source->Play();
    engine.Advance(2.0f);
    EXPECT_TRUE(source->IsPlaying());
    // Play has one main voice per source: a second call stops the first voice and starts a new
    // one, whereas one-shots pile up.
    source->Play();
    ASSERT_EQ(Record().Played().size(), 2u);
    EXPECT_EQ(Record().Stopped(), std::vector<int>{Record().Played()[0].voice}) << "the first play was replaced";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // The voice replaced by the second Play and the one ended by Stop make two.
    EXPECT_EQ(Record().Stopped().size(), 2u);
    EXPECT_TRUE(Record().Played()[1].loop);
}

TEST_F(AudioTest, MissingClipIsSilentAndLoggedOnce) {
    LogCapture log;
    const std::string name = Fresh("NoSuchClipInAudioTest");
    const SoundClip missing = SoundLibrary::Get(name);
    EXPECT_TRUE(missing.IsMissing());
    source->PlayOneShot(missing);
    source->PlayOneShot(missing);
    EXPECT_TRUE(Record().Played().empty());
    EXPECT_FALSE(source->IsPlaying());
    int mentions = 0;
    // Each comparison adds 0 or 1, so this counts log entries that name the clip. One lookup and
    // two plays must together leave a single entry.
    for (const auto& e : log.Entries()) mentions += e.text.find(name) != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(AudioTest, InactiveSourcesStayQuietAndPlayOnAwakeIsOff) {
    source->SetClip(SoundLibrary::Get("OnWin"));
    EXPECT_FALSE(source->PlayOnAwake());
    source->Object().SetActive(false);
    // Requests made while the object is inactive are dropped, not held back for later.
    source->Play();
    source->PlayOneShot(source->Clip());
    EXPECT_TRUE(Record().Played().empty());
    source->SetPlayOnAwake(true);
    source->Object().SetActive(true);
    // The one entry comes from play on awake at activation; a delayed Play or one-shot from above
    // would make it more.
    EXPECT_EQ(Record().Played().size(), 1u);
    source->Object().SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "deactivation stops the source";
}

TEST_F(AudioTest, ListenerVolumeReachesTheOutputAndClamps) {
    AudioListener::SetVolume(0.0f);
    // A listener volume of 0 does not suppress the play: the voice is still recorded, with the
    // master volume it started under.
    source->PlayOneShot(SoundLibrary::Get("Swap"));
    EXPECT_EQ(Record().MasterVolume(), 0.0f);
    EXPECT_EQ(Record().Played()[0].masterVolume, 0.0f);
    // Values above 1 are cut to 1 before they reach the output.
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_EQ(Record().MasterVolume(), 1.0f);
}

TEST_F(AudioTest, VolumeChangesAndFadesReachPlayingVoices) {
    source->SetClip(SoundLibrary::Get("TimerTick"));
    source->SetLoop(true);
    source->Play();
    // Linear easing makes the halfway value easy to predict: after 0.5 s of a 1 s fade from 1 to
    // 0, the volume is 0.5.
    DOFade(*source, 0.0f, 1.0f).SetEase(EaseKind::Linear);
    engine.Advance(0.5f);
    EXPECT_NEAR(source->Volume(), 0.5f, 0.05f);
    // The record keeps two volumes: currentVolume follows the source while the voice plays, and
    // volume stays as it was when requested.
    EXPECT_NEAR(Record().Played()[0].currentVolume, 0.5f, 0.05f);
    EXPECT_EQ(Record().Played()[0].volume, 1.0f) << "the request itself is kept";
    // Muting acts on the voice already playing, not only on later ones.
    source->SetMute(true);
    EXPECT_EQ(Record().Played()[0].currentVolume, 0.0f);
}

TEST_F(AudioTest, TemplateFieldsConfigureASource) {
    auto* s = engine.CreateObject("Configured")->AddComponent<SoundSource>();
    // The clip is given by its library name. The numbers are parsed as doubles and stored as
    // floats, so they are compared with EXPECT_FLOAT_EQ.
    s->Configure(Json::parse(R"({"clip": "Explosion", "volume": 0.3, "pitch": 0.9, "loop": true})"));
    EXPECT_EQ(s->Clip().Name(), "Explosion");
    EXPECT_FLOAT_EQ(s->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(s->Pitch(), 0.9f);
    EXPECT_TRUE(s->Loop());
}

TEST(AudioSynth, SweepsNotesAndWavFilesDecode) {
    SynthDescription d;
    d.wave = "square";
    d.frequency = 100;
    d.duration = 0.1f;
    d.volume = 1;
    d.attack = 0;
    d.release = 0;
    // 0.1 s at 1000 samples a second gives 100 samples. A 100 Hz wave repeats every 10 of them, so
    // sample 2 lies in the high half and sample 7 in the low half; with no attack or release both
    // have full height.
    const auto samples = SynthesizeClip(d, 1000);
    ASSERT_EQ(samples.size(), 100u);
    EXPECT_EQ(samples[2], 1.0f);
    EXPECT_EQ(samples[7], -1.0f);
    // A list of notes replaces the single tone and its duration: 3 notes of 0.05 s at 1000 samples
    // a second make 150 samples.
    d.notes = {100, 200, 300};
    d.noteDuration = 0.05f;
    EXPECT_EQ(SynthesizeClip(d, 1000).size(), 150u);

    // 16-bit stereo WAV with two frames: (+half, +half) and (-full, 0).
    std::vector<unsigned char> wav = {'R', 'I', 'F', 'F', 0, 0,    0,    0,    'W',  'A',  'V',  'E',  'f',
                                      'm', 't', ' ', 16,  0, 0,    0,    1,    0,    2,    0,    0x44, 0xAC,
                                      0,   0,   0,   0,   0, 0,    4,    0,    16,   0,    'd',  'a',  't',
                                      'a', 8,   0,   0,   0, 0x00, 0x40, 0x00, 0x40, 0x00, 0x80, 0x00, 0x00};
    int rate = 0;
    std::vector<float> out;
    ASSERT_TRUE(DecodeWav(wav, rate, out));
    EXPECT_EQ(rate, 44100);
    // Each stereo frame is averaged into one mono sample: (0.5 + 0.5) / 2 = 0.5 and (-1 + 0) / 2 =
    // -0.5.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);
    EXPECT_NEAR(out[1], -0.5f, 1e-4f);
    // Data too short to hold a header is refused by the return value.
    EXPECT_FALSE(DecodeWav({'n', 'o'}, rate, out));
}

TEST(AudioLibrary, MissingWavFileIsSilentAndLogged) {
    PlatformTest::TempFolder dir;
    // Only the catalogue is written, so the clip is known by name while the file it refers to does
    // not exist.
    dir.Put("sounds/catalogue.json", R"({"clips": {"Recorded": {"file": "sounds/recorded.wav"}}})");
    FileSystem::SetAppDataPath(dir.Path());
    ResourceStore::SetRoot("");
    // Comes after the paths are set, so that the next lookup loads the catalogue from the
    // temporary folder.
    SoundLibrary::Reset();
    LogCapture log;
    const SoundClip clip = SoundLibrary::Get("Recorded");
    EXPECT_TRUE(clip.IsMissing());
    EXPECT_TRUE(log.Contains("recorded.wav"));
    // The path goes back before the second Reset, or the library could load the temporary
    // catalogue again. Finding Explosion afterwards proves that the usual catalogue is back for
    // later tests.
    FileSystem::SetAppDataPath("");
    SoundLibrary::Reset();
    EXPECT_FALSE(SoundLibrary::Get("Explosion").IsMissing());
}

}  // namespace
}  // namespace Platform
