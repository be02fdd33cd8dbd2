// The update's dialogs: the release notes' cleaning (the same in the notes
// dialog and the prompt), the progress bar following the updater, and a
// failed or finished download closing the progress.
#include "UpdateTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/Global.h"
#include "settings/CheckUpdateInfoDialog.h"
#include "settings/CheckUpdateProgressDialog.h"
#include "settings/Updater.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/CocosGUI.h"
#include "ui/ProcessWidget.h"
#include "ui/ZervaScene.h"

namespace {

using namespace update_test;
using cocos2d::Director;

class UpdateDialogsTest : public UpdateFixture {
protected:
    float barOf(CheckUpdateProgressDialog* dialog) {
        auto* strip = dynamic_cast<StripHorizontalProcessWidget*>(dialog->getProgressBar());
        return strip ? strip->getProgress() : -1;
    }
    // A forced update of `size` bytes, served in pieces of 16 KiB with a
    // pause after each, announced and checked on a page.
    bool announceSlowForcedUpdate(std::uint64_t size, int pauseMs, int delayMs) {
        testserver::HttpTestReply slow = testserver::HttpTestReply::generatedBody(size);
        slow.pieceSize = 16 * 1024;
        slow.pauseMs = pauseMs;
        slow.delayMs = delayMs;
        serveUpdate(size);
        files.setReply("/updates/setup_1.0.1.exe", slow);
        Global::setNetworkState(0);
        Release forced;
        forced.forceUpdate = 2;
        announce(forced);
        run(ZervaScene::create());
        return checkAnswered(0);
    }
    CheckUpdateProgressDialog* showProgress() {
        auto* dialog = CheckUpdateProgressDialog::create(nullptr);
        dialog->setDismissOnBack(false);
        dialog->setDismissOnTouchOutside(false);
        dialog->show();
        pump.frames(1);
        return dialog;
    }
};

TEST_F(UpdateDialogsTest, ReleaseNotesLoseTheirParagraphAndBreakMarksInNineStepsAndKeepEverythingElse) {
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>One</p><p>Two</p>", "OneTwo"},
        {"fast&nbsp;start", "faststart"},
        {"&ldquo;quoted&rdquo;", "\"quoted\""},
        {"a<br>b<br >c<br/>d<br />e", "abcde"},
        {"<BR>upper<P>and <b>bold</b>", "<BR>upper<P>and <b>bold</b>"},
        {"<b<p>r>tag", "tag"},  // the paragraph mark inside a break mark leaves a break mark for step 2
        {"<<br>p>x", "<p>x"},  // a paragraph mark made by step 2 comes after step 1 and stays
        {"&amp; <p class=\"x\">kept</p>", "&amp; <p class=\"x\">kept"},
        {"&nb&nbsp;sp;", "&nbsp;"},  // a mark brought together by a step's own removal is not seen by that step
        {"plain text", "plain text"},
        {"", ""},
    };
    run(ZervaScene::create());
    auto* notes = CheckUpdateInfoDialog::create(nullptr);
    auto* prompt = ZervaUpdateTipsDialog::create(nullptr);
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(prompt, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        notes->setContentText(c.html);
        prompt->setContentText(c.html);
        EXPECT_EQ(notes->getNotesText()->getString(), c.text);
        EXPECT_EQ(prompt->getNotesText()->getString(), c.text);
    }
}

TEST_F(UpdateDialogsTest, TheBarFollowsTheDownloadFromZeroToOne) {
    ASSERT_TRUE(announceSlowForcedUpdate(512 * 1024, 10, 300));
    Updater::getInstance()->downloadIfIdle();
    CheckUpdateProgressDialog* dialog = showProgress();
    dialog->retain();
    EXPECT_FLOAT_EQ(barOf(dialog), 0.0f) << "nothing received yet";
    bool between = false;
    ASSERT_TRUE(pumpUntil([&] {
        const float bar = barOf(dialog);
        EXPECT_LE(bar, 1.0f);
        between = between || (bar > 0 && bar < 1);
        return dialog->getParent() == nullptr;
    })) << "the dialog closes once the file is in";
    EXPECT_TRUE(between);
    EXPECT_TRUE(Updater::getInstance()->isDownloadFinished());
    EXPECT_TRUE(spawned.empty()) << "a forced update is handed over by the prompt, not by the progress";
    EXPECT_FALSE(Director::getInstance()->isEnded());
    dialog->release();
}

// Between the download's reports the progress rests; each report wakes it
// by itself and the next frame moves the bar.
TEST_F(UpdateDialogsTest, TheProgressRestsBetweenReportsAndEachReportMovesTheBar) {
    ASSERT_TRUE(announceSlowForcedUpdate(64 * 1024, 150, 0));
    CheckUpdateProgressDialog* dialog = showProgress();
    const cocos2d::RefPtr<CheckUpdateProgressDialog> held(dialog);
    cocos2d::Scheduler* scheduler = Director::getInstance()->getScheduler();
    ASSERT_TRUE(pumpUntil([&] { return scheduler->secondsUntilDue() > 0; })) << "before the download";
    Updater::getInstance()->downloadIfIdle();
    std::vector<std::string> seen;
    ASSERT_TRUE(followAtRest([&] { return std::to_string(barOf(dialog)); },
                             [&] { return dialog->getParent() == nullptr; }, seen));
    EXPECT_GE(seen.size(), 3u) << "the bar moved with the reports";
    EXPECT_TRUE(Updater::getInstance()->isDownloadFinished());
}

TEST_F(UpdateDialogsTest, AFailedDownloadClosesTheProgressWithANotice) {
    serveUpdate(4096);
    files.setReply("/updates/setup_1.0.1.exe", testserver::HttpTestReply::text(404, "not found"));
    Global::setNetworkState(0);
    announce(Release{});
    run(ZervaScene::create());
    ASSERT_TRUE(checkAnswered(0));
    CheckUpdateProgressDialog* dialog = showProgress();
    Updater::getInstance()->downloadIfIdle();
    ASSERT_TRUE(pumpUntil([&] { return shown<CheckUpdateProgressDialog>().empty(); }));
    (void)dialog;
    EXPECT_EQ(toasts(), std::vector<std::string>{"更新下载失败，请稍后重试"});
    EXPECT_EQ(count("updater_event_downloadfailed"), 1);
}

}  // namespace
