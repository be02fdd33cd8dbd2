// The QR share dialog as a user meets it: the code drawn on its worker reads
// back as the link, links that do not fit give an empty view and a dialog
// that still closes, and closing while the code is drawn leaves no worker.
#include <gtest/gtest.h>

#include <string>

#include "QrReader.h"
#include "ShareTestSupport.h"
#include "base/CCRefPtr.h"
#include "core/Utils.h"
#include "renderer/CCImage.h"
#include "renderer/CCTextureCache.h"
#include "ui/AnyImageView.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using share_test::ShareFixture;

class QrShareDialog : public ShareFixture {
protected:
    // A dialog that could not be made is recorded here and returned as null, because ASSERT macros
    // cannot stand in a function that returns a value; callers therefore assert the pointer before
    // using it. No frame is pumped, so the caller meets the dialog straight after show().
    TvShareVideoQrDialog* open(const std::string& link) {
        TvShareVideoQrDialog* dialog = TvShareVideoQrDialog::create(window(), link);
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->show();
        return dialog;
    }
    // Loads the PNG with cocos2d's own image loader before handing the pixels to the reader, so a
    // link that comes back vouches for both the file and the code in it. Bytes that do not load
    // give an empty list and leave side as it was, hence the 0 the callers start with.
    static std::vector<std::string> decode(const std::vector<unsigned char>& png, int* side) {
        cocos2d::Image image;
        if (!image.initWithImageData(png.data(), static_cast<ssize_t>(png.size()))) return {};
        *side = image.getWidth();
        return qrtest::read(image.getData(), image.getWidth(), image.getHeight());
    }
};

TEST_F(QrShareDialog, DrawsTheLinkAsAVersionTenOneBitPictureThatAPhoneReadsBack) {
    const std::string link = "https://zerva.test/share/video/77/type/qrcode";
    TvShareVideoQrDialog* dialog = open(link);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([dialog] { return !dialog->getPng().empty(); }));

    const std::vector<unsigned char>& png = dialog->getPng();
    // IHDR: width and height 1040 ((57 + 2 x 4) modules of 16 pixels), bit
    // depth 1, colour type 0 (greyscale).
    ASSERT_GT(png.size(), 26u);
    // PNG numbers are big-endian: 1040 is stored as 0, 0, 4, 16, and 4 x 256 + 16 gives it back.
    // The 8-byte signature, the chunk's 4-byte length and its 4-byte name come first, which puts
    // the width at 16, the height at 20, the bit depth at 24 and the colour type at 25; the size
    // check above covers them all.
    const auto be32 = [&png](size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(be32(16), 1040);
    EXPECT_EQ(be32(20), 1040);
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 0);

    int side = 0;
    EXPECT_EQ(decode(png, &side), std::vector<std::string>{link});
    EXPECT_EQ(side, 1040);
    // The view shows the picture registered under the dialog's key, scaled
    // into its fixed 370-square box.
    EXPECT_NE(cocos2d::TextureCache::getInstance()->getTextureForKey(dialog->getImageKey()), nullptr);
    EXPECT_EQ(dialog->getQrView()->getContentSize(), cocos2d::Size(370, 370));
    EXPECT_EQ(dialog->getTitleText(), Utils::getString("myvideo_sharedialog_title"));
}

TEST_F(QrShareDialog, TwoDialogsOpenedTogetherKeepPicturesOfTheirOwn) {
    TvShareVideoQrDialog* first = open("https://zerva.test/a");
    TvShareVideoQrDialog* second = open("https://zerva.test/b");
    ASSERT_TRUE(first && second);
    // The texture cache is shared and looked up by key, so one key for both dialogs would leave
    // them with a single picture between them.
    EXPECT_NE(first->getImageKey(), second->getImageKey());
    ASSERT_TRUE(pumpUntil([&] { return !first->getPng().empty() && !second->getPng().empty(); }));
    int side = 0;
    EXPECT_EQ(decode(first->getPng(), &side), std::vector<std::string>{"https://zerva.test/a"});
    EXPECT_EQ(decode(second->getPng(), &side), std::vector<std::string>{"https://zerva.test/b"});
    auto* cache = cocos2d::TextureCache::getInstance();
    EXPECT_NE(cache->getTextureForKey(first->getImageKey()), cache->getTextureForKey(second->getImageKey()));
}

