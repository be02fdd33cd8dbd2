#include "chat/ChatMessageListDialogItem.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <new>
#include <vector>

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "platform/CCFileUtils.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "cocostudio/CCActionTimeline.h"
#include "cocostudio/CSLoader.h"
#include "core/ImSystem.h"
#include "core/MD5.h"
#include "core/NodeUtils.h"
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

namespace {

constexpr float kMaxLine = ChatMessageListDialogItem::kMaxLineWidth;
// An empty label is as high as the title picture over the avatar.
constexpr float kEmptyTextHeight = 87.5f;
constexpr float kVoiceWidthPerMinute = 1038;
constexpr float kMinVoiceWidth = 263;
constexpr int kVoiceDownloadTimeoutMs = 60000;
const cocos2d::Color3B kDividerColour(126, 133, 136);
const char* const kSendingLayout = "ChatMessageSendingLayer.csb";
constexpr int kSendingLastFrame = 81;

cocos2d::Label* makeLabel(float fontSize, const std::string& text = "") {
    auto* label = cocos2d::Label::createWithSystemFont(text, "", fontSize);
    label->setTextColor(cocos2d::Color4B::WHITE);
    return label;
}

// A layout file's node, or an empty node when the file cannot be read, so
// the row never holds a null part.
cocos2d::Node* layoutNode(const std::string& file) {
    cocos2d::Node* node = cocos2d::CSLoader::createNode(file);
    return node ? node : cocos2d::Node::create();
}

// The lines a width takes at the row's maximum line width.
float linesOf(float width) { return std::ceil(width / kMaxLine); }

// The height of one 30-point line of the interface font.
float lineHeight() {
    cocos2d::Label* probe = makeLabel(30, Utils::getString("app_name"));
    return probe->getContentSize().height;
}

// The measure of a text shown as lines broken at "\n": the widest line
// (cut to the maximum) and the number of wrapped lines; an empty line of a
// "\r\n" text is a lone "\r" and counts, an empty line of a "\n" text does
// not. False when the text has no line.
bool measureLines(const std::string& text, float* widest, int* lines) {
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

// Wraps an over-wide single-line label at the maximum line width, the lines
// `spacing` apart; w and h become its new size.
void wrapWide(cocos2d::Label* label, float spacing, float* w, float* h) {
    if (*w <= kMaxLine) return;
    const float n = linesOf(*w);
    label->setDimensions(kMaxLine, n * *h + (n - 1) * spacing);
    *w = kMaxLine;
    *h = label->getContentSize().height;
}

std::string localDay(const std::tm& t) { return Utils::format("%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday); }

std::tm localTime(int seconds) {
    const std::time_t value = seconds;
    std::tm out{};
    localtime_r(&value, &out);
    return out;
}

} // namespace

ChatMessageListDialogItem* ChatMessageListDialogItem::create() {
    auto* row = new (std::nothrow) ChatMessageListDialogItem();
    if (row && row->init()) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

bool ChatMessageListDialogItem::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, 117));
    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);

    container = cocos2d::ui::Layout::create();
    container->ignoreContentAdaptWithSize(false);
    container->setContentSize(Size(kWidth, 77));
    container->setAnchorPoint(Vec2::ZERO);
    container->setPosition(Vec2(0, 20));
    addChild(container);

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

