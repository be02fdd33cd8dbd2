// The update's dialogs: the release notes' cleaning (the same in the notes
// dialog and the prompt), the progress bar following the updater, a
// finished download closing the progress and a failed one (a stalled one
// among them) turning it into its notice with the ways on.
#include "UpdateTestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "api_support/ScreenPixels.h"
#include "core/Global.h"
#include "http/TestCertificates.h"
#include "net/HttpSettings.h"
#include "net/HttpWorker.h"
#include "testing/Patience.h"
#include "settings/CheckUpdateInfoDialog.h"
#include "settings/CheckUpdateProgressDialog.h"
#include "settings/CheckUpdateScene.h"
#include "settings/UpdateFileDialog.h"
#include "settings/Updater.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/ZervaButton.h"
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
    void SetUp() override {
        UpdateFixture::SetUp();
        connectPad();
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

TEST_F(UpdateDialogsTest, AFailedDownloadTurnsTheProgressIntoItsNoticeWithTheReason) {
    serveUpdate(4096);
    files.setReply("/updates/setup_1.0.1.exe", testserver::HttpTestReply::text(404, "not found"));
    Global::setNetworkState(0);
    announce(Release{});
    run(ZervaScene::create());
    ASSERT_TRUE(checkAnswered(0));
    CheckUpdateProgressDialog* dialog = showProgress();
    Updater::getInstance()->downloadIfIdle();
    ASSERT_TRUE(pumpUntil([&] { return dialog->isShowingFailure(); }));
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u) << "the notice stays until the player chooses";
    EXPECT_EQ(titleOf(dialog), "更新下载失败");
    EXPECT_EQ(dialog->getTipText()->getString(), "更新服务器拒绝了下载(404)");
    EXPECT_FALSE(dialog->getProgressBar()->isVisible());
    EXPECT_EQ(count("updater_event_downloadfailed"), 1);
    EXPECT_TRUE(toasts().empty());
}

// A download server whose certificate the client does not trust: the notice
// says so, not that the network failed (no retry mends it).
TEST_F(UpdateDialogsTest, ADownloadFromAServerNotTrustedSaysItsCertificateIsNotTrusted) {
    serveUpdate(4096);
    Global::setNetworkState(0);
    announce(Release{});
    run(ZervaScene::create());
    ASSERT_TRUE(checkAnswered(0));
    // An authority the client trusts, only not the one that signed the files' server.
    HttpSettings::setCaFile(testserver::sharedTestTls().caFile);
    CheckUpdateProgressDialog* dialog = showProgress();
    Updater::getInstance()->downloadIfIdle();
    ASSERT_TRUE(pumpUntil([&] { return dialog->isShowingFailure(); }));
    EXPECT_EQ(dialog->getTipText()->getString(), "服务器的证书不受信任，无法建立安全连接(60)");
}

