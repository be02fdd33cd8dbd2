// The two share dialogs as a user meets them: a tile hands its network the
// link of its type (the browser gets it and the clipboard keeps it), a share
// handed on is reported once, a network without an app id refuses, and the
// QR button reports first and passes the opener's dismiss callback on.
#include <gtest/gtest.h>

#include <string>

#include "ShareTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "platform/UmSocialSdk.h"
#include "profile/ShareButton.h"
#include "profile/ShareDialog.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "video/ShareVideoDialog.h"

namespace {

using share_test::ShareFixture;

// The tiles come in a fixed order that the tests rely on: QQ, QQ Zone, WeChat, the WeChat circle,
// Weibo.
ShareButton* tile(cocos2d::ui::ListView* tiles, size_t i) { return dynamic_cast<ShareButton*>(tiles->getItem(i)); }

class ShareVideo : public ShareFixture {
protected:
    // A statistics record of the action (whenever it arrives).
    bool waitForStatistics(int action) {
        // Looks through all the records so far, as other actions may be recorded before or after
        // the one wanted. A record without an action_id reads as -1 and matches none of the
        // actions asked for. Earlier records count too, so the wait proves an action only the
        // first time a test causes it.
        return pumpUntil([this, action] {
            for (const webapitest::WebApiRequest& record : callsOf("action_record")) {
                if (record.intParam("action_id", -1) == action) return true;
            }
            return false;
        });
    }

    // The picture address is empty and the video id defaults to 31, the value the reports are
    // checked for; 0 stands for an unknown video.
    ShareVideoDialog* open(const std::string& link, int videoId = 31) {
        ShareVideoDialog* dialog = ShareVideoDialog::create(nullptr, "my fight", "KOF97", "", link);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->setVideoId(videoId);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
};

TEST_F(ShareVideo, EachTileOpensTheLinkOfItsTypeAndASuccessIsReportedOnce) {
    ShareVideoDialog* dialog = open("https://zerva.test/s/9");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getTiles()->getItems().size(), 5u);
    float width = 0;
    for (size_t i = 0; i < 5; ++i) width += tile(dialog->getTiles(), i)->getContentSize().width;
    // The five widths add up to the list's own, so the tiles fill the row and none has to be
    // scrolled to.
    EXPECT_EQ(width, dialog->getTiles()->getContentSize().width);

    const char* types[] = {"qq", "qzone", "wechat", "wxcircle", "sina"};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(types[i]);
        // Calls pile up over the loop, so each round counts from where it starts. The opened list
        // is emptied instead, and of the copied texts only the last is compared.
        const size_t reports = callsOf("share_video").size();
        opened.clear();
        // The label runs the tile's handler as the icon does.
        webapi_test::touchCentre(pump, i % 2 ? static_cast<cocos2d::Node*>(tile(dialog->getTiles(), i)->getLabel())
                                : tile(dialog->getTiles(), i)->getIcon());
        ASSERT_TRUE(waitForCalls("share_video", reports + 1));
        EXPECT_EQ(opened, std::vector<std::string>{std::string("https://zerva.test/s/9/type/") + types[i]});
        EXPECT_EQ(copied.back(), opened.back());
        EXPECT_EQ(callsOf("share_video").back().param("video_id"), "31");
        // The action follows the tile's place: 155 for qq, 157 for wechat, 159 for sina.
        EXPECT_TRUE(waitForStatistics(155 + static_cast<int>(i)));
        EXPECT_EQ(waitForToasts(), std::vector<std::string>{Utils::getString("gamevideo_share_success_tips")});
        // waitForCalls() is content with more calls than asked for; these frames give a second
        // report time to arrive before the exact count.
        pump.frames(3);
        EXPECT_EQ(callsOf("share_video").size(), reports + 1);
        EXPECT_EQ(dialogs<ShareVideoDialog>().size(), 1u);
    }
}

