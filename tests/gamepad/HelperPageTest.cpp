// The phone-gamepad page and its two QR dialogs on a pumped director, the
// generated QR code read back with zbar.
#include "GamepadTestSupport.h"
#include "QrReader.h"

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "base/CCUserDefault.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "gamepad/HelperQRDialog.h"
#include "gamepad/HelperScene.h"
#include "gamepad/HelperServer.h"
#include "gamepad/ZervaTaoBaoDialog.h"
#include "phone/TestPhone.h"
#include "platform/CCFileUtils.h"
#include "platform/System.h"
#include "renderer/CCImage.h"
#include "renderer/CCTextureCache.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace gamepadtest;
using cocos2d::Director;
using cocos2d::Vec2;

namespace {

// The id of the one pad this fixture connects. A stroke sent with another id would come from a
// device that SetUp never connected.
constexpr int kTestPadId = 3;

// Runs the page with nothing started for real: launched commands are only recorded, and the
// address is fixed so that the QR text can be predicted. A case goes through openPage, then
// openQrDialog or padStroke, and each step pumps the frames it needs. What the cases change
// outside the fixture is put back in TearDown.
class HelperPage : public GamepadTest {
protected:
    void SetUp() override {
        GamepadTest::SetUp();
        // Stands in for starting a program: it keeps the last argument and reports success. The
        // lambda holds this, so it must not outlive the fixture.
        System::setSpawner([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        // These two show up in the expected texts as #10_0_0_5#6000.
        Global::setHelperServerIp("10.0.0.5");
        Global::setHelperServerPort(6000);
        connectPad("pad", kTestPadId);
    }
    void TearDown() override {
        // Dropped first, since the spawner still points at this fixture.
        System::setSpawner(nullptr);
        // The host and the channel are global settings that outlast a case. Without these two
        // lines, the host of h letters or the tremabox channel would leak into the next case.
        CoreSettings::setHelperPageHost("helper.zerva.cn");
        Global::applyVersionInfo(Global::VersionInfo());
        GamepadTest::TearDown();
    }

    // Pushes the page on top of whatever runs and gives it two frames to come up. The director's
    // scene stack holds the scene, so the pointer should be used only until the page is popped.
    HelperScene* openPage() {
        HelperScene* scene = HelperScene::create();
        Director::getInstance()->pushScene(scene);
        pump.frames(2);
        return scene;
    }
    // Press and release fall in separate frames, so a frame runs while the key is down and another
    // after it is up.
    void padStroke(int key) {
        padButton(kTestPadId, key, true);
        pump.frames(1);
        padButton(kTestPadId, key, false);
        pump.frames(1);
    }
    // A touch without a move between its ends, so began and ended may lie far apart. Each end gets
    // a frame of its own.
    void touch(const Vec2& began, const Vec2& ended) {
        auto* input = cocos2d::InputInjector::getInstance();
        input->touchBegan(0, began);
        pump.frames(1);
        input->touchEnded(0, ended);
        pump.frames(1);
    }
    // Opens the QR dialog with A on the focused button and waits for its picture.
    HelperQRDialog* openQrDialog() {
        // Relies on the focus standing on the connect button, as it does on a fresh page. The
        // checks are EXPECT because an ASSERT cannot be used in a function that returns a value,
        // so callers must test the result for null themselves.
        padStroke(cocos2d::Controller::BUTTON_A);
        HelperQRDialog* dialog = findDialog<HelperQRDialog>();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            // The dialog is there before its picture, so frames are pumped until the picture is
            // filled in.
            EXPECT_TRUE(pumpUntil([&] { return !dialog->getPicture().empty(); })) << "no picture drawn";
        }
        return dialog;
    }
    // Decodes the raw pixels, so a result proves the drawn symbol and not just the text it was
    // made from.
    static std::vector<std::string> read(const QrCodeImage::Picture& picture) {
        return qrtest::read(picture.rgba, picture.width, picture.height);
    }

    // One entry for each launched command, holding its last argument.
    std::vector<std::string> opened;
};

} // namespace

TEST_F(HelperPage, ThePageShowsItsButtonsAndFocusesTheConnectButton) {
    HelperScene* scene = openPage();
    ASSERT_EQ(Director::getInstance()->getRunningVirtualScene(), scene);
    cocos2d::ui::Button* connect = scene->getConnectButton();
    cocos2d::ui::Button* download = scene->getDownloadButton();
    EXPECT_EQ(FocusManager::getFocusedWidget(), connect);
    EXPECT_EQ(connect->getTitleText(), Utils::getString("helper_cantconnect"));
    EXPECT_EQ(download->getTitleText(), Utils::getString("helper_down_helper_title"));
    const cocos2d::Rect connectBox = connect->getBoundingBox();
    EXPECT_FLOAT_EQ(connectBox.getMinX(), 687);
    EXPECT_FLOAT_EQ(connectBox.getMidY(), 140);
    EXPECT_FLOAT_EQ(download->getBoundingBox().getMinX(), 200);
    // The download button starts at 200 and must end before 687, where the connect button begins.
    EXPECT_LT(download->getBoundingBox().getMaxX(), connectBox.getMinX()) << "the buttons do not overlap";

    padStroke(cocos2d::Controller::BUTTON_B);
    // Only the pointers are compared, since the page may already be gone.
    EXPECT_NE(Director::getInstance()->getRunningVirtualScene(), scene) << "B leaves the page";
}

// The key hints hang under the buttons: in either input mode every hint
// stands clear of both, the buttons where the page puts them.
TEST_F(HelperPage, TheKeyHintsStandClearOfBothButtons) {
    HelperScene* scene = openPage();
    auto* hints = dynamic_cast<JoystickTipsWidget*>(NodeUtils::findChildByName(scene, JoystickTipsWidget::kNodeName));
    ASSERT_NE(hints, nullptr);
    // Hints and buttons have different parents, so their boxes are compared in world coordinates.
    auto area = [](cocos2d::Node* node) {
        const WorldFrame f = NodeUtils::getWorldFrame(node);
        return cocos2d::Rect(f.left, f.bottom, f.right - f.left, f.top - f.bottom);
    };
    // The mode as the other cases find it, and the move a switch to the
    // keys skips.
    const int modeBefore = FocusManager::getInputMode();
    const bool skipBefore = FocusInputState::skipNextMove;
    // Each mode has a hint layer of its own, and only the layer of the mode just set is examined.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "touch and mouse" : "keys and gamepad");
        FocusManager::setInputMode(mode);
        pump.frames(2);
        cocos2d::ui::Layout* layer = mode == 0 ? hints->getTouchTipsLayer() : hints->getGamepadTipsLayer();
        ASSERT_TRUE(layer->isVisible());
        // With no cells the loop below would pass without checking a thing.
        ASSERT_FALSE(layer->getChildren().empty());
        for (cocos2d::Node* cell : layer->getChildren()) {
            const cocos2d::Rect hint = area(cell);
            for (cocos2d::ui::Button* button : {scene->getDownloadButton(), scene->getConnectButton()}) {
                const cocos2d::Rect box = area(button);
                // The length shared by both spans: the smaller right edge minus the larger left
                // one. A hint from 100 to 300 and a button from 200 to 620 share 300 - 200 = 100,
                // while a hint ending at 150 gives -50, a gap. They overlap only if both
                // directions are above zero, so touching edges pass.
                const float across = std::min(hint.getMaxX(), box.getMaxX()) - std::max(hint.getMinX(), box.getMinX());
                const float up = std::min(hint.getMaxY(), box.getMaxY()) - std::max(hint.getMinY(), box.getMinY());
                EXPECT_FALSE(across > 0 && up > 0)
                    << "a hint at (" << hint.getMinX() << ", " << hint.getMinY() << ") stands over "
                    << button->getTitleText() << " by " << across << " x " << up;
            }
        }
    }
    // The hints must keep clear without the buttons having been moved away from 140.
    EXPECT_FLOAT_EQ(scene->getConnectButton()->getBoundingBox().getMidY(), 140);
    EXPECT_FLOAT_EQ(scene->getDownloadButton()->getBoundingBox().getMidY(), 140);
    FocusManager::setInputMode(modeBefore);
    // Put back after the mode, because changing the mode can itself set this flag.
    FocusInputState::skipNextMove = skipBefore;
}