// A server that stops sending after the answer's head: the download gives
// up after the stall limit (a second here), and the page's progress says why
// and offers the download again or, the update not being forced, the page
// without it; by the keys, the pad and a click.
TEST_F(UpdateDialogsTest, AStalledDownloadFailsWithItsReasonAndOffersToTryAgainOrGoOn) {
    CheckUpdateScene* page = openOverAStalledUpdate();
    ASSERT_NE(page, nullptr);
    int hits = 0;
    const auto startAndStall = [&]() -> CheckUpdateProgressDialog* {
        click(page->getUpdateButton());
        auto dialogs = shown<CheckUpdateProgressDialog>();
        if (dialogs.size() != 1u) return nullptr;
        EXPECT_FALSE(dialogs[0]->isShowingFailure());
        EXPECT_TRUE(files.waitForHits("/updates/setup_1.0.1.exe", ++hits, cocos2d::testing::kPatience));
        if (!pumpUntil([&] { return dialogs[0]->isShowingFailure(); })) return nullptr;
        return dialogs[0];
    };
    const auto noticeReads = [&](CheckUpdateProgressDialog* dialog) {
        EXPECT_EQ(titleOf(dialog), "更新下载失败");
        EXPECT_EQ(dialog->getTipText()->getString(), "1秒内没有收到数据，下载已中断");
        EXPECT_FALSE(dialog->getProgressBar()->isVisible());
        EXPECT_TRUE(dialog->getRetryButton()->isVisible());
        EXPECT_TRUE(dialog->getRetryButton()->isFocused()) << "trying again has the focus";
        EXPECT_EQ(dialog->getRetryButton()->getTitleText(), "重试");
        EXPECT_TRUE(dialog->getLeaveButton()->isVisible());
        EXPECT_EQ(dialog->getLeaveButton()->getTitleText(), "稍后再说");
        EXPECT_FALSE(Updater::getInstance()->isDownloading());
    };

    CheckUpdateProgressDialog* dialog = startAndStall();
    ASSERT_NE(dialog, nullptr);
    noticeReads(dialog);
    // Return, then the pad's A, on 重试: the download starts again and stalls again.
    pressFocused(dialog->getRetryButton());
    EXPECT_FALSE(dialog->isShowingFailure()) << "back to the progress";
    EXPECT_TRUE(dialog->getProgressBar()->isVisible());
    EXPECT_EQ(titleOf(dialog), "正在下载更新");
    ASSERT_TRUE(files.waitForHits("/updates/setup_1.0.1.exe", ++hits, cocos2d::testing::kPatience));
    ASSERT_TRUE(pumpUntil([&] { return dialog->isShowingFailure(); }));
    noticeReads(dialog);
    padKey(1004);
    ASSERT_TRUE(files.waitForHits("/updates/setup_1.0.1.exe", ++hits, cocos2d::testing::kPatience));
    ASSERT_TRUE(pumpUntil([&] { return dialog->isShowingFailure(); }));

    // Escape, the pad's B and a click on 稍后再说 each go on without the update.
    const std::function<void(CheckUpdateProgressDialog*)> goOn[] = {
        [&](CheckUpdateProgressDialog*) { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); },
        [&](CheckUpdateProgressDialog*) { padKey(1005); },
        [&](CheckUpdateProgressDialog* shownDialog) { click(shownDialog->getLeaveButton()); },
    };
    for (size_t way = 0; way < std::size(goOn); ++way) {
        SCOPED_TRACE(way);
        if (way > 0) dialog = startAndStall();
        ASSERT_NE(dialog, nullptr);
        goOn[way](dialog);
        ASSERT_TRUE(pumpUntil([&] { return shown<CheckUpdateProgressDialog>().empty(); }));
        EXPECT_EQ(runningPage(), page) << "the update page stays, with its button";
        EXPECT_TRUE(page->getUpdateButton()->isVisible());
        EXPECT_FALSE(Director::getInstance()->isEnded());
    }

    // The server mended, 重试 fetches the whole file and hands it over.
    dialog = startAndStall();
    ASSERT_NE(dialog, nullptr);
    serveUpdate(64 * 1024);
    click(dialog->getRetryButton());
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded(); }));
    EXPECT_EQ(spawned.size(), 1u);
}

