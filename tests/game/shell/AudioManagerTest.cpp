/*
 * Checks the audio manager on a headless engine whose sound output keeps a record of the clips
 * started, so a test can count plays and read their volumes. Time moves in two ways: the clock is
 * advanced directly where the gap between two starts matters, and frames are run where fades or
 * delayed sounds have to progress. The switches are tested from the settings record down to the
 * channel volumes and the stored preferences.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/AppSettingsJson.h"
#include "game/shell/AudioManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/Backend.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiSoundPlayer.h"

namespace {

using Mirelock::App::Audio::AudioManager;
using Platform::Duration;

class AudioManagerTest : public ShellTest::ShellTestBase {
protected:
    Platform::RecordingAudioOutput& Record() {
        // The cast to a reference throws std::bad_cast when the engine runs on another backend, so
        // a wrong setup fails at once.
        return dynamic_cast<Platform::HeadlessBackend&>(Engine().Backend()).Sounds();
    }
    int Plays(const std::string& clip) { return static_cast<int>(Record().PlayedClip(clip).size()); }
    Platform::SoundClip Clip(const char* name) { return Platform::SoundLibrary::Get(name); }
};

TEST_F(AudioManagerTest, AClipStartedAgainWithin80MsPlaysOnce) {
    auto* audio = AudioManager::Instance();
    struct Case {
        int gapMs;
        int plays;
    };
    // The window is half open: at 79 ms the second start is dropped, at exactly 80 ms it plays.
    for (const Case& c : {Case{50, 1}, Case{79, 1}, Case{80, 2}, Case{100, 2}}) {
        Record().ClearRecord();
        // A whole second puts the previous case's last start well outside the window; otherwise it
        // could swallow this case's first one.
        _clock.Advance(Duration::FromSeconds(1));
        audio->PlayOneShot(Clip("HitSound"), 1.0f);
        _clock.Advance(Duration::FromMilliseconds(c.gapMs));
        audio->PlayOneShot(Clip("HitSound"), 1.0f);
        EXPECT_EQ(Plays("HitSound"), c.plays) << c.gapMs << " ms apart";
    }
    Record().ClearRecord();
    _clock.Advance(Duration::FromSeconds(1));
    audio->PlayOneShot(Clip("HitSound"), 1.0f);
    audio->PlayOneShot(Clip("HealSound"), 1.0f);  // different clips at the same moment both play
    EXPECT_EQ(Plays("HitSound") + Plays("HealSound"), 2);
}

TEST_F(AudioManagerTest, BoardSoundsPlayOneFrameLater) {
    auto* audio = AudioManager::Instance();
    const Platform::SoundClip clip = Clip("MagicSound");
    Quorvane::Match3::IAudioHandler& board = *audio;  // how the board's core sees it
    board.PlayOneShot(&clip, 0.6f, 0.0f);
    EXPECT_EQ(Plays("MagicSound"), 0);
    Engine().AdvanceFrames(1);
    // An assertion that stops the test, since the next line reads element 0.
    ASSERT_EQ(Plays("MagicSound"), 1);
    EXPECT_FLOAT_EQ(Record().PlayedClip("MagicSound")[0].volume, 0.6f);
}

TEST_F(AudioManagerTest, TheSameAmbienceAgainIsNeitherRestartedNorFaded) {
    auto* audio = AudioManager::Instance();
    audio->PlayInBackground(0, Clip("MenuAmbience"), -1);
    Frames(2.5f);
    EXPECT_FLOAT_EQ(audio->GetChannel(0)->Volume(), 1.0f);  // faded in over 2 s
    audio->PlayInBackground(0, Clip("MenuAmbience"), -1);
    EXPECT_EQ(Plays("MenuAmbience"), 1);
    EXPECT_FLOAT_EQ(audio->GetChannel(0)->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, WithMusicOffALoopWithItsOwnScaleStillPlaysUntilTheNextMusicUpdate) {
    Platform::PrefsStore::SetFloat("music_volume", 0.0f);
    auto* audio = AudioManager::Instance();
    audio->PlayInBackground(0, Clip("MenuAmbience"), -1);
    audio->PlayInBackground(1, Clip("HealSound"), 1);
    Frames(2.5f);
    EXPECT_FLOAT_EQ(audio->GetChannel(0)->Volume(), 0.0f);
    // Channel 1 keeps 0.3 although the stored music volume is 0, while channel 0 follows that
    // volume down to silence.
    EXPECT_FLOAT_EQ(audio->GetChannel(1)->Volume(), 0.3f);
    // The music switch through the settings record: channel 1 goes silent until its next loop starts.
    Mirelock::App::Json::AppSettingsJson settings;
    settings.isMusicOn = true;
    settings.ToggleMusic();
    EXPECT_FLOAT_EQ(audio->GetChannel(1)->Volume(), 0.0f);
    // The fallback is the opposite of the expected value, so a missing key fails here.
    EXPECT_EQ(Platform::PrefsStore::GetFloat("music_volume", 1.0f), 0.0f);
}

TEST_F(AudioManagerTest, SoundOffMutesEffectsAndTheInterfaceSounds) {
    auto* audio = AudioManager::Instance();
    Mirelock::App::Json::AppSettingsJson settings;
    // The first toggle has to mute, so this relies on a fresh record starting with sound on.
    settings.ToggleSound();
    EXPECT_FLOAT_EQ(audio->FxChannel()->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Platform::UiSoundPlayer::Instance()->Volume(), 0.0f);
    settings.ToggleSound();
    EXPECT_FLOAT_EQ(audio->FxChannel()->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Platform::UiSoundPlayer::Instance()->Volume(), 1.0f);
    EXPECT_EQ(Platform::PrefsStore::GetFloat("fx_volume", 0.0f), 1.0f);
}

TEST_F(AudioManagerTest, ASmoothStopLeavesTheChannelStoppedAtItsFormerVolume) {
    auto* audio = AudioManager::Instance();
    audio->PlayInBackground(1, Clip("HealSound"), 1);
    Frames(2.5f);
    audio->SmoothStop(1);
    // One second into the stop the channel is quieter but still playing; by 2.1 seconds it has
    // ended.
    Frames(1.0f);
    EXPECT_LT(audio->GetChannel(1)->Volume(), 0.3f);
    EXPECT_TRUE(audio->GetChannel(1)->IsPlaying());
    Frames(1.1f);
    EXPECT_FALSE(audio->GetChannel(1)->IsPlaying());
    // The volume from before the fade is put back once the channel has stopped, so the fade leaves
    // no trace in it.
    EXPECT_FLOAT_EQ(audio->GetChannel(1)->Volume(), 0.3f);
}

TEST_F(AudioManagerTest, TheManagerAndTheInterfacePlayerSurviveSceneLoads) {
    auto* audio = AudioManager::Instance();
    EXPECT_EQ(audio->Object().GetScene(), &Engine().PersistentScene());
    EXPECT_EQ(Platform::UiSoundPlayer::Instance()->Object().GetScene(), &Engine().PersistentScene());
    EXPECT_EQ(audio->Object().Name(), "[AudioManager]*lazy");
}

}  // namespace
