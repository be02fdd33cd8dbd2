// The dialogs between a start button and a start: the start hint dialog's
// button row, the gamepad-or-mouse choice, the arcade choice and the
// no-gamepad page with its cards, driven by keys, gamepad and clicks.
#include <string>
#include <vector>

#include "DetailTestSupport.h"
#include "api_support/PictureWords.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "detail/ArcadeGameDialog.h"
#include "detail/GameDetailNoGamePadDialog.h"
#include "detail/GameSelectOperatorModeDialog.h"
#include "detail/StartGameTipsDialog.h"
#include "ui/CheckBoxItem.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

namespace {

using namespace detail_test;
using cocos2d::Director;

constexpr int kPadB = 1005;

template <class T>
std::vector<T*> shown() {
    return descendantsOf<T>(Director::getInstance()->getRunningScene());
}

void click(cocos2d::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->getClickEventListener());
    widget->getClickEventListener()(widget);
}

class StartDialogs : public DetailFixture {
protected:
    void TearDown() override {
        setChannel(savedChannel);
        DetailFixture::TearDown();
    }
    void setChannel(const std::string& channel) {
        Global::VersionInfo info;
        info.channelName = channel;
        info.versionName = Global::getVersionName();
        info.versionCode = Global::getVersionCode();
        info.renderFps = 30;
        Global::applyVersionInfo(info);
    }
    std::string savedChannel = Global::getChannelName();
};

// ----- start hint dialog ------------------------------------------------------