// While an ordinary update downloads, 稍后再说 stands alone under the bar
// with the focus: a click on it, Escape, the pad's B and Return each end the
// download (its partial file removed, no failure told) and close the
// progress, the update page still offering the update; 立即更新 then
// downloads it anew, to its end.
TEST_F(UpdateDialogsTest, WhileAnOrdinaryUpdateDownloadsLaterEndsTheDownloadAndKeepsTheUpdate) {
    constexpr std::uint64_t kSize = 4 << 20;
    serveUpdate(kSize);
    testserver::HttpTestReply slow = testserver::HttpTestReply::generatedBody(kSize);
    slow.pieceSize = 16 * 1024;
    slow.pauseMs = 50;
    files.setReply("/updates/setup_1.0.1.exe", slow);
    Global::setNetworkState(0);
    announce(Release{});
    run(ZervaScene::create());
    ASSERT_TRUE(checkAnswered(0));
    auto* page = CheckUpdateScene::create();
    Director::getInstance()->pushScene(page);
    pump.frames(2);
    Global::setNetworkState(1);
    const std::string partial = updateFolder + Updater::getInstance()->getTempFileName();

    const std::function<void(CheckUpdateProgressDialog*)> ways[] = {
        [&](CheckUpdateProgressDialog* dialog) { click(dialog->getLeaveButton()); },
        [&](CheckUpdateProgressDialog*) { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); },
        [&](CheckUpdateProgressDialog*) { padKey(1005); },
        [&](CheckUpdateProgressDialog* dialog) { pressFocused(dialog->getLeaveButton()); },
    };
    for (size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        click(page->getUpdateButton());
        const auto dialogs = shown<CheckUpdateProgressDialog>();
        ASSERT_EQ(dialogs.size(), 1u);
        CheckUpdateProgressDialog* dialog = dialogs[0];
        EXPECT_TRUE(dialog->getLeaveButton()->isVisible());
        EXPECT_EQ(dialog->getLeaveButton()->getTitleText(), "稍后再说");
        EXPECT_TRUE(dialog->getLeaveButton()->isFocused());
        EXPECT_FALSE(dialog->getRetryButton()->isVisible());
        ASSERT_TRUE(pumpUntil([&] { return Updater::getInstance()->isDownloading(); }));
        ways[way](dialog);
        ASSERT_TRUE(pumpUntil([&] { return shown<CheckUpdateProgressDialog>().empty(); }));
        EXPECT_FALSE(Updater::getInstance()->isDownloading());
        EXPECT_TRUE(Updater::getInstance()->hasNewVersion()) << "the update is still offered";
        EXPECT_EQ(runningPage(), page);
        EXPECT_TRUE(page->getUpdateButton()->isVisible());
        EXPECT_TRUE(cocos2d::testing::waitFor([&] { return !std::filesystem::exists(partial); }))
            << "no partial file is left";
        EXPECT_EQ(count("updater_event_downloadfailed"), 0);
        EXPECT_TRUE(toasts().empty());
    }
    EXPECT_TRUE(spawned.empty());

    serveUpdate(kSize);
    click(page->getUpdateButton());
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded(); })) << "downloaded and handed over";
    EXPECT_EQ(spawned.size(), 1u);
}

// A forced update's download keeps no way out: no button under the bar, and
// Escape and B leave it running to its end.
TEST_F(UpdateDialogsTest, AForcedUpdatesDownloadOffersNoWayOut) {
    ASSERT_TRUE(announceSlowForcedUpdate(1 << 20, 20, 0));
    Director::getInstance()->pushScene(CheckUpdateScene::create());
    ASSERT_TRUE(pumpUntil([&] { return shown<CheckUpdateProgressDialog>().size() == 1u; }));
    CheckUpdateProgressDialog* dialog = shown<CheckUpdateProgressDialog>()[0];
    Updater::getInstance()->downloadIfIdle();
    ASSERT_TRUE(pumpUntil([&] { return Updater::getInstance()->isDownloading(); }));
    EXPECT_FALSE(dialog->getLeaveButton()->isVisible());
    EXPECT_FALSE(dialog->getRetryButton()->isVisible());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    padKey(1005);
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return Updater::getInstance()->isDownloadFinished(); })) << "the download went on";
    EXPECT_FALSE(Director::getInstance()->isEnded());
}

// A trickle on the download clock, its pieces 25 s apart (never silent for
// the stall limit of 30 s) and too slow to finish within the day: once the
// rate's window has run, the progress turns into the notice that says so.
TEST_F(UpdateDialogsTest, ATrickleTooSlowToFinishTurnsTheProgressIntoItsNotice) {
    ASSERT_EQ(HttpSettings::getDownloadStallSeconds(), 30);
    serveUpdate(1 << 20);
    Global::setNetworkState(0);
    announce(Release{});
    run(ZervaScene::create());
    ASSERT_TRUE(checkAnswered(0));
    const std::string partial = updateFolder + Updater::getInstance()->getTempFileName();
    files.setReply("/updates/setup_1.0.1.exe",
                   testserver::HttpTestReply::trickle(1 << 20, 6, partial, [](std::uint64_t) {
                       HttpSettings::advanceDownloadClock(std::chrono::seconds(25));
                   }));
    auto* page = CheckUpdateScene::create();
    Director::getInstance()->pushScene(page);
    pump.frames(2);
    Global::setNetworkState(1);
    click(page->getUpdateButton());
    ASSERT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    CheckUpdateProgressDialog* dialog = shown<CheckUpdateProgressDialog>()[0];
    ASSERT_TRUE(pumpUntil([&] { return dialog->isShowingFailure(); }));
    EXPECT_EQ(dialog->getTipText()->getString(), "下载速度过慢，一天之内无法完成，下载已中断");
    EXPECT_EQ(dialog->getLeaveButton()->getTitleText(), "稍后再说");
    EXPECT_TRUE(dialog->getRetryButton()->isFocused());
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_EQ(Updater::getInstance()->getDownloadFailure(), Updater::Failure::TooSlow);
}

