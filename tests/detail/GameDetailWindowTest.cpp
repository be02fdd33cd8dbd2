// A loaded detail page in a real window (run under Xvfb with Mesa's software
// OpenGL): its picture is written beside the test and checked at chosen
// points.
#include <cstdlib>
#include <string>

#include "DetailTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/NodeUtils.h"
#include "detail/GameDetailCommentItem.h"
#include "detail/GameDetailCommentTableview.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailNoGamePadDialog.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameSelectOperatorModeDialog.h"
#include "detail/PlayerLine.h"
#include "extension/CCTableViewCell.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "ui/AnyImageView.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"

namespace {

using namespace detail_test;
using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pixelAt;
using webapi_test::pointIn;

// Draws whole scenes in a real OpenGL window, captures the running scene into an image and
// compares single points of it with expected colours. The fixture puts the window's view into the
// director before the shared detail setup runs. A test that needs data registers its replies
// first, opens the page, then runs frames until the pictures have arrived. The capture callback
// saves the image and does the colour checks, and a flag it sets shows the test that it really
// ran.
class GameDetailWindow : public DetailFixture {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from here, so neither the base setup nor the test body runs without a
        // display.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under Xvfb)";
        cocos2d::GLView* view = cocos2d::GLViewImpl::createWithRect("detail", cocos2d::Rect(0, 0, 1280, 720));
        // The cast gives null both for a failed creation and for a view of another kind, so one
        // check covers the two.
        ASSERT_NE(dynamic_cast<cocos2d::GLViewImpl*>(view), nullptr) << "a display exists but no GL window opens";
        // Must come before the base SetUp, so that everything built there already finds this view
        // in the director.
        cocos2d::Director::getInstance()->setOpenGLView(view);
        DetailFixture::SetUp();
    }
    // GoogleTest calls TearDown even after a skipped SetUp. Testing the same variable keeps the
    // base teardown from running when its setup never did.
    void TearDown() override {
        if (std::getenv("DISPLAY")) DetailFixture::TearDown();
    }
};

TEST_F(GameDetailWindow, ALoadedPageShowsItsFrameButtonsTabsAndPictures) {
    // Pictures of distinct colours, so each shows where it belongs.
    pictures.setReply("/pic1.png", testserver::HttpTestReply::text(200, pngOf(16, 9, 200, 60, 40)));
    pictures.setReply("/title.png", testserver::HttpTestReply::text(200, pngOf(16, 8, 230, 200, 30)));
    // The replies above are registered before the page opens, so they are in place when it asks
    // for its pictures.
    GameDetailLayer* layer = openPage(baseGame());
    GameDetailPicLoopDisplayLayout* carousel = layer->getCarousel();
    ASSERT_NE(carousel, nullptr);
    auto* page = dynamic_cast<AnyImageView*>(carousel->getPageView()->getItem(0));
    ASSERT_NE(page, nullptr);
    // Both served pictures are 16 wide, so a renderer width of 16 tells that the download is on
    // screen. Capturing earlier would check the colours against whatever stood there before.
    ASSERT_TRUE(pumpUntil([&] {
        return page->getVirtualRendererSize().width == 16 && layer->getPictureView()->getVirtualRendererSize().width == 16;
    }));
    // Stopped so that the first picture stays under the checked point; the frames after it let the
    // page draw its final state.
    carousel->stopAutoPlay();
    pump.frames(3);

    bool captured = false;
    // The callback writes to locals by reference, so it has to run before the test returns.
    // ASSERT_NE leaves only the lambda: with a null image the flag stays false and the check after
    // the capture fails too.
    NodeUtils::captureNode(cocos2d::Director::getInstance()->getRunningScene(), false, [&](cocos2d::Image* image) {
        ASSERT_NE(image, nullptr);
        captured = true;
        EXPECT_TRUE(image->saveToFile(DETAIL_SCREENSHOT, false));
        // Points are in scene units with y growing upwards, not in window pixels: x 1600 and y
        // 1040 below lie outside a 1280 by 720 window.
        EXPECT_TRUE(nearColour(pixelAt(image, 660, 852), {47, 169, 48})) << "the green bar under the intro tab";
        EXPECT_TRUE(nearColour(pixelAt(image, 150, 660), {49, 237, 77})) << "the start button with the focus";
        EXPECT_TRUE(nearColour(pixelAt(image, 310, 850), {230, 200, 30})) << "the game's picture above the left column";
        EXPECT_TRUE(nearColour(pixelAt(image, 966, 620), {200, 60, 40})) << "the carousel's first picture";
        // The cover shows through, so no exact colour is expected, only a channel sum under 180. A
        // pixel of 40, 50, 60 sums to 150 and passes.
        const Pixel panel = pixelAt(image, 1600, 300);
        EXPECT_LT(panel[0] + panel[1] + panel[2], 3 * 60) << "the dark panel over the cover";
        const Pixel title = pixelAt(image, 40, 1040);
        EXPECT_LT(title[0] + title[1] + title[2], 3 * 160) << "the shaded cover outside the panel";
    });
    EXPECT_TRUE(captured);
    EXPECT_EQ(layer->getTitleText()->getString(), "星际远征");
}

