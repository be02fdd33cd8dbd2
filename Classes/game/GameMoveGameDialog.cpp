/*
 * Lays out a fixed panel in init and leaves the decision to onMove, which runs when the move
 * button is clicked. There the SVIP state picks between a request to the lobby and a separate
 * offer dialog, which may lead on to the purchase dialog. Closing goes through dismissLater in the
 * click handlers, for this dialog and for the offer alike. Positions are in the panel's own
 * coordinates, with the origin at its bottom left.
 */
#include "game/GameMoveGameDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "purchase/GameBuySVIPDialog.h"
#include "ui/ButtonPlate.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {
constexpr int kPadB = 1005;
constexpr int kMoveAction = 176;
// The picture's own size is narrower than 转移游戏 at 36 points: the plates
// are drawn round their words instead, both of one height.
constexpr button_plate::PlateSize kPlate{250, 100, 40};

// The anchor is the bottom left corner, so `at` is where that corner goes.
ui::ImageView* slicedFrame(const char* frame, const Size& size, const Vec2& at) {
    auto* image = ui::ImageView::create(frame, ui::Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    // Without this the widget would keep the size of its texture and not the one set next.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2(0.0f, 0.0f));
    image->setPosition(at);
    return image;
}

ui::Button* button(const std::string& title, const Vec2& at) {
    auto* button = ui::Button::create("button_normal.png", "button_select.png", "", ui::Widget::TextureResType::PLIST);
    button->setTitleText(title);
    button->setTitleFontSize(36);
    // Comes after the title and its font size, since the plate is fitted to those words.
    button_plate::fitToTitle(button, kPlate);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(at);
    return button;
}

// The SVIP offer to a user who may not move games yet.
void offerSvip() {
    // Made without the move dialog as its parent, as onMove dismisses that dialog right after this
    // function returns.
    auto* offer = DialogMessage::create(nullptr);
    if (!offer) return;
    offer->setMessage(Utils::getString("game_menu_move_game_nosvip"));
    offer->addButton(Utils::getString("common_cancel"), [offer](Ref*) { dismissLater(offer); }, false);
    offer->addButton(Utils::getString("game_menu_move_game_buy_svip"),
                     [offer](Ref*) {
                         // The offer closes even when no purchase dialog could be made.
                         if (auto* purchase = GameBuySVIPDialog::create(nullptr, true)) purchase->show();
                         dismissLater(offer);
                     },
                     true);
    offer->show();
}
} // namespace

GameMoveGameDialog* GameMoveGameDialog::create(Node* parent) {
    return createNode<GameMoveGameDialog>(parent);
}

bool GameMoveGameDialog::init() {
    // Nothing is built when the base dialog fails to initialise.
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    auto* content = ui::Layout::create();
    content->setContentSize(Size(kWidth, kHeight));
    setContent(content);
    setBackKeys({kPadB});

    content->addChild(slicedFrame("dialog_content_background.png", Size(kWidth, kHeight), Vec2(0, 0)));
    content->addChild(slicedFrame("dialog_title_background.png", Size(kWidth, 77), Vec2(0, 632)));

    auto* title = Label::createWithSystemFont(Utils::getString("game_menu_move_game_title"), "", 36);
    // The middle of the title bar: half of 1100 across, and 632 + 77 / 2 = 670.5 up.
    title->setPosition(Vec2(550, 670.5f));
    content->addChild(title);

    // If the picture can't be loaded, the dialog still comes up with its text and buttons.
    if (auto* picture = Sprite::create("image/game_move_game_tips.png")) {
        picture->setPosition(Vec2(550, 470));
        content->addChild(picture);
    }

    auto* tips = ui::Text::create(Utils::getString("game_menu_move_game_tips"), "", 26);
    // The text gets a fixed box of 700 by 90, so a long translation wraps inside it and the two
    // alignments below have a box to centre in.
    tips->ignoreContentAdaptWithSize(false);
    tips->setContentSize(Size(700, 90));
    tips->setTextHorizontalAlignment(TextHAlignment::CENTER);
    tips->setTextVerticalAlignment(TextVAlignment::CENTER);
    tips->setPosition(Vec2(550, 270));
    content->addChild(tips);

    // The two buttons stand at 375 and 725, each 175 from the panel's middle at 550.
    auto* cancel = button(Utils::getString("common_cancel"), Vec2(375, 130));
    cancel->setTag(kCancelTag);
    cancel->addClickEventListener([this](Ref*) { dismissLater(this); });
    content->addChild(cancel);

    auto* move = button(Utils::getString("game_menu_move_game_title"), Vec2(725, 130));
    move->setTag(kMoveTag);
    move->addClickEventListener([this](Ref*) { onMove(); });
    content->addChild(move);
    return true;
}

// Membership is asked at the click and not when the dialog is built, so a change in between
// counts. The action is reported before the branch, for members and others alike.
void GameMoveGameDialog::onMove() {
    Utils::reportAction(kMoveAction, "");
    if (MyUser::isSvip()) {
        // The lobby's answer is shown by its own handling, not here.
        if (GLS* glue = GLS::getInstance()) glue->notifyRunningGame();
    } else {
        offerSvip();
    }
    // Reached on both branches, and also when there is no lobby instance to notify.
    dismissLater(this);
}