TEST_F(QrShareDialog, ALinkThatDoesNotFitGivesNoPictureAndTheDialogStillCloses) {
    struct Case {
        const char* name;
        std::string link;
    };
    // The second link is 19 bytes of address and 281 of x, 300 in all. A version 10 code holds at
    // most 271 bytes even at the lowest error correction, so it cannot fit.
    const Case cases[] = {
        {"empty", ""},
        {"300 bytes", "https://zerva.test/" + std::string(281, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TvShareVideoQrDialog* dialog = open(c.link);
        ASSERT_NE(dialog, nullptr);
        // The picture stays empty here, so waiting for getPng() would only run out of time;
        // encodingDone() turns true without one. The two frames after it let a posted display step
        // run before the cache is checked.
        ASSERT_TRUE(pumpUntil([dialog] { return dialog->encodingDone(); }));
        pump.frames(2);
        EXPECT_TRUE(dialog->getPng().empty());
        EXPECT_EQ(cocos2d::TextureCache::getInstance()->getTextureForKey(dialog->getImageKey()), nullptr);
        pressFocused(dialog->getOkButton());
        EXPECT_TRUE(pumpUntil([this] { return dialogs<TvShareVideoQrDialog>().empty(); }));
    }
}

TEST_F(QrShareDialog, ClosingWhileTheCodeIsDrawnLeavesNoWorker) {
    // The count belongs to the class, not to a dialog, so it is compared with its value at the
    // start rather than with zero.
    const int before = TvShareVideoQrDialog::liveWorkers();
    for (int i = 0; i < 3; ++i) {
        TvShareVideoQrDialog* dialog = open("https://zerva.test/closing/" + std::to_string(i));
        ASSERT_NE(dialog, nullptr);
        // True before the test has pumped a frame: show() itself starts the worker, so the removal
        // below comes as early as it can.
        EXPECT_TRUE(dialog->workerStarted());
        // Away at once: the destructor waits for the worker, and the display
        // step it may have posted finds no dialog.
        dialog->removeFromParent();
    }
    pump.frames(3);
    EXPECT_EQ(TvShareVideoQrDialog::liveWorkers(), before);
    EXPECT_TRUE(dialogs<TvShareVideoQrDialog>().empty());
}

TEST_F(QrShareDialog, EnteringAgainReusesThePictureWithoutASecondWorker) {
    TvShareVideoQrDialog* dialog = open("https://zerva.test/again");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([dialog] { return !dialog->getPng().empty(); }));
    const std::vector<unsigned char> before = dialog->getPng();
    const int workers = TvShareVideoQrDialog::liveWorkers();
    // Removing the dialog drops the scene's reference, which destroys it in the closing test
    // above; held keeps it alive to be added again.
    cocos2d::RefPtr<TvShareVideoQrDialog> held(dialog);
    dialog->removeFromParent();
    cocos2d::TextureCache::getInstance()->removeTextureForKey(dialog->getImageKey());
    window()->addChild(dialog);
    pump.frames(2);
    EXPECT_EQ(TvShareVideoQrDialog::liveWorkers(), workers);
    EXPECT_TRUE(dialog->workerStarted());
    EXPECT_EQ(dialog->getPng(), before);
    // The texture gone from the cache is registered again from the bytes.
    EXPECT_NE(cocos2d::TextureCache::getInstance()->getTextureForKey(dialog->getImageKey()), nullptr);
    dialog->removeFromParent();
}

TEST_F(QrShareDialog, AReadyPictureStartsNoWorkerAndTheShopTipsOpenTheLinkInTheBrowser) {
    TvShareVideoQrDialog* dialog = TvShareVideoQrDialog::create(window(), "https://shop.test/item", "shop",
                                                                "http://127.0.0.1:1/qr.png");
    ASSERT_NE(dialog, nullptr);
    dialog->setTopTips("top");
    dialog->setBottomTips("bottom");
    dialog->show();
    pump.frames(3);
    EXPECT_FALSE(dialog->workerStarted());
    // The key belongs to the drawn code; with the address of a ready picture nothing is registered
    // under it.
    EXPECT_EQ(cocos2d::TextureCache::getInstance()->getTextureForKey(dialog->getImageKey()), nullptr);

    webapi_test::touchCentre(pump, dialog->getQrView());
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].first, 34);
    EXPECT_EQ(routed[0].second, R"({"url":"https://shop.test/item"})");
}

TEST_F(QrShareDialog, WithoutShopTipsThePictureTakesNoTouchAndAnInviteRenamesTheTitle) {
    TvShareVideoQrDialog* dialog = TvShareVideoQrDialog::create(window(), "https://zerva.test/invite");
    ASSERT_NE(dialog, nullptr);
    dialog->setInviteCode("AB12");
    dialog->show();
    ASSERT_TRUE(pumpUntil([dialog] { return !dialog->getPng().empty(); }));
    // Touched only once the picture is there, so an empty router list means the touch was ignored
    // and not that it came too early.
    webapi_test::touchCentre(pump, dialog->getQrView());
    EXPECT_TRUE(routed.empty());
    auto* title = dynamic_cast<cocos2d::ui::Text*>(dialog->getContent()->getChildByTag(TvShareVideoQrDialog::kTagTitle));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), Utils::getString("zerva_frient_invite_lab"));
    bool codeShown = false;
    // The code is searched for inside each text, since the label may carry other words around it.
    for (auto* text : glue_test::childrenOf<cocos2d::ui::Text>(dialog->getContent())) {
        codeShown = codeShown || text->getString().find("AB12") != std::string::npos;
    }
    EXPECT_TRUE(codeShown);
}

}  // namespace