TEST_F(HelperPage, TheShopOpensWhereATouchEndsInsideItsAreaExceptOnTvBoxes) {
    // The end points (1400, 560) and (1250, 400) lie inside the shop area, (1700, 560) and (1220,
    // 362) outside it. The last row repeats the first one's touch on a TV box channel, where
    // nothing may open.
    const struct Case {
        const char* channel;
        Vec2 began, ended;
        bool opens;
    } cases[] = {
        {"zerva", {1400, 560}, {1400, 560}, true},
        {"zerva", {300, 560}, {1250, 400}, true}, // only the end point counts
        {"zerva", {1400, 560}, {1700, 560}, false},
        {"zerva", {1220, 362}, {1220, 362}, false},
        {"tremabox", {1400, 560}, {1400, 560}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " " << c.ended.x << "," << c.ended.y);
        // A fresh record for each case, so only the channel name differs. It is applied before the
        // page is created.
        Global::VersionInfo info;
        info.channelName = c.channel;
        Global::applyVersionInfo(info);
        openPage();
        // Cleared after the page is up, so that the count belongs to this touch alone.
        opened.clear();
        touch(c.began, c.ended);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // Popped so that the next case does not stack its page on this one.
        Director::getInstance()->popScene();
        pump.frames(1);
    }
}