TEST_F(ShareVideo, ANetworkWithoutAnAppIdRefusesAndNothingIsReported) {
    // Only the QQ networks are configured: QQ friends and QQ Zone go out,
    // both WeChat targets and Weibo refuse.
    setAppIds("", "qq-app", "");
    ShareVideoDialog* dialog = open("https://zerva.test/s/9");
    ASSERT_NE(dialog, nullptr);
    const bool goesOut[] = {true, true, false, false, false};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        opened.clear();
        const size_t reports = callsOf("share_video").size();
        webapi_test::touchCentre(pump, tile(dialog->getTiles(), i)->getIcon());
        // A refusal leaves nothing to wait for, so a few frames pass before the absence of an
        // address, a toast and a report is checked.
        pump.frames(3);
        if (goesOut[i]) {
            ASSERT_TRUE(waitForCalls("share_video", reports + 1));
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(takeToasts().empty());
            EXPECT_EQ(callsOf("share_video").size(), reports);
        }
        // A share that went out leaves its success toast; taken here, it cannot be mistaken for
        // one of the next tile's.
        takeToasts();
    }
}

TEST_F(ShareVideo, AnEmptyLinkSharesTheSiteAndTheReportLeavesOutAnUnknownVideo) {
    CoreSettings::setSiteAddress("https://www.zerva.test");
    ShareVideoDialog* dialog = open("", 0);
    ASSERT_NE(dialog, nullptr);
    webapi_test::touchCentre(pump, tile(dialog->getTiles(), 0)->getIcon());
    ASSERT_TRUE(waitForCalls("share_video", 1));
    // The site's address goes out as it stands, without the /type/qq that a link of the video's
    // own gets.
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.zerva.test"});
    EXPECT_FALSE(callsOf("share_video")[0].has("video_id"));
    // The setting outlives the fixture, so it is emptied again for the tests that follow.
    CoreSettings::setSiteAddress("");
}

TEST_F(ShareVideo, TheQrButtonReportsFirstAndTheOpenersCallbackRunsWhenTheCodeCloses) {
    ShareVideoDialog* dialog = open("https://zerva.test/s/9");
    ASSERT_NE(dialog, nullptr);
    int openerCalls = 0;
    // The QR button closes this dialog too, yet the callback must not run then: it is handed to
    // the QR dialog and runs once, when that one closes.
    dialog->setDismissCallback([&openerCalls](Dialog*) {
        ++openerCalls;
        return true;
    });
    pressFocused(dialog->getQrButton());
    ASSERT_TRUE(waitForCalls("share_video", 1));
    // 154, the number just before those of the tiles, is the QR button's own.
    EXPECT_TRUE(waitForStatistics(154));
    ASSERT_TRUE(pumpUntil([this] { return dialogs<ShareVideoDialog>().empty(); }));
    EXPECT_EQ(openerCalls, 0);
    ASSERT_EQ(dialogs<TvShareVideoQrDialog>().size(), 1u);
    TvShareVideoQrDialog* qr = dialogs<TvShareVideoQrDialog>()[0];
    EXPECT_EQ(qr->getLink(), "https://zerva.test/s/9/type/qrcode");
    pump.frames(3);
    EXPECT_EQ(callsOf("share_video").size(), 1u);
    pressFocused(qr->getOkButton());
    ASSERT_TRUE(pumpUntil([this] { return dialogs<TvShareVideoQrDialog>().empty(); }));
    EXPECT_EQ(openerCalls, 1);
}

TEST_F(ShareVideo, OnlyPicturesOfTheServicesHostGetTheShareSize) {
    CoreSettings::setSharePictureHost("img.zerva.test");
    struct Case {
        const char* given;
        const char* stored;
    };
    // The suffix goes only to a picture on the host set above: the first address gets it, the
    // second keeps its form, and an empty one stays empty. The dialogs are created but not shown,
    // as the address is already stored by then.
    const Case cases[] = {
        {"https://img.zerva.test/cover/1.jpg", "https://img.zerva.test/cover/1.jpg@448w_90Q_1x.jpg"},
        {"https://elsewhere.test/cover/1.jpg", "https://elsewhere.test/cover/1.jpg"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ShareVideoDialog* dialog = ShareVideoDialog::create(nullptr, "v", "g", c.given, "https://zerva.test/s");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getPictureUrl(), c.stored) << c.given;
    }
    CoreSettings::setSharePictureHost("");
}