TEST_F(GameDetailWindow, TheCommentPageShowsTheSendButtonOverTheGridOfComments) {
    pictures.setReply("/face.png", testserver::HttpTestReply::text(200, pngOf(16, 16, 200, 60, 40)));
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    for (int i = 0; i < 6; ++i) {
        Json::Value comment;
        comment["id"] = 1 + i;
        comment["account_id"] = 20001 + i;
        comment["content"] = "节奏很快，和朋友开黑非常爽！";
        comment["laud_num"] = 12 + i;
        comment["update_time"] = 1766300000;
        comment["game_time"] = "玩了3小时";
        comment["nickname"] = "玩家" + std::to_string(i + 1);
        comment["avatar"] = pictures.url("/face.png");
        comment["vip_level"] = i % 2;
        // The first append turns the still empty member into an array.
        answer["comment"]["comment_list"].append(comment);
    }
    answer["comment"]["audit_status"] = 1;
    // Queued before the page opens and its tab is pressed, so the list's request finds this answer
    // waiting.
    api.answerOnce(kModule, "get_game_comment_by_detail", jsonText(answer));
    GameDetailLayer* layer = openPage(baseGame());
    pressWidget(layer->getCommentTab());
    settle();
    GameDetailCommentTableview* list = layer->getCommentList();
    // The order matters: the data must be in the list before a cell can be asked for, and
    // cellAtIndex gives null for a cell that is not currently laid out.
    ASSERT_TRUE(pumpUntil([&] { return list->getComments().size() == 6; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    cocos2d::extension::TableViewCell* first = list->getGrid()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    auto* item = static_cast<GameDetailCommentItem*>(first->getChildByTag(GameDetailCommentTableview::kItemTag));
    ASSERT_TRUE(pumpUntil([&] { return item->getPlayer().avatar->getVirtualRendererSize().width == 16; }));
    pump.frames(3);

    bool captured = false;
    NodeUtils::captureNode(cocos2d::Director::getInstance()->getRunningScene(), false, [&](cocos2d::Image* image) {
        ASSERT_NE(image, nullptr);
        captured = true;
        EXPECT_TRUE(image->saveToFile(DETAIL_COMMENTS_SCREENSHOT, false));
        EXPECT_TRUE(nearColour(pixelAt(image, 1220, 852), {47, 169, 48})) << "the green bar under the comment tab";
        EXPECT_TRUE(nearColour(pixelAt(image, 1048, 768), {51, 193, 49})) << "the send button's pen";
        EXPECT_TRUE(nearColour(pixelAt(image, 580, 644), {200, 60, 40})) << "the first author's avatar";
        EXPECT_TRUE(nearColour(pixelAt(image, 1100, 480), {43, 47, 58})) << "the first comment's text box";
        // All comments share one face picture, so the same colour at the same height but further
        // right shows the second comment beside the first, not below it.
        EXPECT_TRUE(nearColour(pixelAt(image, 1211, 644), {200, 60, 40})) << "the second comment's avatar";
    });
    EXPECT_TRUE(captured);
}

TEST_F(GameDetailWindow, TheNoGamepadPageShowsItsThreeCards) {
    GameDetailNoGamePadDialog* dialog = GameDetailNoGamePadDialog::create(nullptr, "", nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(3);
    // Stops here if a card is missing, before any point is compared.
    ASSERT_EQ(dialog->getCardList()->getItems().size(), 3u);

    bool captured = false;
    NodeUtils::captureNode(cocos2d::Director::getInstance()->getRunningScene(), false, [&](cocos2d::Image* image) {
        ASSERT_NE(image, nullptr);
        captured = true;
        EXPECT_TRUE(image->saveToFile(NO_GAMEPAD_SCREENSHOT, false));
        EXPECT_TRUE(nearColour(pixelAt(image, 395, 486), {43, 47, 58})) << "the shop card's picture";
        EXPECT_TRUE(nearColour(pixelAt(image, 1490, 486), {43, 47, 58})) << "the start card's picture";
        // White here and black in the next check together show a drawn code; a blank or a solid
        // patch would fail one of them.
        EXPECT_TRUE(nearColour(pixelAt(image, 797, 615), {255, 255, 255})) << "the helper code's quiet zone";
        EXPECT_TRUE(nearColour(pixelAt(image, 843, 572), {0, 0, 0})) << "a finder square of the helper code";
        EXPECT_TRUE(nearColour(pixelAt(image, 211, 710), {31, 33, 43})) << "the title background of the shop card";
        EXPECT_TRUE(nearColour(pixelAt(image, 879, 52), {38, 168, 58})) << "the green confirm key mark";
        // Above the word on the pill.
        EXPECT_TRUE(nearColour(pixelAt(image, 1035, 70), {192, 57, 43})) << "the red back key mark";
    });
    EXPECT_TRUE(captured);
    // Dismissed and given two frames to go, so the dialog is not left open when the fixture is
    // torn down.
    dialog->dismiss();
    pump.frames(2);
}

// The choice of the input mode: each card shows its mode's sign in its
// middle and its name in white under it, on the card's own ground.
TEST_F(GameDetailWindow, TheModeChoiceShowsEachModesSignAndNameOnItsCard) {
    GameSelectOperatorModeDialog* dialog = GameSelectOperatorModeDialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(3);

    bool captured = false;
    NodeUtils::captureNode(cocos2d::Director::getInstance()->getRunningScene(), false, [&](cocos2d::Image* image) {
        ASSERT_NE(image, nullptr);
        captured = true;
        EXPECT_TRUE(image->saveToFile(MODE_CHOICE_SCREENSHOT, false));
        const webapi_test::Pixel white{255, 255, 255};
        for (cocos2d::ui::Button* card : {dialog->getGamepadButton(), dialog->getMouseButton()}) {
            // Adds the card's picture name to each failure, since both cards run through the same
            // checks.
            SCOPED_TRACE(card->getNormalFileName());
            // The highlighted card has a green ground, the other a dark one; asking the button
            // keeps the checks independent of which card starts highlighted.
            const webapi_test::Pixel ground =
                card->isHighlighted() ? webapi_test::Pixel{30, 142, 62} : webapi_test::Pixel{43, 47, 58};
            // Takes fractions of the card's width and height, so the checks follow the card
            // wherever it is laid out; fy 0.88 is near its top.
            const auto at = [&](float fx, float fy) {
                const cocos2d::Vec2 point = pointIn(card, fx, fy);
                return pixelAt(image, static_cast<int>(point.x), static_cast<int>(point.y));
            };
            EXPECT_TRUE(nearColour(at(0.12f, 0.88f), ground)) << "the card's ground in its corner";
            EXPECT_TRUE(nearColour(at(0.5f, 0.5f), white, 24)) << "the sign in the card's middle";
            // The name: white strokes across the band under the sign, on the ground.
            int strokes = 0;
            // Samples a grid over the name's band: six or seven rows of about 52 points. Blended
            // stroke edges may count as neither white nor ground.
            int grounds = 0;
            for (float fy = 0.14f; fy < 0.26f; fy += 0.02f) {
                for (float fx = 0.24f; fx < 0.76f; fx += 0.01f) {
                    strokes += nearColour(at(fx, fy), white, 40) ? 1 : 0;
                    grounds += nearColour(at(fx, fy), ground, 12) ? 1 : 0;
                }
            }
            EXPECT_GT(strokes, 30) << "the mode's name is written";
            // Missing text fails the stroke count above, while a solid white block would pass it
            // and fail here, having hardly any ground.
            EXPECT_GT(grounds, strokes) << "in strokes on the ground, not a white block";
        }
        // The middle of the gap: halfway between the first card's right edge and the second's left
        // edge. With edges at x 900 and 1000 it is 950.
        const cocos2d::Vec2 between = (pointIn(dialog->getGamepadButton(), 1, 0.5f) +
                                       pointIn(dialog->getMouseButton(), 0, 0.5f)) * 0.5f;
        // The wide tolerance makes this negative check stricter, as even a greyish white counts as
        // something written.
        EXPECT_FALSE(nearColour(pixelAt(image, static_cast<int>(between.x), static_cast<int>(between.y)), white, 60))
            << "nothing written between the cards";
    });
    EXPECT_TRUE(captured);
    dialog->dismiss();
    pump.frames(2);
}

}  // namespace
