// The update page with a forced update's prompt, a stalled download's notice,
// a changed file's failed check and a downloaded file's path, and the
// partner package page whose download failed, in a real window (run under
// Xvfb with Mesa's software OpenGL): the pictures are written beside the
// test and checked at chosen points.
#include <cstdlib>
#include <functional>

#include "UpdateTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/Global.h"
#include "settings/CheckUpdateProgressDialog.h"
#include "settings/CheckUpdateScene.h"
#include "settings/DownLoadApkScene.h"
#include "ui/ZervaScene.h"
#include "settings/UpdateFileDialog.h"
#include "settings/Updater.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/CocosGUI.h"
#include "ui/ProcessWidget.h"
#include "ui/ZervaButton.h"

namespace {

using namespace update_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class UpdatePageWindow : public webapi_test::InWindow<UpdateFixture> {
protected:
    UpdatePageWindow() : InWindow("update page") {}
};

TEST_F(UpdatePageWindow, AForcedUpdatesPromptStandsOverTheUpdatePage) {
    Global::setNetworkState(0);
    Release forced;
    forced.forceUpdate = 2;
    forced.desc = "<p>Faster start</p><p>New controller layouts</p>";
    announce(forced);
    auto* page = CheckUpdateScene::create();
    run(page);
    ASSERT_TRUE(checkAnswered(0));
    ASSERT_TRUE(pumpUntil([&] { return !shown<ZervaUpdateTipsDialog>().empty(); }));
    pump.frames(3);
    ASSERT_TRUE(page->getNewVersionText()->isVisible());
    ASSERT_TRUE(window.capture(UPDATE_PAGE_SCREENSHOT));

    // The prompt's 1144 x 784 content is centred on the screen: its body,
    // its title bar, the exit button and the focused update button.
    EXPECT_TRUE(nearColour(at(420, 200), {0x26, 0x2A, 0x33}, 16)) << "the prompt's body";
    EXPECT_TRUE(nearColour(at(450, 842), {0x1E, 0x21, 0x29}, 16)) << "the title bar";
    EXPECT_TRUE(nearColour(at(640, 190), {0x2B, 0x2F, 0x3A}, 16)) << "the exit button";
    EXPECT_TRUE(nearColour(at(1010, 190), {0x1E, 0x8E, 0x3E}, 16)) << "the update button with the focus";
    const Pixel shaded = at(100, 540);
    EXPECT_LT(shaded[0] + shaded[1] + shaded[2], 3 * 40) << "the page lies under the shade";
}

// The page itself, with no update to offer: its panel stands sharp in the
// middle of the window, its edges a thin line with the page's dark around it
// and its own body inside, not a window-wide blur.
TEST_F(UpdatePageWindow, ThePagesPanelStandsSharpBehindItsWords) {
    Global::setNetworkState(0);
    Release same;
    same.ver = kRunningVersion;
    announce(same);
    auto* page = CheckUpdateScene::create();
    run(page);
    ASSERT_TRUE(checkAnswered(0));
    pump.frames(3);
    ASSERT_TRUE(page->getNoNewVersionText()->isVisible());
    ASSERT_TRUE(window.capture(UPDATE_ALONE_SCREENSHOT));

    // The panel runs from (300, 170) to (1620, 860), its edge 2 wide: the
    // edge's colour within a few points of that line, the body just inside,
    // and neither edge nor body a little outside.
    const Pixel edge{0x3A, 0x40, 0x4C};
    const Pixel body{0x1A, 0x1D, 0x24};
    const auto edgeAlong = [&](float x0, float y0, float dx, float dy) {
        for (int step = -3; step <= 3; ++step) {
            if (nearColour(at(x0 + dx * step, y0 + dy * step), edge, 16)) return true;
        }
        return false;
    };
    for (const float y : {300.f, 540.f, 760.f}) {
        EXPECT_TRUE(edgeAlong(301, y, 1, 0)) << "the left edge at " << y;
        EXPECT_TRUE(edgeAlong(1619, y, 1, 0)) << "the right edge at " << y;
        EXPECT_TRUE(nearColour(at(316, y), body, 20)) << "the body inside the left edge at " << y;
        EXPECT_TRUE(nearColour(at(1604, y), body, 20)) << "the body inside the right edge at " << y;
        EXPECT_FALSE(edgeAlong(284, y, 1, 0)) << "an edge left of the panel at " << y;
        EXPECT_FALSE(edgeAlong(1636, y, 1, 0)) << "an edge right of the panel at " << y;
    }
    for (const float x : {600.f, 960.f, 1300.f}) {
        EXPECT_TRUE(edgeAlong(x, 859, 0, 1)) << "the top edge at " << x;
        EXPECT_TRUE(edgeAlong(x, 171, 0, 1)) << "the bottom edge at " << x;
        EXPECT_FALSE(edgeAlong(x, 880, 0, 1)) << "an edge above the panel at " << x;
        EXPECT_FALSE(edgeAlong(x, 150, 0, 1)) << "an edge below the panel at " << x;
    }
}

// A stalled download's notice over the update page: its title, its reason,
// no bar, 稍后再说 on the left and the focused 重试 on the right.
TEST_F(UpdatePageWindow, AStalledDownloadsNoticeStandsOverTheUpdatePage) {
    CheckUpdateScene* page = openOverAStalledUpdate();
    ASSERT_NE(page, nullptr);
    // By the keys, as the page gives 立即更新 the focus.
    pressFocused(page->getUpdateButton());
    ASSERT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    CheckUpdateProgressDialog* dialog = shown<CheckUpdateProgressDialog>()[0];
    // The bar before: its knob at the start of the strip across the middle.
    const cocos2d::Vec2 bar = webapi_test::pointIn(dialog->getProgressBar(), 0.01f, 0.5f);
    pump.frames(2);
    ASSERT_TRUE(window.capture(UPDATE_PROGRESS_SCREENSHOT));
    const Pixel barBefore = at(bar.x, bar.y);
    ASSERT_TRUE(pumpUntil([&] { return dialog->isShowingFailure(); }));
    pump.frames(3);
    ASSERT_TRUE(window.capture(UPDATE_FAILED_SCREENSHOT));

    const Pixel body = {0x26, 0x2A, 0x33};
    EXPECT_FALSE(nearColour(barBefore, body, 16)) << "the progress showed its bar";
    EXPECT_TRUE(nearColour(at(bar.x, bar.y), body, 16)) << "the notice has no bar";
    const cocos2d::Vec2 retry = webapi_test::pointIn(dialog->getRetryButton(), 0.08f, 0.5f);
    EXPECT_TRUE(nearColour(at(retry.x, retry.y), {0x1E, 0x8E, 0x3E}, 16)) << "重试 with the focus";
    const cocos2d::Vec2 leave = webapi_test::pointIn(dialog->getLeaveButton(), 0.08f, 0.5f);
    EXPECT_TRUE(nearColour(at(leave.x, leave.y), {0x2B, 0x2F, 0x3A}, 16)) << "稍后再说";
    // The reason's words: light ink on the body where the tip stands.
    const cocos2d::Node* tip = dialog->getTipText();
    int inked = 0;
    for (float fx = 0.3f; fx <= 0.7f; fx += 0.01f) {
        const cocos2d::Vec2 point = webapi_test::pointIn(tip, fx, 0.5f);
        const Pixel p = at(point.x, point.y);
        inked += p[0] + p[1] + p[2] > 3 * 150 ? 1 : 0;
    }
    EXPECT_GT(inked, 3) << "the reason is written";
    const Pixel shaded = at(100, 540);
    EXPECT_LT(shaded[0] + shaded[1] + shaded[2], 3 * 40) << "the page lies under the shade";
}

// The partner package page whose server closed the connection half-way:
// its bar gives way to the words of the failure, and 重试 stands lit under
// them.
TEST_F(UpdatePageWindow, AFailedPackageDownloadSaysSoWithRetryWhereTheBarStood) {
    testserver::HttpTestReply broken = testserver::HttpTestReply::generatedBody(64 * 1024);
    broken.pieceSize = 8 * 1024;
    broken.pauseMs = 20;
    broken.dropAfterBodyBytes = 20 * 1024;
    // Held until the bar has been pictured.
    broken.gate = "package";
    files.setReply("/packages/partner.apk", broken);
    run(ZervaScene::create());
    auto* page = DownLoadApkScene::create(files.url("/packages/partner.apk"), "合作伙伴应用");
    cocos2d::Director::getInstance()->pushScene(page);
    pump.frames(2);
    ASSERT_TRUE(window.capture(PACKAGE_PROGRESS_SCREENSHOT));
    const cocos2d::Vec2 bar = webapi_test::pointIn(page->getProgressBar(), 0.02f, 0.5f);
    const Pixel barBefore = at(bar.x, bar.y);
    files.openGate("package");
    ASSERT_TRUE(pumpUntil([&] { return page->isShowingFailure(); }));
    pump.frames(3);
    ASSERT_TRUE(window.capture(PACKAGE_FAILED_SCREENSHOT));

    EXPECT_FALSE(nearColour(at(bar.x, bar.y), barBefore, 16)) << "the bar is gone";
    // The words in two lines where the bar stood: light ink across them.
    const auto inkedAcross = [&](float fy) {
        int inked = 0;
        for (float fx = 0.0f; fx <= 1.0f; fx += 0.01f) {
            const cocos2d::Vec2 point = webapi_test::pointIn(page->getFailureText(), fx, fy);
            const Pixel p = at(point.x, point.y);
            inked += p[0] + p[1] + p[2] > 3 * 150 ? 1 : 0;
        }
        return inked;
    };
    EXPECT_GT(inkedAcross(0.75f), 3) << "下载失败";
    EXPECT_GT(inkedAcross(0.25f), 3) << "and why";
    const cocos2d::Vec2 retry = webapi_test::pointIn(page->getRetryButton(), 0.08f, 0.5f);
    EXPECT_TRUE(nearColour(at(retry.x, retry.y), {0x1E, 0x8E, 0x3E}, 16)) << "重试 with the focus";
    const cocos2d::Vec2 below = webapi_test::pointIn(page->getRetryButton(), 0.5f, -0.4f);
    EXPECT_FALSE(nearColour(at(below.x, below.y), {0x1E, 0x8E, 0x3E}, 16)) << "the button ends under its title";
}

// A downloaded update whose file was changed since (one byte, its size and
// time kept), 立即更新 pressed by the keys: over the update page, the
// download's failure notice with the words of the failed check, no bar,
// 稍后再说 on the left and the focused 重试 on the right.
TEST_F(UpdatePageWindow, AFileThatFailsItsLastCheckIsToldWithRetryOverTheUpdatePage) {
    CheckUpdateScene* page = openOverAnUpdate(64 * 1024, testserver::HttpTestReply::generatedBody(64 * 1024));
    ASSERT_NE(page, nullptr);
    Updater::getInstance()->download();
    ASSERT_TRUE(pumpUntil([] { return Updater::getInstance()->isDownloadFinished(); }));
    changeOneByteOf(Updater::getInstance()->getFilePath(), 100);
    pressFocused(page->getUpdateButton());
    ASSERT_TRUE(pumpUntil([&] { return !shown<CheckUpdateProgressDialog>().empty(); })) << "nothing was told";
    CheckUpdateProgressDialog* notice = shown<CheckUpdateProgressDialog>()[0];
    ASSERT_TRUE(notice->isShowingFailure());
    ASSERT_EQ(notice->getTipText()->getString(), "下载的文件未通过校验");
    pump.frames(3);
    ASSERT_TRUE(window.capture(UPDATE_CHECK_FAILED_SCREENSHOT));

    const Pixel body = {0x26, 0x2A, 0x33};
    EXPECT_TRUE(nearColour(at(420, 200), body, 16)) << "the notice's body";
    EXPECT_TRUE(nearColour(at(450, 842), {0x1E, 0x21, 0x29}, 16)) << "its title bar";
    const cocos2d::Vec2 bar = webapi_test::pointIn(notice->getProgressBar(), 0.01f, 0.5f);
    EXPECT_TRUE(nearColour(at(bar.x, bar.y), body, 16)) << "the notice has no bar";
    const cocos2d::Vec2 retry = webapi_test::pointIn(notice->getRetryButton(), 0.08f, 0.5f);
    EXPECT_TRUE(nearColour(at(retry.x, retry.y), {0x1E, 0x8E, 0x3E}, 16)) << "重试 with the focus";
    const cocos2d::Vec2 leave = webapi_test::pointIn(notice->getLeaveButton(), 0.08f, 0.5f);
    EXPECT_TRUE(nearColour(at(leave.x, leave.y), {0x2B, 0x2F, 0x3A}, 16)) << "稍后再说";
    // The words, light on the body where the tip stands, and the button's
    // title light on its green.
    const auto inked = [&](const cocos2d::Node* node, float fromX, float toX) {
        int count = 0;
        for (float fx = fromX; fx <= toX; fx += 0.01f) {
            const cocos2d::Vec2 point = webapi_test::pointIn(node, fx, 0.5f);
            const Pixel p = at(point.x, point.y);
            count += p[0] + p[1] + p[2] > 3 * 150 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(inked(notice->getTipText(), 0.3f, 0.7f), 3) << "the failed check is written";
    EXPECT_GT(inked(notice->getRetryButton(), 0.25f, 0.75f), 3) << "重试 is written";
    const Pixel shaded = at(100, 540);
    EXPECT_LT(shaded[0] + shaded[1] + shaded[2], 3 * 40) << "the page lies under the shade";
    EXPECT_FALSE(cocos2d::Director::getInstance()->isEnded());
}

// A downloaded update on a desktop without a file manager: over the update
// page, the notice of where the file lies, its path in green across the
// body and 确定 under it, the client still open.
TEST_F(UpdatePageWindow, ADownloadedUpdatesPathStandsInItsNoticeWhereNoFolderCanBeShown) {
    OpenerOnPath none{OpenerOnPath::Nothing{}};
    CheckUpdateScene* page = openOverAnUpdate(64 * 1024, testserver::HttpTestReply::generatedBody(64 * 1024));
    ASSERT_NE(page, nullptr);
    pressFocused(page->getUpdateButton());
    ASSERT_TRUE(pumpUntil([&] { return !shown<UpdateFileDialog>().empty(); }));
    UpdateFileDialog* notice = shown<UpdateFileDialog>()[0];
    pump.frames(3);
    ASSERT_TRUE(window.capture(UPDATE_FILE_SCREENSHOT));

    EXPECT_TRUE(nearColour(at(420, 200), {0x26, 0x2A, 0x33}, 16)) << "the notice's body";
    EXPECT_TRUE(nearColour(at(450, 842), {0x1E, 0x21, 0x29}, 16)) << "the title bar";
    const auto inkIn = [&](const cocos2d::Node* text, const std::function<bool(const Pixel&)>& ink) {
        int inked = 0;
        for (float fy = 0.1f; fy <= 0.9f; fy += 0.1f) {
            for (float fx = 0.05f; fx <= 0.95f; fx += 0.005f) {
                const cocos2d::Vec2 point = webapi_test::pointIn(text, fx, fy);
                inked += ink(at(point.x, point.y)) ? 1 : 0;
            }
        }
        return inked;
    };
    const auto green = [](const Pixel& p) { return p[1] > p[0] + 50 && p[1] > p[2] + 20; };
    const auto light = [](const Pixel& p) { return p[0] + p[1] + p[2] > 3 * 150; };
    EXPECT_GT(inkIn(notice->getPathText(), green), 20) << "the path is written in green";
    EXPECT_GT(inkIn(notice->getTipText(), light), 10) << "the words before it";
    const cocos2d::Vec2 sure = webapi_test::pointIn(notice->getConfirmButton(), 0.08f, 0.5f);
    EXPECT_TRUE(nearColour(at(sure.x, sure.y), {0x1E, 0x8E, 0x3E}, 16)) << "确定 under the path, with the focus";
    const Pixel shaded = at(100, 540);
    EXPECT_LT(shaded[0] + shaded[1] + shaded[2], 3 * 40) << "the page lies under the shade";
    EXPECT_FALSE(cocos2d::Director::getInstance()->isEnded());
}

// The download ends under its progress, clicked at 稍后再说 as it ends: the
// notice stands over the update page with 确定 where 稍后再说 was, the click
// meant for 稍后再说 taken by nothing, and once the notice has stood its
// half second a click there is its own and ends the client.
TEST_F(UpdatePageWindow, TheDownloadedUpdatesNoticeTakesNoClickMeantForLater) {
    OpenerOnPath none{OpenerOnPath::Nothing{}};
    ASSERT_NE(clickUpdateOverASlowUpdate(256 * 1024, 10), nullptr);
    ASSERT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    const cocos2d::Vec2 later = webapi_test::pointIn(shown<CheckUpdateProgressDialog>()[0]->getLeaveButton(), 0.5f, 0.5f);
    ASSERT_TRUE(pumpUntil([&] { return !shown<UpdateFileDialog>().empty(); }));
    UpdateFileDialog* notice = shown<UpdateFileDialog>()[0];
    auto* input = cocos2d::InputInjector::getInstance();
    input->tap(later);
    pump.frames(3);
    ASSERT_TRUE(window.capture(UPDATE_NOTICE_SCREENSHOT));

    EXPECT_FALSE(cocos2d::Director::getInstance()->isEnded());
    EXPECT_TRUE(nearColour(at(420, 200), {0x26, 0x2A, 0x33}, 16)) << "the notice's body";
    EXPECT_TRUE(nearColour(at(450, 842), {0x1E, 0x21, 0x29}, 16)) << "its title bar";
    const cocos2d::Vec2 sure = webapi_test::pointIn(notice->getConfirmButton(), 0.08f, 0.5f);
    EXPECT_NEAR(sure.y, later.y, 0.5f) << "确定 stands on 稍后再说's row";
    EXPECT_TRUE(nearColour(at(sure.x, sure.y), {0x1E, 0x8E, 0x3E}, 16)) << "确定 lit, as the notice came";
    int green = 0;
    for (float fy = 0.1f; fy <= 0.9f; fy += 0.1f) {
        for (float fx = 0.05f; fx <= 0.95f; fx += 0.005f) {
            const cocos2d::Vec2 point = webapi_test::pointIn(notice->getPathText(), fx, fy);
            const Pixel p = at(point.x, point.y);
            green += p[1] > p[0] + 50 && p[1] > p[2] + 20 ? 1 : 0;
        }
    }
    EXPECT_GT(green, 20) << "the path is there to read";
    const Pixel shaded = at(100, 540);
    EXPECT_LT(shaded[0] + shaded[1] + shaded[2], 3 * 40) << "the page lies under the shade";

    pump.advance(Dialog::kSettleSeconds);
    input->tap(later);
    EXPECT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->isEnded(); })) << "the player's own click";
}

}  // namespace
