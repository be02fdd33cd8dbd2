// A chat row's cards: the room invitation with its game, password and
// join line, and the service's action card (a title, a text and the tip of
// what a click opens).
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ChatMessageRowParts.h"

#include <algorithm>
#include <cmath>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "net/localserver/PageActionServices.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;
using namespace chat_row;

// Lays out the chat rows that are more than plain text. layInvite has buildInviteCard make the
// card and then sizes the bubble from the width its labels needed, so the card has to exist first.
// layActionCard goes the other way round: measureActionCard works out the size from the texts
// alone, and the parts are then placed inside it. Both hide the plain text label, hang the card
// into the row's container and place the avatar by the card's height. An action card with an
// action also sets the row's click.
void ChatMessageListDialogItem::buildInviteCard() {
    const cocos2d::Color4B grey(188, 188, 188, 255);
    inviteCard = cocos2d::ui::Layout::create();
    inviteCard->ignoreContentAdaptWithSize(false);
    inviteCard->setContentSize(Size(526, 169));
    inviteCard->setAnchorPoint(Vec2::ZERO);
    container->addChild(inviteCard);

    inviteGamePic = AnyImageView::create();
    inviteGamePic->ignoreContentAdaptWithSize(false);
    inviteGamePic->setContentSize(Size(192, 108));
    inviteGamePic->setAnchorPoint(Vec2::ZERO);
    inviteGamePic->setPosition(Vec2(0, 61));
    // A row built just for measuring loads no picture; the box is fixed at 192 by 108, so the
    // layout comes out the same.
    if (!measuring) inviteGamePic->loadImage(message.title_pic(), nullptr, true);
    inviteCard->addChild(inviteGamePic);

    inviteGameLabel = detail_widgets::text(
        Utils::formatLocalized("chat_message_invite_game_lab", message.short_game_name().c_str()), 30,
        cocos2d::Color4B::WHITE, Vec2::ZERO, Vec2(210, 134));
    inviteCard->addChild(inviteGameLabel);
    const std::string password =
        message.roompwd().empty()
            ? Utils::getString("chat_message_invite_no_pwd_tips")
            : Utils::formatLocalized("chat_message_invite_room_pwd_lab", message.roompwd().c_str());
    invitePasswordLabel = detail_widgets::text(password, 30, cocos2d::Color4B::WHITE, Vec2(0, 1), Vec2(210, 96));
    inviteCard->addChild(invitePasswordLabel);
    inviteSeparator = colourBlock(kDividerColour, Size(526, 2), Vec2::ZERO, Vec2(0, 39));
    inviteCard->addChild(inviteSeparator);
    inviteCard->addChild(
        detail_widgets::text(Utils::getString("chat_message_invite_room_lab"), 30, grey, Vec2::ZERO, Vec2::ZERO));
    inviteJoinLabel =
        detail_widgets::text(Utils::getString("chat_message_click_join_lab"), 30, grey, Vec2(1, 0), Vec2::ZERO);
    inviteCard->addChild(inviteJoinLabel);

    // The 526 set above is provisional. Both labels start at x 210 and 21 stay free at the right:
    // labels 180 and 240 wide give 240 + 21 + 210 = 471, and the join line then ends at 450.
    const float widest =
        std::max(inviteGameLabel->getContentSize().width, invitePasswordLabel->getContentSize().width);
    const float cardWidth = widest + 21 + 210;
    inviteCard->setContentSize(Size(cardWidth, 169));
    inviteJoinLabel->setPosition(Vec2(cardWidth - 21, 0));
    inviteSeparator->setContentSize(Size(cardWidth, 2));
}

// The bubble's height of 205 is the card's 169 plus 36, and the avatar's comes to 169 + 36 - 38 =
// 167. A change to the card's height has to be carried into the fixed 205 and 241 by hand.
void ChatMessageListDialogItem::layInvite(bool own) {
    textLabel->setVisible(false);
    buildInviteCard();
    const Size card = inviteCard->getContentSize();
    // An own card hangs by its bottom right corner, so a wider one grows to the left and keeps its
    // right edge at 1194.
    inviteCard->setAnchorPoint(own ? Vec2(1, 0) : Vec2::ZERO);
    inviteCard->setPosition(own ? Vec2(1194, 16) : Vec2(139, 16));
    inviteJoinLabel->setVisible(!own);
    setContentSize(Size(kWidth, 241));
    container->setContentSize(Size(kWidth, 205));
    // The normal and the pressed bubble take the same size, or the bubble would change its shape
    // under a press.
    for (cocos2d::ui::ImageView* bubble : {own ? ownBubble : peerBubble, own ? ownBubblePressed : peerBubblePressed}) {
        bubble->setContentSize(Size(card.width + 45, 205));
    }
    placeAvatar(Vec2(own ? 1241 : 74, card.height + 36 - 38));
}