TEST_F(UpdateDialogsTest, AForcedUpdatesStalledDownloadOffersTryingAgainOrLeavingTheProgram) {
    serveStalledUpdate(64 * 1024);
    Global::setNetworkState(0);
    Release forced;
    forced.forceUpdate = 2;
    announce(forced);
    run(ZervaScene::create());
    ASSERT_TRUE(checkAnswered(0));
    // The update page entered with the forced update known shows its prompt
    // and the progress over it.
    Director::getInstance()->pushScene(CheckUpdateScene::create());
    ASSERT_TRUE(pumpUntil([&] { return shown<CheckUpdateProgressDialog>().size() == 1u; }));
    CheckUpdateProgressDialog* dialog = shown<CheckUpdateProgressDialog>()[0];
    Updater::getInstance()->downloadIfIdle();
    ASSERT_TRUE(pumpUntil([&] { return dialog->isShowingFailure(); }));
    EXPECT_EQ(dialog->getTipText()->getString(), "1秒内没有收到数据，下载已中断");
    EXPECT_TRUE(dialog->getRetryButton()->isFocused());
    EXPECT_EQ(dialog->getLeaveButton()->getTitleText(), "退出程序");
    // No key leaves a forced update's notice: the program's end is a choice.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    padKey(1005);
    pump.frames(3);
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    EXPECT_TRUE(dialog->isShowingFailure());
    EXPECT_FALSE(Director::getInstance()->isEnded());
    click(dialog->getLeaveButton());
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded(); }));
    EXPECT_TRUE(spawned.empty()) << "nothing handed over";
}

// 稍后再说 and then 立即更新 at once, while the transfer worker cannot run
// (a busy machine's, held here): the worker takes the new download in
// before it closes the one given up, which writes the same temporary file.
// The new one comes whole, its end is the only one heard, and the update is
// handed over.
TEST_F(UpdateDialogsTest, LaterAndUpdateAtOnceUnderABusyWorkerDownloadTheUpdateWhole) {
    constexpr std::uint64_t kSize = 4 << 20;
    CheckUpdateScene* page = clickUpdateOverASlowUpdate(kSize, 50);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    CheckUpdateProgressDialog* first = shown<CheckUpdateProgressDialog>()[0];
    ASSERT_TRUE(pumpUntil([&] { return Updater::getInstance()->isDownloading(); }));
    // The next answer comes at once, whole.
    serveUpdate(kSize);

    HttpWorker* worker = HttpWorker::getInstance();
    worker->hold();
    ASSERT_TRUE(cocos2d::testing::waitFor([&] { return worker->isHolding(); }));
    click(first->getLeaveButton());
    ASSERT_TRUE(shown<CheckUpdateProgressDialog>().empty());
    click(page->getUpdateButton());
    ASSERT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    const cocos2d::RefPtr<CheckUpdateProgressDialog> second(shown<CheckUpdateProgressDialog>()[0]);
    worker->letGo();

    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded() || second->isShowingFailure(); }));
    EXPECT_FALSE(second->isShowingFailure()) << second->getTipText()->getString();
    EXPECT_TRUE(Director::getInstance()->isEnded()) << "downloaded and handed over";
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_EQ(count("updater_event_downloadfailed"), 0);
    EXPECT_EQ(count("updater_event_downloadfinish"), 1) << "the download given up ended unheard";
}

// The download's end hands the file over to the desktop. Its file manager
// shows the folder, and the client ends; where there is none (no opener on
// PATH, or one that fails) a notice tells the file's path and the client
// stays, whatever the player does but close it (by its button, Return, the
// pad's A, Escape or B, once it has stood its first half second), which
// ends the client.
enum class Desktop { NoOpener, FailingOpener, ShowsTheFolder };
enum class Close { None, Click, Return, PadA, Escape, PadB };
struct HandOver {
    const char* name;
    Desktop desktop;
    Close close;
};