TEST_F(HelperPage, TvBoxesShowTheExplanationWithoutTheShop) {
    const struct {
        const char* channel;
        const char* picture;
    } cases[] = {{"zerva", "image/helper_content.webp"}, {"tremabox", "image/helper_content_notaobao_code.webp"}};
    for (const auto& c : cases) {
        Global::VersionInfo info;
        info.channelName = c.channel;
        Global::applyVersionInfo(info);
        HelperScene* scene = openPage();
        // The checks in the loop run only for a matching picture, so a page without it would pass
        // if this flag were not tested afterwards.
        bool found = false;
        for (cocos2d::Node* child : scene->getChildren()) {
            auto* view = dynamic_cast<cocos2d::ui::ImageView*>(child);
            if (view && view->getFileName() == c.picture) {
                found = true;
                EXPECT_GT(view->getContentSize().width, 0) << "the painted picture was loaded";
                EXPECT_EQ(view->getPosition(), Vec2(960, 540));
            }
        }
        EXPECT_TRUE(found) << c.channel;
        Director::getInstance()->popScene();
        pump.frames(1);
    }
}

TEST_F(HelperPage, TheQrCodeReadsBackAsThisClientsAddressWithThePairingCode) {
    openPage();
    HelperQRDialog* dialog = openQrDialog();
    ASSERT_NE(dialog, nullptr);
    const std::string code = HelperServer::getPairing()->currentCode();
    // The dots of the address become underscores and # parts the fields. The pairing code comes
    // last, which lets other cases cut it out after the last #.
    const std::string expected =
        "http://helper.zerva.cn/?p=ZervaGame#10_0_0_5#6000#ZervaClient2.0#" + code;
    EXPECT_EQ(HelperQRDialog::qrText(), expected);
    EXPECT_EQ(read(dialog->getPicture()), std::vector<std::string>{expected});
    // A version 5 symbol has 37 modules a side. With a quiet zone of four at either side that
    // makes 45, which fill 720 pixels at exactly 16 each.
    EXPECT_EQ(dialog->getPicture().width, 720);
    EXPECT_EQ(dialog->getPicture().version, 5);

    // On screen: the cached picture, in the 370 x 370 view, with the focus on OK.
    ASSERT_NE(cocos2d::TextureCache::getInstance()->getTextureForKey(HelperQRDialog::kPictureKey), nullptr);
    ASSERT_NE(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(HelperQRDialog::kPictureKey), nullptr);
    EXPECT_EQ(dialog->getPictureView()->getFileName(), HelperQRDialog::kPictureKey);
    EXPECT_EQ(dialog->getPictureView()->getContentSize(), cocos2d::Size(370, 370));
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getConfirmButton());

    // The code is what a phone logs in with, so no log line may contain it.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(code), std::string::npos) << line;

    padStroke(cocos2d::Controller::BUTTON_A);
    EXPECT_EQ(findDialog<HelperQRDialog>(), nullptr) << "OK closes it";
}