namespace {

// The action card's size from its texts: as wide as the widest of them
// (200 to the row's maximum, plus the margins), as high as their lines.
struct CardMeasure {
    float width;
    float height;
    float textHeight;  // the body text's lines
};

// Texts 120, 150 and 90 wide stay under the minimum and give 200 + 60 = 260. Without a title or an
// action, two text lines of 36 make 20 + 72 + 16 = 108 high. With an action and a one-line tip of
// 36 they make 30 + 72 = 102, then 36 + 102 + 31 = 169, and 185 with the closing 16.
CardMeasure measureActionCard(const ptc::chat_message_entity& message) {
    const bool hasAction = message.action_type() > 0;
    const float a = std::floor(Utils::getTextWidth(message.action_title(), 36));
    const float b = std::floor(Utils::getTextWidth(message.text(), 30));
    const float c = std::floor(Utils::getTextWidth(message.action_tip(), 30));
    const float widest = std::min(kMaxLine, std::max(200.0f, std::max(a, std::max(b, c))));
    const float cardWidth = widest + 60;

    float titleHeight = hasAction ? 30 : 20;
    if (!message.action_title().empty()) {
        cocos2d::Label* probe = makeLabel(36, message.action_title());
        const Size size = probe->getContentSize();
        titleHeight = std::floor(linesOf(size.width) * size.height + 20) + 21;
    }
    // Stays 0 when measureLines returns false; the height then comes from a label made for the
    // purpose.
    float textHeight = 0;
    float height = 0;
    float widestLine = 0;
    int lines = 0;
    if (measureLines(message.text(), &widestLine, &lines)) {
        const float lh = lineHeight();
        textHeight = std::floor(static_cast<float>(lines) * lh);
        height = std::floor(titleHeight + static_cast<float>(lines) * lh);
    } else {
        cocos2d::Label* probe = makeLabel(30, message.text());
        const Size size = probe->getContentSize();
        height = std::floor(linesOf(size.width) * size.height + titleHeight);
    }
    if (hasAction) {
        cocos2d::Label* probe = makeLabel(30, message.action_tip());
        const Size size = probe->getContentSize();
        height = std::floor(linesOf(size.width) * size.height + height + 31);
    }
    return {cardWidth, height + 16, textHeight};
}

} // namespace

void ChatMessageListDialogItem::layActionCard() {
    const bool hasAction = message.action_type() > 0;
    const CardMeasure measure = measureActionCard(message);
    const float cardWidth = measure.width;
    const float cardHeight = measure.height;
    const float textHeight = measure.textHeight;

    textLabel->setVisible(false);
    // A row laid out again drops its earlier card first, or the two would lie on top of each
    // other.
    if (actionCard) actionCard->removeFromParent();
    actionCard = cocos2d::ui::Layout::create();
    actionCard->ignoreContentAdaptWithSize(false);
    // Room for the bubble's margins and half the avatar frame.
    actionCard->setContentSize(Size(cardWidth + 57 + 38, cardHeight));
    actionCard->setAnchorPoint(Vec2::ZERO);
    container->addChild(actionCard);
    container->setContentSize(Size(kWidth, cardHeight));
    setContentSize(Size(kWidth, cardHeight + 33));
    for (cocos2d::ui::ImageView* bubble : {peerBubble, peerBubblePressed}) {
        bubble->setPosition(Vec2(96, 0));
        bubble->setContentSize(Size(cardWidth, cardHeight));
    }
    placeAvatar(Vec2(74, cardHeight - 38));
    textLabel->setPosition(Vec2(138, cardHeight + 24));

    // Title and body start 70 to the right of the avatar's frame, so the x is read after the
    // avatar has been placed.
    const float textX = avatar.frame->getPositionX() + 70;
    if (hasAction) {
        cocos2d::Label* tip = makeLabel(30, message.action_tip());
        tip->setTextColor(cocos2d::Color4B(148, 143, 142, 255));
        tip->setAnchorPoint(Vec2(1, 0));
        tip->setPosition(Vec2(actionCard->getContentSize().width - 27, 16));
        actionCard->addChild(tip);
        actionCard->addChild(colourBlock(kDividerColour, Size(peerBubble->getContentSize().width - 45, 2), Vec2(1, 0),
                                         Vec2(actionCard->getContentSize().width, 55)));
    }
    cocos2d::Label* body = makeLabel(30, message.text());
    body->setAnchorPoint(Vec2::ZERO);
    body->setPosition(Vec2(textX, hasAction ? 80 : 16));
    // A height of 0 puts no limit on the label, so a text measured without a line count still
    // shows in full.
    body->setDimensions(kMaxLine, textHeight);
    actionCard->addChild(body);
    cocos2d::Label* title = makeLabel(36, message.action_title());
    title->setAnchorPoint(Vec2(0, 1));
    title->setPosition(Vec2(textX, cardHeight - 20));
    actionCard->addChild(title);

    if (hasAction) {
        const int action = message.action_type();
        // The click keeps copies of both values, so it doesn't depend on the message record still
        // being there. The event it sends afterwards closes the chat dialog, which listens for it.
        const std::string param = message.action_param();
        rowClick = [action, param] {
            PageActionServices::goAnyWhere(action, param);
            ui_thread::dispatch("DIALOG_CLICK_ACTION");
        };
    }
}