    textLabel = makeLabel(30);
    textLabel->setAnchorPoint(Vec2(0, 1));
    textLabel->setPosition(Vec2(121, 110));
    textLabel->setLineSpacing(5);
    container->addChild(textLabel);
    secondLabel = makeLabel(30);
    secondLabel->setAnchorPoint(Vec2(0, 1));
    secondLabel->setPosition(Vec2(121, 110));
    container->addChild(secondLabel);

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

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(ImSystem::SendStatusEvent, [this](cocos2d::EventCustom* e) { onSendStatus(e); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_avatar_action", [this](cocos2d::EventCustom*) { onAvatarsCached(); }),
        this);

    voiceRedDot = sheetPicture("redpoint_img.png", Vec2(0, 1), Vec2::ZERO);
    voiceRedDot->setVisible(false);
    container->addChild(voiceRedDot);

    listenToVoicePlayback();

    // One listener for the row's whole life; each layout says what a click does.
    addClickEventListener([this](cocos2d::Ref*) { runRowClick(); });
    return true;
}

std::string ChatMessageListDialogItem::localVoicePath(const std::string& fileId) {
    return NodeUtils::getVoicePath() + MD5::hexDigest(fileId);
}

void ChatMessageListDialogItem::listenToVoicePlayback() {
    auto pathOf = [](cocos2d::EventCustom* e) {
        const char* path = static_cast<const char*>(e->getUserData());
        return std::string(path ? path : "");
    };
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // The recording of this row's message started playing.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_voice_msg_playing_run_action",
                                             [this, pathOf](cocos2d::EventCustom* e) {
                                                 if (message.type() == "Voice" && !message.uuid().empty() &&
                                                     localVoicePath(message.uuid()) == pathOf(e)) {
                                                     startVoiceAnimation();
                                                 }
                                             }),
        this);
    // Another recording's playback was reported: this one no longer plays.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_voice_msg_playing_status",
                                             [this, pathOf](cocos2d::EventCustom* e) {
                                                 if (localVoicePath(message.uuid()) != pathOf(e)) stopVoiceAnimation(0);
                                             }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_voice_msg_playing_status_by_fileid",
                                             [this](cocos2d::EventCustom*) { stopVoiceAnimation(0); }),
        this);
}

void ChatMessageListDialogItem::startVoiceAnimation() {
    const bool own = isOwn();
    cocos2d::Node* playing = own ? ownPlayingNode : peerPlayingNode;
    unschedule(CC_SCHEDULE_SELECTOR(ChatMessageListDialogItem::stopVoiceAnimation));
    schedule(CC_SCHEDULE_SELECTOR(ChatMessageListDialogItem::stopVoiceAnimation), static_cast<float>(message.duration()));
    playing->setVisible(true);
    voiceIcon->setVisible(false);
    playing->stopAllActions();
    if (cocostudio::timeline::ActionTimeline* timeline = cocos2d::CSLoader::createTimeline(
            own ? "ChatMessageVoicePlaySelfLayer.csb" : "ChatMessageVoicePlayingLayer.csb")) {
        playing->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 120, true);
    }
}

void ChatMessageListDialogItem::stopVoiceAnimation(float) {
    unschedule(CC_SCHEDULE_SELECTOR(ChatMessageListDialogItem::stopVoiceAnimation));
    voiceIcon->setVisible(message.type() == "Voice");
    for (cocos2d::Node* playing : {ownPlayingNode, peerPlayingNode}) {
        playing->stopAllActions();
        playing->setVisible(false);
    }
}

void ChatMessageListDialogItem::playVoiceMessage() {
    gcloud_voice::GCloudVoiceEngine* engine = gcloud_voice::GetVoiceEngine();
    engine->StopPlayFile();
    const std::string& fileId = message.uuid();
    const std::string path = localVoicePath(fileId);
    if (!isOwn()) {
        UserProfile::getInstance()->setStringForKey(
            Utils::format("Chat_Message_voice_read_status_%s", fileId.c_str()), "1");
        voiceRedDot->setVisible(false);
    }
    if (fileId.empty()) {
        ToastManager::showText(Utils::getString("chat_voice_uuid_empty_tips"));
        return;
    }
    LOG(INFO) << "DOWNLOAD............" << fileId << "     " << path;
    if (cocos2d::FileUtils::getInstance()->isFileExist(path)) {
        const int code = engine->PlayRecordedFile(path.c_str());
        if (code != 0) {
            ToastManager::showText(Utils::formatLocalized("chat_voice_play_error_tips", code));
        } else {
            startVoiceAnimation();
        }
        return;
    }
    if (engine->DownloadRecordedFile(fileId.c_str(), path.c_str(), kVoiceDownloadTimeoutMs) != 0) {
        ToastManager::showText(Utils::getString("chat_voice_down_fail_tips1"));
    }
}