TEST_F(HelperPage, EachDialogDrawsItsOwnCodeAndTheSecondReplacesTheCachedPicture) {
    openPage();
    HelperQRDialog* first = openQrDialog();
    ASSERT_NE(first, nullptr);
    cocos2d::Texture2D* firstTexture =
        cocos2d::TextureCache::getInstance()->getTextureForKey(HelperQRDialog::kPictureKey);
    // B closes the dialog but not the page, so the next A falls on the connect button again.
    padStroke(cocos2d::Controller::BUTTON_B);
    ASSERT_EQ(findDialog<HelperQRDialog>(), nullptr);

    HelperQRDialog* second = openQrDialog();
    ASSERT_NE(second, nullptr);
    // The count belongs to the dialog, not to the page: the second one starts anew and has drawn
    // once.
    EXPECT_EQ(second->getGenerationCount(), 1);
    EXPECT_NE(cocos2d::TextureCache::getInstance()->getTextureForKey(HelperQRDialog::kPictureKey), firstTexture);
}

TEST_F(HelperPage, ASpentCodeIsRedrawnWhileTheDialogIsOpen) {
    // Set before the server is acquired, so that it listens on the loopback address the test phone
    // connects to.
    HelperServer::setDefaultBindAddress("127.0.0.1");
    HelperServer* server = HelperServer::getInstance();
    server->acquire();
    openPage();
    HelperQRDialog* dialog = openQrDialog();
    ASSERT_NE(dialog, nullptr);
    // at(0) throws if nothing could be decoded, which fails the case instead of reading past an
    // empty list.
    const std::string shown = read(dialog->getPicture()).at(0);
    const std::string code = shown.substr(shown.rfind('#') + 1);

    {
        // The block ends the phone's life before the server is released.
        phonetest::TestPhone phone(server->boundPort());
        // The login is sent only once the server's greeting has come in.
        ASSERT_TRUE(pumpUntil([&] { return !phone.greeting().isNull(); }));
        ASSERT_TRUE(phone.login(code)); // the code read from the screen
        // The count is tested first, so the costly decoding starts only after the second drawing.
        // The text must differ as well, since a redrawn picture of the spent code would be
        // useless.
        ASSERT_TRUE(pumpUntil([&] { return dialog->getGenerationCount() == 2 && read(dialog->getPicture()).at(0) != shown; }));
    }
    const std::string redrawn = read(dialog->getPicture()).at(0);
    EXPECT_EQ(redrawn, HelperQRDialog::qrText());
    EXPECT_NE(redrawn.substr(redrawn.rfind('#') + 1), code);
    server->release();
    HelperServer::setDefaultBindAddress("");
}

TEST_F(HelperPage, AnAddressTooLongForTheSymbolGivesNoPictureAndLogsOnlyItsLength) {
    // 84 bytes still fit; the host makes the text one byte longer.
    const std::string rest = HelperQRDialog::qrText().substr(std::string("http://helper.zerva.cn").size());
    CoreSettings::setHelperPageHost(std::string(84 - 7 - rest.size(), 'h'));
    ASSERT_EQ(HelperQRDialog::qrText().size(), 84u);
    openPage();
    HelperQRDialog* fits = openQrDialog();
    ASSERT_NE(fits, nullptr);
    padStroke(cocos2d::Controller::BUTTON_B);

    CoreSettings::setHelperPageHost(std::string(85 - 7 - rest.size(), 'h'));
    const std::string text = HelperQRDialog::qrText();
    ASSERT_EQ(text.size(), 85u);
    // Pressed by hand, because openQrDialog would fail the case when no picture comes.
    padStroke(cocos2d::Controller::BUTTON_A);
    HelperQRDialog* dialog = findDialog<HelperQRDialog>();
    ASSERT_NE(dialog, nullptr);
    pump.frames(5);
    EXPECT_TRUE(dialog->getPicture().empty());
    // Only a finished picture counts as a generation.
    EXPECT_EQ(dialog->getGenerationCount(), 0);
    bool lengthLogged = false;
    for (const std::string& line : log.lines()) {
        if (line.find("85 bytes") != std::string::npos) lengthLogged = true;
        // The text ends in the pairing code, so the log may name its length but not the text.
        EXPECT_EQ(line.find(text), std::string::npos) << line;
    }
    EXPECT_TRUE(lengthLogged);
}