TEST_F(StartDialogs, HintDialogLaysItsButtonsOutInOneRowWithEqualGaps) {
    struct Case {
        const char* name;
        std::vector<std::string> titles;  // empty: the dialog's own "common_sure"
        std::vector<float> widths;
        std::vector<float> xs;
    };
    const std::string wide(20, 'W');  // wider than 183 points at 36
    const float wideWidth = static_cast<float>(static_cast<int>(Utils::getTextWidth(wide, 36)) + 120);
    const float gapTwo = (1152 - 303 - wideWidth) / 3;
    const std::vector<Case> cases = {
        {"no button: one centred sure", {}, {303}, {(1152 - 303) / 2.0f}},
        {"a short title is 303 wide", {"OK"}, {303}, {(1152 - 303) / 2.0f}},
        {"two buttons", {"OK", wide}, {303, wideWidth}, {gapTwo, gapTwo + 303 + gapTwo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGameTipsDialog* dialog = StartGameTipsDialog::create(nullptr);
        ASSERT_NE(dialog, nullptr);
        for (const std::string& title : c.titles) dialog->addButton(title, nullptr, true);
        dialog->show();
        pump.frames(1);
        ASSERT_EQ(dialog->getButtons().size(), c.widths.size());
        for (size_t i = 0; i < c.widths.size(); ++i) {
            cocos2d::ui::Button* button = dialog->getButtons()[i];
            EXPECT_FLOAT_EQ(button->getContentSize().width, c.widths[i]);
            EXPECT_NEAR(button->getPositionX(), c.xs[i], 0.01);
            EXPECT_FLOAT_EQ(button->getPositionY(), 70);
        }
        EXPECT_TRUE(dialog->getButtons()[0]->isFocused()) << "the first focused button keeps the focus";
        if (c.titles.empty()) {
            EXPECT_EQ(dialog->getButtons()[0]->getTitleText(), Utils::getString("common_sure"));
            click(dialog->getButtons()[0]);
            pump.frames(1);
            EXPECT_TRUE(shown<StartGameTipsDialog>().empty()) << "the dialog's own sure closes it";
        } else {
            dialog->dismiss();
            pump.frames(1);
        }
    }
}

TEST_F(StartDialogs, HintDialogKeepsOneTitleAndShowsTheLastText) {
    StartGameTipsDialog* dialog = StartGameTipsDialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->setTitle("first");
    dialog->setTitle("second");
    dialog->setMessage("one");
    dialog->setMessage("two");
    int titles = 0;
    int messages = 0;
    for (cocos2d::Node* child : dialog->getContentLayout()->getChildren()) {
        if (child->getTag() == 1) ++titles;
        if (child->getTag() == 2) ++messages;
    }
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(messages, 1);
    auto* title = dynamic_cast<cocos2d::ui::Text*>(dialog->getContentLayout()->getChildByTag(1));
    auto* message = dynamic_cast<cocos2d::ui::Text*>(dialog->getContentLayout()->getChildByTag(2));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(title->getString(), "second");
    EXPECT_EQ(message->getString(), "two");
    EXPECT_EQ(dialog->getContentLayout()->getContentSize(), cocos2d::Size(1152, 788));
    ASSERT_NE(dialog->getCheckBox(), nullptr);
    EXPECT_EQ(dialog->getCheckBox()->getPosition(), cocos2d::Vec2(81, 134));
}

// ----- mode and arcade choices ----------------------------------------------

TEST_F(StartDialogs, ModeDialogHandsBackZeroForTheGamepadOneForTheMouseAndNothingOnB) {
    std::vector<int> modes;
    auto open = [&] {
        GameSelectOperatorModeDialog* dialog = GameSelectOperatorModeDialog::create(
            [&modes](int mode, GameSelectOperatorModeDialog* self) {
                modes.push_back(mode);
                self->dismiss();
            });
        dialog->show();
        pump.frames(1);
        return dialog;
    };
    click(open()->getGamepadButton());
    click(open()->getMouseButton());
    pump.frames(1);
    EXPECT_EQ(modes, (std::vector<int>{0, 1}));
    EXPECT_TRUE(shown<GameSelectOperatorModeDialog>().empty()) << "the opener dismissed both";

    open();
    padStroke(kPadB);
    EXPECT_TRUE(shown<GameSelectOperatorModeDialog>().empty()) << "B closes the choice";
    EXPECT_EQ(modes.size(), 2u) << "and hands nothing back";

    GameSelectOperatorModeDialog* silent = GameSelectOperatorModeDialog::create(nullptr);
    silent->show();
    pump.frames(1);
    click(silent->getMouseButton());
    pump.frames(1);
    EXPECT_EQ(shown<GameSelectOperatorModeDialog>().size(), 1u) << "without a callback a click does nothing";
    silent->dismiss();
}

// The two mode pictures are the choice: each carries its mode's name and
// sign, normal and pressed, and the dialog writes nothing over them; its own
// words are the title and the tip.
TEST_F(StartDialogs, ModePicturesCarryTheirModesNameAndTheDialogWritesOnlyTitleAndTip) {
    GameSelectOperatorModeDialog* dialog = GameSelectOperatorModeDialog::create(nullptr);
    dialog->show();
    pump.frames(1);
    const struct {
        cocos2d::ui::Button* button;
        const char* words;
        const char* icon;
    } modes[] = {{dialog->getGamepadButton(), "手柄模式", "gamepad"}, {dialog->getMouseButton(), "键鼠模式", "mouse"}};
    for (const auto& mode : modes) {
        for (const std::string& file : {mode.button->getNormalFileName(), mode.button->getPressedFileName()}) {
            SCOPED_TRACE(file);
            const webapi_test::PictureMarks marks = webapi_test::describedPicture(file);
            ASSERT_TRUE(marks.described);
            EXPECT_EQ(marks.words(), std::vector<std::string>{mode.words});
            EXPECT_EQ(marks.icon, mode.icon);
        }
        EXPECT_TRUE(webapi_test::wordsWrittenOn(mode.button).empty());
    }
    EXPECT_EQ(webapi_test::wordsWrittenOn(dialog),
              (std::vector<std::string>{Utils::getString("game_select_operator_title"),
                                        Utils::getString("game_select_operator_tip")}));
    dialog->dismiss();
}

TEST_F(StartDialogs, ArcadeChoiceLeavesItsButtonsToTheOpenerAndClosesOnB) {
    ArcadeGameDialog* dialog = ArcadeGameDialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getSingleButton()->getClickEventListener()) << "no listener of its own";
    EXPECT_FALSE(dialog->getMultiButton()->getClickEventListener());
    EXPECT_EQ(dialog->getContentLayout()->getContentSize(), cocos2d::Size(1147, 784));
    EXPECT_EQ(dialog->getSingleButton()->getPosition(), cocos2d::Vec2(179, 160));
    EXPECT_EQ(dialog->getMultiButton()->getPosition(), cocos2d::Vec2(629, 160));
    dialog->show();
    pump.frames(1);
    padStroke(kPadB);
    EXPECT_TRUE(shown<ArcadeGameDialog>().empty());
}

// ----- no-gamepad page --------------------------------------------------------

TEST_F(StartDialogs, NoGamepadPageOffersTheShopExceptOnTvBoxes) {
    struct Case {
        const char* channel;
        std::vector<int> cards;
    };
    for (const Case& c : {Case{"zerva", {0, 1, 2}}, Case{"saltero", {1, 2}}}) {
        SCOPED_TRACE(c.channel);
        setChannel(c.channel);
        GameDetailNoGamePadDialog* page = GameDetailNoGamePadDialog::create(nullptr, "", nullptr);
        ASSERT_NE(page, nullptr);
        std::vector<int> cards;
        for (cocos2d::ui::Widget* item : page->getCardList()->getItems()) {
            cards.push_back(static_cast<GameDetailNoGamePadTipsItem*>(item)->getIndex());
        }
        EXPECT_EQ(cards, c.cards);
    }
}

TEST_F(StartDialogs, NoGamepadStartCardAndItsButtonBothStartOnceAndBStartsNothing) {
    int starts = 0;
    auto open = [&] {
        GameDetailNoGamePadDialog* page =
            GameDetailNoGamePadDialog::create(nullptr, "", [&starts] { ++starts; });
        page->show();
        pump.frames(1);
        return static_cast<GameDetailNoGamePadTipsItem*>(page->getCardList()->getItems().back());
    };
    GameDetailNoGamePadTipsItem* card = open();
    ASSERT_EQ(card->getIndex(), GameDetailNoGamePadTipsItem::kStartAnyway);
    click(card);
    pump.frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(shown<GameDetailNoGamePadDialog>().empty()) << "starting closes the page";

    card = open();
    click(card->getStartButton());
    pump.frames(1);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(shown<GameDetailNoGamePadDialog>().empty());

    open();
    padStroke(kPadB);
    EXPECT_TRUE(shown<GameDetailNoGamePadDialog>().empty()) << "B closes the page";
    EXPECT_EQ(starts, 2) << "without starting";
}

TEST_F(StartDialogs, ShopCardShowsItsCodeOnlyWhileFocused) {
    setChannel("zerva");
    GameDetailNoGamePadDialog* page = GameDetailNoGamePadDialog::create(nullptr, "", nullptr);
    page->show();
    pump.frames(1);
    const auto& items = page->getCardList()->getItems();
    ASSERT_EQ(items.size(), 3u);
    auto* shop = static_cast<GameDetailNoGamePadTipsItem*>(items.at(0));
    auto* helper = static_cast<GameDetailNoGamePadTipsItem*>(items.at(1));
    EXPECT_EQ(shop->getPictureView()->getFileName(), "image/gamedetail_nogamepad_1_normal.png");

    FocusManager::setFocus(shop);
    pump.frames(1);
    EXPECT_EQ(shop->getPictureView()->getFileName(), "image/zerva_taobao_qrcode.png");
    EXPECT_TRUE(shop->getFocusedFrame()->isVisible());
    EXPECT_EQ(shop->getTitle()->getPosition(), cocos2d::Vec2(207, 562));

    FocusManager::setFocus(helper);
    pump.frames(1);
    EXPECT_EQ(shop->getPictureView()->getFileName(), "image/gamedetail_nogamepad_1_normal.png");
    EXPECT_FALSE(shop->getFocusedFrame()->isVisible());
    EXPECT_EQ(shop->getTitle()->getPosition(), cocos2d::Vec2(212, 562));
    EXPECT_TRUE(helper->getFocusedFrame()->isVisible());
    page->dismiss();
}

}  // namespace
