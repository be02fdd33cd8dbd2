#include "chat/ChatMessageListDialogItem.h"
#include "chat/ChatMessageRowParts.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <new>
#include <vector>

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "platform/CCFileUtils.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "cocostudio/CCActionTimeline.h"
#include "cocostudio/CSLoader.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/MD5.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "net/localserver/PageActionServices.h"
#include "ui/AnyImageView.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "voice/GCloudVoice.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;
using namespace chat_row;

namespace {

// An empty label is as high as the title picture over the avatar.
constexpr float kEmptyTextHeight = 87.5f;
const char* const kSendingLayout = "ChatMessageSendingLayer.csb";
constexpr int kSendingLastFrame = 81;

// A layout file's node, or an empty node when the file cannot be read, so
// the row never holds a null part.
cocos2d::Node* layoutNode(const std::string& file) {
    cocos2d::Node* node = cocos2d::CSLoader::createNode(file);
    return node ? node : cocos2d::Node::create();
}

std::string localDay(const std::tm& t) { return Utils::format("%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday); }

std::tm localTime(int seconds) {
    const std::time_t value = seconds;
    std::tm out{};
    localtime_r(&value, &out);
    return out;
}

} // namespace

cocos2d::Label* chat_row::makeLabel(float fontSize, const std::string& text) {
    auto* label = cocos2d::Label::createWithSystemFont(text, "", fontSize);
    label->setTextColor(cocos2d::Color4B::WHITE);
    return label;
}

float chat_row::linesOf(float width) { return std::ceil(width / kMaxLine); }

float chat_row::lineHeight() {
    cocos2d::Label* probe = makeLabel(30, Utils::getString("app_name"));
    return probe->getContentSize().height;
}

bool chat_row::measureLines(const std::string& text, float* widest, int* lines) {
    std::vector<std::string> pieces;
    if (Utils::split(text, "\n", pieces) == 0) return false;
    float maxW = 0;
    int count = 0;
    for (const std::string& piece : pieces) {
        // A carriage return takes no room on its line.
        std::string shown = piece;
        shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
        const float pw = Utils::getTextWidth(shown, 30);
        if (pw > maxW) maxW = pw > kMaxLine ? kMaxLine : std::floor(pw);
        count = static_cast<int>(static_cast<float>(count) + linesOf(pw));
        if (piece == "\r") ++count;
    }
    *widest = maxW;
    *lines = count;
    return true;
}

bool ChatMessageListDialogItem::isTextMessage(const ptc::chat_message_entity& record) {
    // A client that writes only texts may leave the kind out of its record.
    return record.type() == "Text" || record.type().empty();
}

ChatMessageListDialogItem* ChatMessageListDialogItem::create() {
    ChatMessageListDialogItem* row = createNode<ChatMessageListDialogItem>();
    if (row) row->buildParts();
    return row;
}

ChatMessageListDialogItem* ChatMessageListDialogItem::createMeasure() {
    ChatMessageListDialogItem* row = createNode<ChatMessageListDialogItem>();
    if (!row) return nullptr;
    row->measuring = true;
    row->buildParts();
    return row;
}

ChatMessageListDialogItem* ChatMessageListDialogItem::createDeferred(const ptc::chat_message_entity& record,
                                                                     const ptc::userinfo& sender,
                                                                     ChatMessageListDialogItem* measure) {
    if (!measure) return create();
    ChatMessageListDialogItem* row = createNode<ChatMessageListDialogItem>();
    if (!row) return nullptr;
    measure->setData(record, sender);
    row->setContentSize(measure->getContentSize());
    row->message = record;
    row->user = sender;
    row->key = Utils::format("%d", static_cast<int>(record.timestamp()));
    return row;
}

bool ChatMessageListDialogItem::init() {
    if (!Layout::init()) return false;
    detail_widgets::makeButtonLayout(this, Size(kWidth, 117));
    setSwallowTouches(false);
    return true;
}

void ChatMessageListDialogItem::ensureBuilt() {
    if (isBuilt()) return;
    buildParts();
    setData(message, user);
    // The sender's record may have reached the cache while the row waited
    // unbuilt, with no listener to hear of it.
    onAvatarsCached();
}

void ChatMessageListDialogItem::buildParts() {
    container = cocos2d::ui::Layout::create();
    container->ignoreContentAdaptWithSize(false);
    container->setContentSize(Size(kWidth, 77));
    container->setAnchorPoint(Vec2::ZERO);
    container->setPosition(Vec2(0, 20));
    addChild(container);

    buildBubbles();

    textLabel = makeLabel(30);
    textLabel->setAnchorPoint(Vec2(0, 1));
    textLabel->setPosition(Vec2(121, 110));
    textLabel->setLineSpacing(5);
    container->addChild(textLabel);
    secondLabel = makeLabel(30);
    secondLabel->setAnchorPoint(Vec2(0, 1));
    secondLabel->setPosition(Vec2(121, 110));
    container->addChild(secondLabel);

    buildStateMarks();

    voiceRedDot = sheetPicture("redpoint_img.png", Vec2(0, 1), Vec2::ZERO);
    voiceRedDot->setVisible(false);
    container->addChild(voiceRedDot);
    if (avatarClick) avatar.avatar->addClickEventListener(avatarClick);
    if (measuring) return;

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(ImSystem::SendStatusEvent, [this](cocos2d::EventCustom* e) { onSendStatus(e); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_avatar_action", [this](cocos2d::EventCustom*) { onAvatarsCached(); }),
        this);
    // The user changed his face or title: his rows wear it at once.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(MyUser::EventCuscomName,
                                             [this](cocos2d::EventCustom*) {
                                                 if (isOwn()) onAvatarsCached();
                                             }),
        this);
    listenToVoicePlayback();

    // One listener for the row's whole life; each layout says what a click does.
    addClickEventListener([this](cocos2d::Ref*) { runRowClick(); });
}

// The four bubbles (the partner's and the own, each normal and pressed)
// and the round avatar beside them.
void ChatMessageListDialogItem::buildBubbles() {
    auto bubble = [this](const char* frame, const cocos2d::Rect& insets, const Vec2& anchor, float x, bool visible) {
        cocos2d::ui::ImageView* picture = sheetPanel(frame, Size(543, 76), anchor, Vec2(x, 0));
        picture->setCapInsets(insets);
        picture->setVisible(visible);
        container->addChild(picture);
        return picture;
    };
    const cocos2d::Rect peerInsets(40, 20, 10, 10);
    const cocos2d::Rect ownInsets(10, 40, 40, 10);
    peerBubble = bubble("danmu_item_bk_normal.png", peerInsets, Vec2::ZERO, 96, true);
    peerBubblePressed = bubble("danmu_item_bk_select.png", peerInsets, Vec2::ZERO, 96, false);
    ownBubble = bubble("chatmessage_list_item_self_bk_normal.png", ownInsets, Vec2(1, 0), 1220, false);
    ownBubblePressed = bubble("chatmessage_list_item_self_bk_select.png", ownInsets, Vec2(1, 0), 1220, false);

    avatar = video_widgets::makeRoundAvatar(container, Vec2(74, 131), 76, 87.5f);
    avatar.clip->setTag(1);
    avatar.avatar->setTag(1);
    // The avatar is the row's one clickable part besides the row itself.
    avatar.avatar->setTouchEnabled(true);
    avatar.avatar->setSwallowTouches(true);
    avatar.titleFrame->setVisible(false);
}

// The voice icon and its playing animations, the sending animation and
// the failed-send mark, each shown by the row's state.
void ChatMessageListDialogItem::buildStateMarks() {
    voiceIcon = sheetPicture("chat_voice_mesasge_unread_icon.png", Vec2(0, 0.5f), Vec2(138, 38));
    voiceIcon->setVisible(false);
    container->addChild(voiceIcon);
    peerPlayingNode = layoutNode("ChatMessageVoicePlayingLayer.csb");
    ownPlayingNode = layoutNode("ChatMessageVoicePlaySelfLayer.csb");
    for (cocos2d::Node* node : {peerPlayingNode, ownPlayingNode}) {
        node->setAnchorPoint(Vec2(0, 0.5f));
        node->setPosition(Vec2(138, 38));
        node->setVisible(false);
        container->addChild(node);
    }
    sendingNode = layoutNode(kSendingLayout);
    sendingNode->setAnchorPoint(Vec2(1, 0.5f));
    sendingNode->setPosition(Vec2(550, 370));
    sendingNode->setVisible(false);
    container->addChild(sendingNode);
    sendFailIcon = sheetPicture("chat_message_send_fail_icon.png", Vec2(1, 0.5f), Vec2::ZERO);
    sendFailIcon->setVisible(false);
    container->addChild(sendFailIcon);
}

void ChatMessageListDialogItem::setKey(const std::string& flag) {
    key = flag;
    keyFromSend = true;
}

void ChatMessageListDialogItem::setAvatarClickListener(std::function<void(cocos2d::Ref*)> handler) {
    avatarClick = std::move(handler);
    if (isBuilt()) avatar.avatar->addClickEventListener(avatarClick);
}

void ChatMessageListDialogItem::runRowClick() {
    if (rowClick) {
        // Copied: a click may close the dialog and with it the row.
        std::function<void()> click = rowClick;
        click();
    }
}

void ChatMessageListDialogItem::placeAvatar(const Vec2& at) {
    avatar.frame->setPosition(at);
    avatar.clip->setPosition(at);
    avatar.titleFrame->setPosition(at);
}

void ChatMessageListDialogItem::showUserPictures(const ptc::userinfo& record) {
    if (measuring) return;
    avatar.frame->loadTexture(video_widgets::avatarFrame(record.vip_level(), record.svip_level()),
                              Widget::TextureResType::PLIST);
    avatar.avatar->loadImage(record.avatar(), nullptr, true);
    avatar.titleFrame->loadImage(
        video_widgets::titlePicture(record.account_title_image(), record.account_title_gif_image()), nullptr, true);
    avatar.titleFrame->setVisible(!record.account_title_image().empty());
}

void ChatMessageListDialogItem::setData(ptc::chat_message_entity record, ptc::userinfo sender) {
    message = std::move(record);
    user = std::move(sender);
    if (!keyFromSend) key = Utils::format("%d", static_cast<int>(message.timestamp()));
    // Not built yet: laid out when it is.
    if (!isBuilt()) return;
    // Measures start from one unwrapped line whatever the last layout set.
    textLabel->setDimensions(0, 0);
    secondLabel->setDimensions(0, 0);
    textLabel->setString(message.text());
    showUserPictures(user);
    voiceIcon->setVisible(false);
    peerPlayingNode->setVisible(false);
    ownPlayingNode->setVisible(false);
    rowClick = nullptr;
    if (divider) divider->setVisible(false);
    if (actionCard) actionCard->setVisible(false);
    if (inviteCard) {
        inviteCard->removeFromParent();
        inviteCard = nullptr;
    }
    // The text is the users' own: the log gets its length only.
    if (!measuring) LOG(INFO) << "CHATMESSAGE===> " << message.type() << ", " << message.text().size() << " bytes";
    if (isOwn()) {
        layOwn();
    } else {
        layPeer();
    }
}

void ChatMessageListDialogItem::layOwn() {
    ownBubble->setVisible(true);
    ownBubblePressed->setVisible(false);
    peerBubble->setVisible(false);
    peerBubblePressed->setVisible(false);
    textLabel->setAnchorPoint(Vec2(1, 1));
    voiceRedDot->setVisible(false);
    peerPlayingNode->setVisible(false);
    if (isTextMessage(message)) {
        layText(true);
        if (message.isInvite() == 1) {
            layInvite(true);
            rowClick = [] { ToastManager::showKey("chat_message_invite_click_tips"); };
        }
    } else if (message.type() == "Voice") {
        layVoice(true);
    }
    showSendState();
}

void ChatMessageListDialogItem::layPeer() {
    ownBubble->setVisible(false);
    ownBubblePressed->setVisible(false);
    peerBubble->setVisible(true);
    textLabel->setAnchorPoint(Vec2(0, 1));
    secondLabel->setAnchorPoint(Vec2(0, 1));
    peerBubble->setAnchorPoint(Vec2::ZERO);
    peerBubblePressed->setAnchorPoint(Vec2::ZERO);
    if (isTextMessage(message)) {
        layText(false);
        if (message.isInvite() == 1) {
            layInvite(false);
            rowClick = [this] {
                ui_thread::dispatch("friend_invite_join_room", &message);
            };
        } else if (message.action_type() > 0 || !message.action_title().empty()) {
            layActionCard();
        }
    } else if (message.type() == "Voice") {
        layVoice(false);
    }
}

void ChatMessageListDialogItem::layText(bool own) {
    textLabel->setVisible(true);
    secondLabel->setVisible(false);
    // A text wider than a line wraps at the line's width, on both sides
    // alike, and keeps the lines its writer broke; the bubble is as tall as
    // the wrapped label. Lines counted from widths come short once a break
    // moves characters to the next line, and the label would cut off what
    // fell below them.
    if (textLabel->getContentSize().width > kMaxLine) textLabel->setDimensions(kMaxLine, 0);
    const float w = textLabel->getContentSize().width;
    float h = textLabel->getContentSize().height;
    if (h == 0) h = kEmptyTextHeight;
    setContentSize(Size(kWidth, h + 93));
    container->setContentSize(Size(kWidth, h + 48));
    placeAvatar(Vec2(own ? 1241 : 74, h + 48 - 38));
    textLabel->setPosition(Vec2(own ? 1178 : 138, h + 24));
    for (cocos2d::ui::ImageView* bubble : {own ? ownBubble : peerBubble, own ? ownBubblePressed : peerBubblePressed}) {
        bubble->setContentSize(Size(w + 57, h + 48));
    }
}

cocos2d::ui::Layout* ChatMessageListDialogItem::useDivider(bool own) {
    if (!divider) {
        divider = colourBlock(kDividerColour, Size(0, 2), Vec2::ZERO, Vec2::ZERO);
        container->addChild(divider);
    }
    divider->setAnchorPoint(own ? Vec2(1, 0) : Vec2::ZERO);
    divider->setVisible(true);
    return divider;
}

void ChatMessageListDialogItem::showSendState() {
    const int state = message.send_status();
    if (state == 0) {
        sendingNode->stopAllActions();
        sendingNode->setVisible(false);
        sendFailIcon->setVisible(false);
        return;
    }
    const Vec2 beside(ownBubble->getPositionX() - ownBubble->getContentSize().width - 20,
                      ownBubble->getContentSize().height / 2);
    sendingNode->setPosition(beside);
    sendFailIcon->setPosition(beside);
    sendingNode->stopAllActions();
    if (state == 1) {
        sendingNode->setVisible(true);
        sendFailIcon->setVisible(false);
        if (measuring) return;
        if (auto* timeline = cocos2d::CSLoader::createTimeline(kSendingLayout)) {
            sendingNode->runAction(timeline);
            timeline->gotoFrameAndPlay(0, kSendingLastFrame, true);
        }
        return;
    }
    sendingNode->setVisible(false);
    sendFailIcon->setVisible(true);
    if (resend) {
        rowClick = [this] {
            // Copied: the new send lays the row out again.
            auto again = resend;
            again(this);
        };
    }
}

void ChatMessageListDialogItem::onPressStateChangedToPressed() { showPressed(true); }

void ChatMessageListDialogItem::onPressStateChangedToNormal() { showPressed(false); }

void ChatMessageListDialogItem::showPressed(bool pressed) {
    cocos2d::ui::ImageView* normalBubble = isOwn() ? ownBubble : peerBubble;
    cocos2d::ui::ImageView* pressedBubble = isOwn() ? ownBubblePressed : peerBubblePressed;
    // The engine asks for the normal look before the bubbles exist.
    if (!normalBubble || !pressedBubble) return;
    normalBubble->setVisible(!pressed);
    pressedBubble->setVisible(pressed);
}

void ChatMessageListDialogItem::onSendStatus(cocos2d::EventCustom* event) {
    const auto* result = static_cast<const ImSendStatus*>(event->getUserData());
    // Only a row still waiting for its send takes a result: a row read back
    // from the history may carry the same second as its key.
    // The send files the message itself (ChatMessageDialog::sendRecord),
    // whether or not its row is still there: the row only changes its look.
    if (!result || result->timeFlag != key || !isOwn() || message.send_status() != 1) return;
    message.set_send_status(result->online);
    setData(message, user);
}

void ChatMessageListDialogItem::onAvatarsCached() {
    const ptc::userinfo cached = ChatStore::loadSenderRecord(static_cast<int>(message.from()));
    if (cached.avatar().empty()) return;
    showUserPictures(cached);
}

std::string ChatMessageListDialogItem::dateRowTitle(int time, int now) {
    const std::tm at = localTime(time);
    if (localDay(at) == localDay(localTime(now))) return Utils::format("%02d:%02d", at.tm_hour, at.tm_min);
    return Utils::format("%02d-%02d-%02d %02d:%02d", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday, at.tm_hour,
                         at.tm_min);
}

cocos2d::ui::Layout* ChatMessageListDialogItem::createDateRow(int time) {
    auto* row = cocos2d::ui::Layout::create();
    // The list tells which time a date row shows by its tag.
    row->setTag(time);
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(Size(kWidth, 45));
    row->setAnchorPoint(Vec2::ZERO);
    auto* stamp = cocos2d::ui::Button::create("chat_message_date_bk.png", "", "", Widget::TextureResType::PLIST);
    stamp->setScale9Enabled(true);
    stamp->ignoreContentAdaptWithSize(false);
    stamp->setFocusEnabled(false);
    stamp->setTouchEnabled(false);
    stamp->setAnchorPoint(Vec2(0.5f, 0));
    stamp->setPosition(Vec2(kWidth / 2, 0));
    stamp->setTitleFontSize(26);
    const std::string title = dateRowTitle(time, Utils::getTime());
    stamp->setTitleText(title);
    stamp->setContentSize(Size(Utils::getTextWidth(title, 26) + 40, 35));
    row->addChild(stamp);
    return row;
}