TEST_F(HelperPage, ClosingTheDialogBeforeItsPictureArrivesLeavesNothingBehind) {
    openPage();
    // Repeated so that several abandoned pictures can be on the way one after another.
    for (int i = 0; i < 5; ++i) {
        padButton(kTestPadId, cocos2d::Controller::BUTTON_A, true);
        pump.frames(1);
        padButton(kTestPadId, cocos2d::Controller::BUTTON_A, false);
        // Dismissed in the very frame it opened, its picture still on the way.
        padButton(kTestPadId, cocos2d::Controller::BUTTON_B, true);
        padButton(kTestPadId, cocos2d::Controller::BUTTON_B, false);
        pump.frames(3);
        EXPECT_EQ(findDialog<HelperQRDialog>(), nullptr);
    }
    // Time for late pictures to arrive. One delivered to a dialog that is gone would show up here.
    pump.frames(10);
    EXPECT_NE(Director::getInstance()->getRunningVirtualScene(), nullptr);
}

TEST_F(HelperPage, TheHelperHostComesFromTheSettingsFile) {
    const std::string file = cocos2d::UserDefault::getConfigFolder() + "settings.json";
    std::filesystem::create_directories(cocos2d::UserDefault::getConfigFolder());
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the reload reads it.
    std::ofstream(file) << R"({"helper_host":"phones.example"})";
    CoreSettings::reload();
    EXPECT_EQ(HelperQRDialog::phoneAddress(), "http://phones.example/?p=ZervaGame#10_0_0_5#6000#ZervaClient2.0");
    // Reloading without the file brings the default host back, which the last check relies on.
    std::filesystem::remove(file);
    CoreSettings::reload();
    // A text that is no address is shown as 0_0_0_0, while the port stays.
    Global::setHelperServerIp("not an address");
    EXPECT_EQ(HelperQRDialog::phoneAddress(), "http://helper.zerva.cn/?p=ZervaGame#0_0_0_0#6000#ZervaClient2.0");
}

TEST_F(HelperPage, TheDownloadDialogShowsTheAppsQrCode) {
    openPage();
    // The download button stands to the left of the focused connect button, so one step left
    // reaches it.
    padStroke(cocos2d::Controller::BUTTON_DPAD_LEFT);
    padStroke(cocos2d::Controller::BUTTON_A);
    ZervaTaoBaoDialog* dialog = findDialog<ZervaTaoBaoDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPicture()->getFileName(), ZervaTaoBaoDialog::kPicture);
    EXPECT_EQ(dialog->getPicture()->getContentSize(), cocos2d::Size(370, 370));
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getConfirmButton());

    // The painted picture is a real code of the download page.
    cocos2d::Image picture;
    // Decoded from the file itself at full size, independent of how the dialog scales it.
    ASSERT_TRUE(picture.initWithImageFile(cocos2d::FileUtils::getInstance()->fullPathForFilename(ZervaTaoBaoDialog::kPicture)));
    EXPECT_EQ(qrtest::read(picture.getData(), picture.getWidth(), picture.getHeight()),
              std::vector<std::string>{"https://helper.zerva.cn/download"});

    // A touch outside the panel closes it.
    touch(Vec2(50, 50), Vec2(50, 50));
    EXPECT_EQ(findDialog<ZervaTaoBaoDialog>(), nullptr);
}