class PageShare : public ShareFixture {
protected:
    ShareDialog* open(const std::string& url) {
        // The report takes its type and id from these globals rather than from an argument of
        // create(), so they are set before the dialog opens.
        Global::shareType = "activity";
        Global::shareId = "88";
        ShareDialog* dialog = ShareDialog::create(window(), "title", "content", "", url);
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->show();
        pump.frames(2);
        return dialog;
    }
    // gtest runs this even when an ASSERT ended the test early, so the globals do not reach the
    // next test.
    void TearDown() override {
        Global::shareType.clear();
        Global::shareId.clear();
        ShareFixture::TearDown();
    }
};

TEST_F(PageShare, ATileSharesTheLinkWithItsWordAndASuccessReportsTheRoutersShare) {
    ShareDialog* dialog = open("https://zerva.test/act?id=88");
    ASSERT_NE(dialog, nullptr);
    // The last word is weibo here, where the video dialog says sina. The word is joined on with
    // &type= behind the query the link already has: act?id=88 becomes act?id=88&type=qq.
    const char* words[] = {"qq", "qzone", "wechat", "wxcircle", "weibo"};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(words[i]);
        opened.clear();
        const size_t reports = callsOf("share_callback").size();
        webapi_test::touchCentre(pump, tile(dialog->getTiles(), i)->getIcon());
        ASSERT_TRUE(waitForCalls("share_callback", reports + 1));
        EXPECT_EQ(opened, std::vector<std::string>{std::string("https://zerva.test/act?id=88&type=") + words[i]});
        EXPECT_EQ(callsOf("share_callback").back().param("type"), "activity");
        EXPECT_EQ(callsOf("share_callback").back().param("id"), "88");
    }
    EXPECT_EQ(dialogs<ShareDialog>().size(), 1u);
}

TEST_F(PageShare, AnEmptyLinkSharesNothingWhileTheQrCodeStillShowsTheQrWord) {
    ShareDialog* dialog = open("");
    ASSERT_NE(dialog, nullptr);
    webapi_test::touchCentre(pump, tile(dialog->getTiles(), 0)->getIcon());
    pump.frames(3);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(callsOf("share_callback").empty());

    pressFocused(dialog->getQrButton());
    // The QR button goes on where the tile stopped: it reports and opens the code although its
    // link holds nothing but the added word.
    ASSERT_TRUE(waitForCalls("share_callback", 1));
    ASSERT_TRUE(pumpUntil([this] { return dialogs<ShareDialog>().empty(); }));
    ASSERT_EQ(dialogs<TvShareVideoQrDialog>().size(), 1u);
    EXPECT_EQ(dialogs<TvShareVideoQrDialog>()[0]->getLink(), "&type=qrcode");
}

TEST_F(PageShare, WhileShownAShareVideoEventSendsOneReportWithoutAVideo) {
    ShareDialog* dialog = open("https://zerva.test/act?id=1");
    ASSERT_NE(dialog, nullptr);
    // The dialog answers this event only while it is on show. The first dispatch brings a report;
    // the second, after the dismissal, must leave the count at one.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("share_video");
    ASSERT_TRUE(waitForCalls("share_video", 1));
    EXPECT_FALSE(callsOf("share_video")[0].has("video_id"));
    dialog->dismiss();
    ASSERT_TRUE(pumpUntil([this] { return dialogs<ShareDialog>().empty(); }));
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("share_video");
    pump.frames(5);
    EXPECT_EQ(callsOf("share_video").size(), 1u);
}

}  // namespace
