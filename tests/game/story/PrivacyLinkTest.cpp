// The privacy notice's link: a tap opens the makers' privacy page on the host the app settings name, and the
// notice stays up until its OK.
#include <gtest/gtest.h>

#include <string>

#include "StoryFixture.h"
#include "game/shell/windows/OpenPrivacyPolicyButton.h"
#include "game/story/StorySteps.h"
#include "platform/app/AppHost.h"

namespace {

using Mirelock::UI::VeskStory::Privacy::OpenPrivacyPolicyButton;
using Mirelock::VeskStory::StorySteps;

class PrivacyLinkTest : public StoryTest::StoryTestBase {};

// The shipped host is checked first, because the test then replaces that setting. The second
// address differs in its host alone; scheme and page stay the same.
TEST_F(PrivacyLinkTest, TheLinkOpensThePrivacyPageOfTheSettingsHostAndLeavesTheNoticeUp) {
    EXPECT_EQ(OpenPrivacyPolicyButton::PrivacyPageUrl(), "https://mirelock.example.com/privacy.html")
        << "the shipped setting";
    Platform::AppHost::SetSetting(OpenPrivacyPolicyButton::PrivacyHostSetting, "legal.example.org");
    // The step runs as a routine that lasts as long as the notice, so its handle shows at the end
    // whether the story is still waiting.
    Platform::RoutineHandle handle = Run(StorySteps::ShowPrivacyPolicy());
    Seconds(0.5f);
    auto windows = WindowsNamed("PrivacyNotice");
    ASSERT_EQ(windows.size(), 1u);
    auto* link = windows.front()->Object().GetComponentInChildren<OpenPrivacyPolicyButton>();
    ASSERT_NE(link, nullptr) << "the notice carries the link";

    Tap(link->Object().Node().Position());
    // Stops the test when nothing was opened, since the next line reads the last entry of the
    // list.
    ASSERT_FALSE(Platform::AppHost::OpenedUrls().empty());
    EXPECT_EQ(Platform::AppHost::OpenedUrls().back(), "https://legal.example.org/privacy.html");
    // Leaves time for a closing to show before the notice and the routine are checked.
    Seconds(0.6f);
    EXPECT_FALSE(windows.front()->isClosedAlready) << "only its OK closes the notice";
    EXPECT_TRUE(handle.IsRunning());
}

}  // namespace