class UpdateHandOverTest : public UpdateDialogsTest, public ::testing::WithParamInterface<HandOver> {};

TEST_P(UpdateHandOverTest, TheClientEndsOnlyOnceThePlayerKnowsWhereTheDownloadedFileLies) {
    const HandOver c = GetParam();
    const std::string record = webapi_test::scratchRoot() + "/opener-got-" + c.name;
    std::unique_ptr<OpenerOnPath> desktop;
    if (c.desktop == Desktop::NoOpener) desktop = std::make_unique<OpenerOnPath>(OpenerOnPath::Nothing{});
    if (c.desktop != Desktop::NoOpener) {
        desktop = std::make_unique<OpenerOnPath>(record, c.desktop == Desktop::ShowsTheFolder ? 0 : 3);
    }
    CheckUpdateScene* page = openOverAnUpdate(64 * 1024, testserver::HttpTestReply::generatedBody(64 * 1024));
    ASSERT_NE(page, nullptr);
    click(page->getUpdateButton());
    const std::string file = Updater::getInstance()->getFilePath();
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded() || !shown<UpdateFileDialog>().empty(); }));
    EXPECT_TRUE(shown<CheckUpdateProgressDialog>().empty());
    if (c.desktop != Desktop::NoOpener) {
        std::string got;
        std::getline(std::ifstream(record), got);
        EXPECT_EQ(got, updateFolder.substr(0, updateFolder.size() - 1)) << "the opener ran on the file's folder";
    }
    if (c.desktop == Desktop::ShowsTheFolder) {
        EXPECT_TRUE(Director::getInstance()->isEnded());
        EXPECT_TRUE(shown<UpdateFileDialog>().empty()) << "the desktop showed where the file is";
        return;
    }

    ASSERT_EQ(shown<UpdateFileDialog>().size(), 1u);
    UpdateFileDialog* notice = shown<UpdateFileDialog>()[0];
    EXPECT_EQ(titleOf(notice), "更新已下载");
    EXPECT_EQ(notice->getTipText()->getString(), "无法打开更新文件所在的文件夹，更新文件保存在：");
    EXPECT_EQ(notice->getPathText()->getString(), file);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the file the notice names is there";
    EXPECT_TRUE(notice->getConfirmButton()->isFocused());
    // The client stays: frames go by, a touch beside the notice, the update
    // button under it.
    pump.frames(5);
    cocos2d::InputInjector::getInstance()->touchBegan(0, cocos2d::Vec2(20, 20));
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->touchEnded(0, cocos2d::Vec2(20, 20));
    pump.frames(2);
    click(page->getUpdateButton());
    pump.frames(2);
    ASSERT_EQ(shown<UpdateFileDialog>().size(), 1u) << "one notice, however often 立即更新 is asked";
    EXPECT_FALSE(Director::getInstance()->isEnded());

    // Its button and its back keys take the player's answer once the notice
    // has stood its first half second, which the case's frames above do not
    // fill.
    pump.advance(Dialog::kSettleSeconds);
    switch (c.close) {
    case Close::Click: click(notice->getConfirmButton()); break;
    case Close::Return: pressFocused(notice->getConfirmButton()); break;
    case Close::PadA: padKey(1004); break;
    case Close::Escape: stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); break;
    case Close::PadB: padKey(1005); break;
    case Close::None: break;
    }
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded(); })) << "closed, the client ends";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, UpdateHandOverTest,
    ::testing::Values(HandOver{"NoOpenerClosedByReturn", Desktop::NoOpener, Close::Return},
                      HandOver{"NoOpenerClosedByEscape", Desktop::NoOpener, Close::Escape},
                      HandOver{"NoOpenerClosedByTheButton", Desktop::NoOpener, Close::Click},
                      HandOver{"FailingOpenerClosedByB", Desktop::FailingOpener, Close::PadB},
                      HandOver{"FailingOpenerClosedByA", Desktop::FailingOpener, Close::PadA},
                      HandOver{"FolderShown", Desktop::ShowsTheFolder, Close::None}),
    [](const ::testing::TestParamInfo<HandOver>& info) { return std::string(info.param.name); });

