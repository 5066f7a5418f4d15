// The engine's own sound player: its channels play through the sound layer, the switches follow PrefsStore, and
// the boosters' sounds go through it.
#include <gtest/gtest.h>

#include <string>

#include "engine/control/GloveBooster.h"
#include "engine/core/BoardUIServices.h"
#include "engine/goals_ui/AudioManager.h"
#include "engine/goals_ui/M3UIController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/Backend.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "tests/platform/TempFolder.h"

namespace {

using Quorvane::Match3::UI2018::AudioManager;

// The preferences, the data path and the listener's volume are static and outlive a test. The
// constructor therefore points the path at an empty folder before reloading, and sets the volume
// back to 1, which one of the tests lowers.
class EngineAudioManagerTest : public ::testing::Test {
protected:
    EngineAudioManagerTest() {
        Platform::FileSystem::SetPersistentDataPath(temp.Path());
        Platform::PrefsStore::Reload();
        Platform::AudioListener::SetVolume(1.0f);
    }
    ~EngineAudioManagerTest() override {
        Platform::PrefsStore::Reload();
        Platform::FileSystem::SetPersistentDataPath({});
    }

    Platform::RecordingAudioOutput& Record() {
        // The cast to a reference throws if the engine runs on another backend, so a wrong setup
        // fails at once.
        return dynamic_cast<Platform::HeadlessBackend&>(engine.Backend()).Sounds();
    }
    static Platform::SoundClip Clip(const char* name) { return Platform::SoundLibrary::Get(name); }

    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    PlatformTest::TempFolder temp;
    Platform::Engine engine;
};

TEST_F(EngineAudioManagerTest, AStoredSwitchAbove0IsOn) {
    // Stored before the first Instance() call, because the manager reads its switches while it is
    // being set up. The value is used as on or off, so 0.4 becomes a full 1 and not a volume of
    // 0.4.
    Platform::PrefsStore::SetFloat("music_volume", 0.4f);
    Platform::PrefsStore::SetFloat("fx_volume", 0.0f);
    AudioManager* audio = AudioManager::Instance();
    EXPECT_EQ(audio->_musicVolume, 1.0f);
    EXPECT_EQ(audio->_fxVolume, 0.0f);
    EXPECT_FLOAT_EQ(audio->FxChannel()->Volume(), 0.0f);
}

TEST_F(EngineAudioManagerTest, EffectsPlayAtTheCallersScaleAndBackgroundsFadeInToAThird) {
    Platform::AudioListener::SetVolume(0.5f);
    AudioManager* audio = AudioManager::Instance();
    audio->PlayOneShot(Clip("HitSound"), 0.8f);
    const auto hits = Record().PlayedClip("HitSound");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(hits[0].oneShot);
    EXPECT_FLOAT_EQ(hits[0].volume, 0.5f * 0.8f) << "master x scale: channel 2's factor is 1";

    audio->PlayInBackground(0, Clip("MenuAmbience"));
    // Waits out the fade-in. The channel then stands at 0.5 x 0.3 = 0.15, the master volume times
    // the background's share.
    engine.Advance(2.5f);
    EXPECT_FLOAT_EQ(audio->GetChannel(0)->Volume(), 0.5f * 0.3f);
    EXPECT_TRUE(audio->GetChannel(0)->IsPlaying());
    // The channels are numbered 0 to 2, and a number beyond them gives null instead of failing.
    EXPECT_EQ(audio->GetChannel(3), nullptr);
}

TEST_F(EngineAudioManagerTest, TheClipAlreadyPlayingIsNeitherRestartedNorFaded) {
    AudioManager* audio = AudioManager::Instance();
    audio->PlayInBackground(1, Clip("MenuAmbience"));
    engine.Advance(2.5f);
    // Asking again for the clip that is playing must do nothing: a restart would add a second
    // entry to the record, and a new fade would pull the volume below 0.3.
    audio->PlayInBackground(1, Clip("MenuAmbience"));
    EXPECT_EQ(Record().PlayedClip("MenuAmbience").size(), 1u);
    EXPECT_FLOAT_EQ(audio->GetChannel(1)->Volume(), 0.3f);
    audio->SmoothStopAllMusic();
    engine.Advance(2.5f);
    EXPECT_FALSE(audio->GetChannel(1)->IsPlaying());
    // Without this the channel would stay at the 0 its fade ended on.
    EXPECT_FLOAT_EQ(audio->GetChannel(1)->Volume(), 0.3f) << "a smooth stop gives the channel its volume back";
}

TEST_F(EngineAudioManagerTest, ASetupListenerKeepsTheSwitchesToItself) {
    Platform::PrefsStore::SetFloat("music_volume", 0.0f);
    int told = 0;
    // Subscribed before Instance(), since setup happens inside that call. Having a listener is
    // what makes the manager leave the stored 0 unread.
    const auto token = AudioManager::OnSetupComplete.Subscribe([&] { ++told; });
    AudioManager* audio = AudioManager::Instance();
    // The event is static while the callback refers to a local counter, so it must be removed
    // before the test returns.
    AudioManager::OnSetupComplete.Unsubscribe(token);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(audio->_musicVolume, 1.0f) << "PrefsStore was not read";
}

TEST_F(EngineAudioManagerTest, TheGlovesWhooshPlaysOnceThroughIt) {
    Quorvane::Match3::UI::RegisterBoardUI();
    Platform::SceneObject* gloveObject = engine.CreateObject("Glove");
    auto* glove = gloveObject->AddComponent<Quorvane::Match3::Control::GloveController>();
    // Kept in a named local because Swap takes its address; the clip has to live until the sound
    // has started.
    const Platform::SoundClip whoosh = Clip("TokenFall");
    glove->Swap(Platform::Vec3(10, 0, 0), &whoosh, 0.2f);
    engine.Advance(0.5f);
    const auto played = Record().PlayedClip("TokenFall");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0].volume, 1.0f);
    // The manager was not created by the test. Its object's name shows that it came into being on
    // first use.
    EXPECT_EQ(AudioManager::Instance()->FxChannel()->Object().Name(), "[AudioManager]*lazy");
}

}  // namespace
