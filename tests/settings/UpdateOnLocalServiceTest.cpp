// The update against the local Zerva service as the demo serves it: its
// version check names a newer release whose file lies on its secure media
// server. The file comes down in the background and then, as a player meets
// it, 立即更新 is pressed by the keys where it is offered (the update page,
// the prompt on a page, a forced update's prompt at the start): a file that
// was changed meanwhile (one byte, its size and time kept) is told in the
// update's failure words with 重试, which downloads it again and hands it
// over; and the notice of where a handed-over file lies takes no key or pad
// press struck in its first half second.
#include "UpdateTestSupport.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "DemoServiceFixture.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "net/HttpSettings.h"
#include "settings/CheckUpdateProgressDialog.h"
#include "settings/CheckUpdateScene.h"
#include "settings/UpdateFileDialog.h"
#include "settings/Updater.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "testing/Patience.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

namespace {

using namespace update_test;
using cocos2d::Director;
namespace fs = std::filesystem;

const char* const kPad = "update service pad";
constexpr int kPadId = 21;
// The demo's client installer among its downloads, and its size.
const char* const kSetup = "/downloads/ZervaClientSetup.exe";
constexpr std::uint64_t kSetupSize = 2 * 1024 * 1024;

class UpdateOnLocalService : public localservice::DemoServiceFixture<UpdateFixture> {
protected:
    void SetUp() override {
        DemoServiceFixture::SetUp();
        if (HasFatalFailure()) return;
        // The client trusts the service's authority, as its settings say.
        HttpSettings::setCaFile(service.secureMedia().caFile());
        cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "update-service-pad");
    }
    void TearDown() override {
        cocos2d::Controller::removeAllControllers();
        DemoServiceFixture::TearDown();
    }

    // The demo's latest release made a newer one, its file the demo's
    // installer over https with that file's digest.
    void announceNewerRelease(bool forced) {
        const std::string url = service.secureMediaUrl() + kSetup;
        const std::string digest = digestOf(kSetupSize);
        service.changeState([&](Json::Value& state) {
            Json::Value& latest = state["accounts"]["answers"]["Anony/client_ver"]["ver"]["latest"];
            latest["ver"] = kRunningVersion + 1;
            latest["name"] = "1.0.1";
            latest["desc"] = "<p>更快的启动</p>";
            latest["url"] = url;
            latest["md5"] = digest;
            latest["force_update"] = forced ? 2 : 0;
        });
    }
    int downloads() { return service.secureMedia().hits(kSetup); }

    // The first page checks, and the file comes down by itself behind it.
    void startWithTheFileDownloaded(bool forced) {
        announceNewerRelease(forced);
        run(ZervaScene::create());
        ASSERT_TRUE(checkAnswered(0));
        ASSERT_TRUE(pumpUntil([] { return Updater::getInstance()->isDownloadFinished(); }));
        ASSERT_EQ(downloads(), 1);
        pump.frames(2);
    }
    std::vector<CheckUpdateProgressDialog*> failureNotices() const {
        std::vector<CheckUpdateProgressDialog*> found;
        for (auto* dialog : shown<CheckUpdateProgressDialog>()) {
            if (dialog->isShowingFailure()) found.push_back(dialog);
        }
        return found;
    }
    void pad(int key, bool down) {
        cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, down, "update-service-pad");
    }
};

// Where the player presses 立即更新 on the file that was changed, and
// whether he answers the notice with 重试 or with 稍后再说 and then the
// prompt's 立即更新 once more.
enum class Where { UpdatePage, PromptOnAPage, ForcedPromptAtTheStart };
enum class Answer { Retry, LaterThenUpdateAgain };
struct Place {
    const char* name;
    Where where;
    Answer answer;
};

class UpdateCheckFailureTest : public UpdateOnLocalService, public ::testing::WithParamInterface<Place> {};

TEST_P(UpdateCheckFailureTest, AFileThatFailsItsLastCheckIsToldWithRetryWhichDownloadsAndHandsItOver) {
    const Where where = GetParam().where;
    const bool forced = where == Where::ForcedPromptAtTheStart;
    startWithTheFileDownloaded(forced);
    if (HasFatalFailure()) return;
    const std::string path = Updater::getInstance()->getFilePath();
    changeOneByteOf(path, 1000);

    if (where == Where::UpdatePage) {
        auto* page = CheckUpdateScene::create();
        Director::getInstance()->pushScene(page);
        pump.frames(2);
        ASSERT_TRUE(page->getUpdateButton()->isVisible());
        pressFocused(page->getUpdateButton());
    } else {
        ASSERT_TRUE(pumpUntil([&] { return prompt() != nullptr; })) << "the prompt stands on the first page";
        pressFocused(prompt()->getUpdateButton());
    }
    ASSERT_TRUE(pumpUntil([&] { return !failureNotices().empty() || Director::getInstance()->isEnded(); }));
    pump.frames(2);
    if (forced) {
        EXPECT_NE(dynamic_cast<CheckUpdateScene*>(runningPage()), nullptr) << "the forced update's page came";
    }
    EXPECT_FALSE(Director::getInstance()->isEnded()) << "the changed file was handed over";
    EXPECT_TRUE(spawned.empty());
    EXPECT_FALSE(fs::exists(path)) << "the changed file is not kept";
    ASSERT_EQ(failureNotices().size(), 1u) << "one notice tells it";
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u) << "and no progress beside it";
    CheckUpdateProgressDialog* notice = failureNotices()[0];
    EXPECT_EQ(titleOf(notice), "更新下载失败");
    EXPECT_EQ(notice->getTipText()->getString(), "下载的文件未通过校验");
    EXPECT_EQ(notice->getLeaveButton()->getTitleText(), forced ? "退出程序" : "稍后再说");
    ASSERT_TRUE(notice->getRetryButton()->isVisible());
    EXPECT_EQ(notice->getRetryButton()->getTitleText(), "重试");
    // It stands until the player answers it.
    pump.advance(1);
    ASSERT_EQ(failureNotices().size(), 1u);
    EXPECT_EQ(downloads(), 1) << "nothing was downloaded again unasked";

    if (GetParam().answer == Answer::Retry) {
        pressFocused(notice->getRetryButton());
    } else {
        // 稍后再说 leaves the prompt standing; its 立即更新 now downloads the
        // file under the progress instead of silently.
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
        pressFocused(notice->getLeaveButton());
        pump.frames(2);
        ASSERT_TRUE(shown<CheckUpdateProgressDialog>().empty());
        ASSERT_NE(prompt(), nullptr);
        pressFocused(prompt()->getUpdateButton());
        ASSERT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u) << "the download again shows no progress";
        EXPECT_FALSE(shown<CheckUpdateProgressDialog>()[0]->isShowingFailure());
    }
    ASSERT_TRUE(pumpUntil([] { return Director::getInstance()->isEnded(); })) << "the download again ends with the hand-over";
    EXPECT_EQ(downloads(), 2) << "downloaded again";
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", updateFolder.substr(0, updateFolder.size() - 1)}));
    EXPECT_TRUE(Updater::getInstance()->verifyFile()) << "the file handed over is the one announced";
}