// The download ends while its progress stands, and the notice of where the
// file lies comes up by itself with its 确定 where 稍后再说 stood. What the
// player meant for 稍后再说 (clicks at its place as the notice comes, a key
// or pad button pressed on it and let go under the notice) neither closes
// the notice nor ends the client; his own answer, once the notice has stood
// its half second, does.
enum class Meant { Clicks, Return, PadA, Escape, PadB };
struct MeantForLater {
    const char* name;
    Meant meant;
};

class UpdateNoticeTest : public UpdateDialogsTest, public ::testing::WithParamInterface<MeantForLater> {
protected:
    void pad(int key, bool down) { padButton(key, down); }
};

TEST_P(UpdateNoticeTest, WhatWasMeantForLaterDoesNotCloseTheNoticeThatEndsTheClient) {
    const Meant meant = GetParam().meant;
    using Key = cocos2d::EventKeyboard::KeyCode;
    auto* input = cocos2d::InputInjector::getInstance();
    OpenerOnPath none{OpenerOnPath::Nothing{}};
    ASSERT_NE(clickUpdateOverASlowUpdate(256 * 1024, 10), nullptr);
    ASSERT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    cocos2d::ui::Button* later = shown<CheckUpdateProgressDialog>()[0]->getLeaveButton();
    ASSERT_TRUE(later->isVisible());
    ASSERT_EQ(later->getTitleText(), "稍后再说");
    const cocos2d::Vec2 place = webapi_test::pointIn(later, 0.5f, 0.5f);

    // Pressed on 稍后再说 while the download runs, held as it ends.
    switch (meant) {
    case Meant::Return: input->keyPressed(Key::KEY_ENTER); break;
    case Meant::Escape: input->keyPressed(Key::KEY_ESCAPE); break;
    case Meant::PadA: pad(1004, true); break;
    case Meant::PadB: pad(1005, true); break;
    case Meant::Clicks: break;
    }
    pump.frames(1);
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded() || !shown<UpdateFileDialog>().empty(); }));
    ASSERT_FALSE(Director::getInstance()->isEnded());
    ASSERT_TRUE(shown<CheckUpdateProgressDialog>().empty());
    UpdateFileDialog* notice = shown<UpdateFileDialog>()[0];
    cocos2d::ui::Button* sure = notice->getConfirmButton();
    ASSERT_EQ(webapi_test::pointIn(sure, 0.5f, 0.5f), place) << "确定 stands where 稍后再说 stood";
    ASSERT_TRUE(sure->isFocused());

    switch (meant) {
    case Meant::Clicks:
        // One as the notice comes, one a little later, both inside its
        // first half second.
        input->tap(place);
        pump.frames(2);
        pump.advance(Dialog::kSettleSeconds / 2);
        input->tap(place);
        break;
    case Meant::Return: input->keyReleased(Key::KEY_ENTER); break;
    case Meant::Escape: input->keyReleased(Key::KEY_ESCAPE); break;
    case Meant::PadA: pad(1004, false); break;
    case Meant::PadB: pad(1005, false); break;
    }
    pump.frames(2);
    EXPECT_FALSE(Director::getInstance()->isEnded()) << "the client ended";
    ASSERT_EQ(shown<UpdateFileDialog>().size(), 1u) << "the notice went";
    EXPECT_TRUE(sure->isFocused());

    pump.advance(Dialog::kSettleSeconds);
    switch (meant) {
    case Meant::Clicks: input->tap(place); break;
    case Meant::Return: stroke(Key::KEY_ENTER); break;
    case Meant::Escape: stroke(Key::KEY_ESCAPE); break;
    case Meant::PadA: padKey(1004); break;
    case Meant::PadB: padKey(1005); break;
    }
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded(); })) << "the player's own answer";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, UpdateNoticeTest,
    ::testing::Values(MeantForLater{"ClicksAtItsPlace", Meant::Clicks}, MeantForLater{"Return", Meant::Return},
                      MeantForLater{"PadA", Meant::PadA}, MeantForLater{"Escape", Meant::Escape},
                      MeantForLater{"PadB", Meant::PadB}),
    [](const ::testing::TestParamInfo<MeantForLater>& info) { return std::string(info.param.name); });

}  // namespace