bool ChatMessageListDialogItem::isVoicePlaying() const {
    return (ownPlayingNode->isVisible() && ownPlayingNode->getNumberOfRunningActions() > 0) ||
           (peerPlayingNode->isVisible() && peerPlayingNode->getNumberOfRunningActions() > 0);
}

void ChatMessageListDialogItem::setKey(const std::string& flag) {
    key = flag;
    keyFromSend = true;
}

void ChatMessageListDialogItem::setAvatarClickListener(std::function<void(cocos2d::Ref*)> handler) {
    avatar.avatar->addClickEventListener(std::move(handler));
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
    LOG(INFO) << "CHATMESSAGE===> " << message.type() << ", " << message.text().size() << " bytes";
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
    if (message.type() == "Text") {
        layText(true);
        if (message.isInvite() == 1) {
            layInvite(true);
            rowClick = [] { ToastManager::showText(Utils::getString("chat_message_invite_click_tips")); };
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
    if (message.type() == "Text") {
        layText(false);
        if (message.isInvite() == 1) {
            layInvite(false);
            rowClick = [this] {
                cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("friend_invite_join_room",
                                                                                            &message);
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
    float w = textLabel->getContentSize().width;
    float h = textLabel->getContentSize().height;
    float widest = 0;
    int lines = 0;
    // The partner's text keeps the lines he wrote; the own one wraps.
    if (!own && measureLines(message.text(), &widest, &lines)) {
        textLabel->setDimensions(widest, static_cast<float>(lines) * lineHeight());
        w = widest;
        h = textLabel->getContentSize().height;
    } else {
        wrapWide(textLabel, 5, &w, &h);
    }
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

void ChatMessageListDialogItem::layVoice(bool own) {
    rowClick = [this] { playVoiceMessage(); };
    cocos2d::ui::ImageView* bubbleNormal = own ? ownBubble : peerBubble;
    cocos2d::ui::ImageView* bubblePressed = own ? ownBubblePressed : peerBubblePressed;
    cocos2d::Node* playing = own ? ownPlayingNode : peerPlayingNode;
    const bool unread = message.isread() == 0;
    const char* icon = own ? (unread ? "chat_voice_mesasge_unread_self_icon.png" : "chat_voice_mesasge_read_self_icon.png")
                           : (unread ? "chat_voice_mesasge_unread_icon.png" : "chat_voice_mesasge_read_icon.png");
    voiceIcon->loadTexture(icon, Widget::TextureResType::PLIST);
    voiceIcon->setAnchorPoint(own ? Vec2(1, 0.5f) : Vec2(0, 0.5f));
    voiceIcon->setVisible(true);
    secondLabel->setString(message.text());
    secondLabel->setAnchorPoint(own ? Vec2(1, 1) : Vec2(0, 1));
    secondLabel->setVisible(true);
    textLabel->setAnchorPoint(own ? Vec2(1, 0.5f) : Vec2(0, 0.5f));
    textLabel->setString(Utils::formatLocalized("chat_voice_time_lab", static_cast<int>(message.duration())));
    textLabel->setVisible(true);

    const float voiceWidth =
        std::max(kMinVoiceWidth, static_cast<float>(message.duration()) / 60.0f * kVoiceWidthPerMinute);
    float w2 = secondLabel->getContentSize().width;
    float h2 = secondLabel->getContentSize().height;
    if (w2 > kMaxLine) {
        const float n = linesOf(w2);
        secondLabel->setDimensions(kMaxLine, n * 35 - 5);
        w2 = kMaxLine;
        h2 = n * 35 - 5;
    }
    // The own bubble keeps room for the length beside the icon.
    if (own) w2 = std::max(w2, 208.0f);
    cocos2d::ui::Layout* line = useDivider(own);
    line->setContentSize(Size(w2 + 12, 2));
    const float x = own ? 1195 : 138;
    line->setPosition(Vec2(x, h2 + 47));
    secondLabel->setPosition(Vec2(own ? 1178 : 138, h2 + 26));
    const float bubbleWidth = std::max(line->getContentSize().width + 43, voiceWidth);
    bubbleNormal->setContentSize(Size(bubbleWidth, h2 + 124));
    bubblePressed->setContentSize(Size(bubbleWidth, h2 + 124));
    line->setContentSize(Size(std::max(bubbleWidth - 45, w2 + 12), 2));
    voiceIcon->setPosition(Vec2(own ? 1178 : 138, h2 + 86));
    playing->setAnchorPoint(voiceIcon->getAnchorPoint());
    playing->setPosition(voiceIcon->getPosition());
    textLabel->setPosition(Vec2(own ? 1067 : 249, h2 + 86));
    placeAvatar(Vec2(own ? 1241 : 74, h2 + 86));
    container->setContentSize(Size(kWidth, h2 + 124));
    if (own) {
        setContentSize(Size(kWidth, h2 + 169));
        return;
    }
    const std::string heard = UserProfile::getInstance()->getStringForKey(
        Utils::format("Chat_Message_voice_read_status_%s", message.uuid().c_str()));
    voiceRedDot->setVisible(heard.empty());
    voiceRedDot->setPosition(Vec2(peerBubble->getPositionX() + peerBubble->getContentSize().width + 10,
                                  peerBubble->getPositionY() + peerBubble->getContentSize().height));
    setContentSize(Size(kWidth, container->getContentSize().height + 45));
}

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
    inviteGamePic->loadImage(message.title_pic(), nullptr, true);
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

    const float widest =
        std::max(inviteGameLabel->getContentSize().width, invitePasswordLabel->getContentSize().width);
    const float cardWidth = widest + 21 + 210;
    inviteCard->setContentSize(Size(cardWidth, 169));
    inviteJoinLabel->setPosition(Vec2(cardWidth - 21, 0));
    inviteSeparator->setContentSize(Size(cardWidth, 2));
}

void ChatMessageListDialogItem::layInvite(bool own) {
    textLabel->setVisible(false);
    buildInviteCard();
    const Size card = inviteCard->getContentSize();
    inviteCard->setAnchorPoint(own ? Vec2(1, 0) : Vec2::ZERO);
    inviteCard->setPosition(own ? Vec2(1194, 16) : Vec2(139, 16));
    inviteJoinLabel->setVisible(!own);
    setContentSize(Size(kWidth, 241));
    container->setContentSize(Size(kWidth, 205));
    for (cocos2d::ui::ImageView* bubble : {own ? ownBubble : peerBubble, own ? ownBubblePressed : peerBubblePressed}) {
        bubble->setContentSize(Size(card.width + 45, 205));
    }
    placeAvatar(Vec2(own ? 1241 : 74, card.height + 36 - 38));
}

void ChatMessageListDialogItem::layActionCard() {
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
    const float cardHeight = height + 16;

    textLabel->setVisible(false);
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
    body->setDimensions(kMaxLine, textHeight);
    actionCard->addChild(body);
    cocos2d::Label* title = makeLabel(36, message.action_title());
    title->setAnchorPoint(Vec2(0, 1));
    title->setPosition(Vec2(textX, cardHeight - 20));
    actionCard->addChild(title);

    if (hasAction) {
        const int action = message.action_type();
        const std::string param = message.action_param();
        rowClick = [action, param] {
            PageActionServices::goAnyWhere(action, param);
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("DIALOG_CLICK_ACTION");
        };
    }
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
        if (auto* timeline = cocos2d::CSLoader::createTimeline(kSendingLayout)) {
            sendingNode->runAction(timeline);
            timeline->gotoFrameAndPlay(0, kSendingLastFrame, true);
        }
        return;
    }
    sendingNode->setVisible(false);
    sendFailIcon->setVisible(true);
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
    const ptc::userinfo cached = ChatMessageDialog::loadCachedUserInfo(message.from());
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