INSTANTIATE_TEST_SUITE_P(
    Places, UpdateCheckFailureTest,
    ::testing::Values(Place{"UpdatePage", Where::UpdatePage, Answer::Retry},
                      Place{"PromptOnAPage", Where::PromptOnAPage, Answer::Retry},
                      Place{"PromptOnAPageAnsweredLater", Where::PromptOnAPage, Answer::LaterThenUpdateAgain},
                      Place{"ForcedPromptAtTheStart", Where::ForcedPromptAtTheStart, Answer::Retry}),
    [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

// The notice ends the client, so what the player strikes as it comes is not
// his answer: Return (or the pad's A) struck every 25 ms from 立即更新 on, or
// Escape (or B) struck as the notice comes, leaves it standing through its
// first half second, with the path to read; the first strike after it ends
// the client.
enum class Strike { Return, PadA, Escape, PadB };
struct Striker {
    const char* name;
    Strike strike;
};

class UpdateNoticeStrikesTest : public UpdateOnLocalService, public ::testing::WithParamInterface<Striker> {
protected:
    void press(Strike strike, bool down) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        auto* input = cocos2d::InputInjector::getInstance();
        switch (strike) {
        case Strike::PadA: pad(cocos2d::Controller::BUTTON_A, down); return;
        case Strike::PadB: pad(cocos2d::Controller::BUTTON_B, down); return;
        case Strike::Return:
        case Strike::Escape: {
            const Key key = strike == Strike::Return ? Key::KEY_ENTER : Key::KEY_ESCAPE;
            if (down) {
                input->keyPressed(key);
            } else {
                input->keyReleased(key);
            }
            return;
        }
        }
    }
    // Down and up again within 25 ms.
    void strike(Strike strike) {
        press(strike, true);
        pump.step(0.0125);
        press(strike, false);
        pump.step(0.0125);
    }
};

TEST_P(UpdateNoticeStrikesTest, KeysStruckFromUpdateOnDoNotCloseTheNoticeInItsFirstHalfSecond) {
    const Strike key = GetParam().strike;
    // Escape and B would leave the update page: 立即更新 takes Return or A.
    const Strike onThePage = key == Strike::PadA || key == Strike::PadB ? Strike::PadA : Strike::Return;
    OpenerOnPath none{OpenerOnPath::Nothing{}};
    startWithTheFileDownloaded(false);
    if (HasFatalFailure()) return;
    auto* page = CheckUpdateScene::create();
    Director::getInstance()->pushScene(page);
    pump.frames(2);
    ASSERT_TRUE(page->getUpdateButton()->isFocused());

    // From 立即更新 on, until the notice is there.
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (shown<UpdateFileDialog>().empty() && !Director::getInstance()->isEnded() &&
           std::chrono::steady_clock::now() < deadline) {
        strike(onThePage);
    }
    ASSERT_EQ(shown<UpdateFileDialog>().size(), 1u);
    UpdateFileDialog* notice = shown<UpdateFileDialog>()[0];
    const double shownAt = pump.now();
    while (pump.now() - shownAt < Dialog::kSettleSeconds - 0.05) {
        strike(key);
        ASSERT_FALSE(Director::getInstance()->isEnded()) << "ended " << pump.now() - shownAt << " s after the notice";
    }
    ASSERT_EQ(shown<UpdateFileDialog>().size(), 1u) << "the notice went";
    EXPECT_TRUE(notice->getConfirmButton()->isFocused());
    EXPECT_EQ(notice->getPathText()->getString(), Updater::getInstance()->getFilePath());

    pump.advance(0.1);
    strike(key);
    EXPECT_TRUE(pumpUntil([] { return Director::getInstance()->isEnded(); })) << "the strike after the half second";
}

INSTANTIATE_TEST_SUITE_P(Strikes, UpdateNoticeStrikesTest,
                         ::testing::Values(Striker{"Return", Strike::Return}, Striker{"PadA", Strike::PadA},
                                           Striker{"Escape", Strike::Escape}, Striker{"PadB", Strike::PadB}),
                         [](const ::testing::TestParamInfo<Striker>& info) { return std::string(info.param.name); });

}  // namespace
