#include "chat/ChatNewMessageLayer.h"
#include "base/CCScheduler.h"

#include <boost/algorithm/string/replace.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <glog/logging.h>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/RightBottomMessageTips.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/ButtonFrames.h"
#include "ui/UIImageView.h"
#include "ui/ZervaScene.h"

using cocos2d::Vec2;

namespace {

constexpr float kScreenWidth = 1920;
constexpr float kScreenHeight = 1080;
// Between a card and the button it stands over.
constexpr float kButtonGap = 16;
// The slide-in, found again when the page under it changes.
constexpr int kSlideTag = 0x5d1de;
const char* const kReceiveTypeKey = "UserProfile_CustomDefaultReceiveMsgType";

bool isChatDialog(cocos2d::EventCustom* event) {
    return dynamic_cast<ChatMessageDialog*>(static_cast<Dialog*>(event->getUserData())) != nullptr;
}

// Whether the sender's relation is one the user lets through: the
// preference lists the relation codes, "" lets none through.
bool permitted(int relation) {
    std::vector<std::string> codes;
    Utils::split(UserProfile::getInstance()->getCustomFriendMsgPermission(), ",", codes);
    for (const std::string& code : codes) {
        if (std::atoi(code.c_str()) == relation) return true;
    }
    return false;
}

std::string tipText(const ptc::chat_message_entity& message) {
    if (ChatMessageListDialogItem::isTextMessage(message)) {
        std::string text = message.action_title().empty() ? message.text() : message.action_title();
        if (message.isInvite() == 1) boost::replace_all(text, Utils::getString("chat_message_invite_tmp_flag"), "");
        return text;
    }
    if (message.text().empty()) return Utils::getString("homepage_you_receive_a_voice_message");
    return Utils::getString("homepage_you_receive_a_voice_message_title") + message.text() +
           Utils::getString("homepage_you_receive_a_voice_message_title_end");
}

} // namespace

ChatNewMessageLayer* ChatNewMessageLayer::create() {
    return createNode<ChatNewMessageLayer>();
}

ChatNewMessageLayer* ChatNewMessageLayer::attachTo(cocos2d::Node* sceneNode) {
    if (!sceneNode) return nullptr;
    if (auto* found = dynamic_cast<ChatNewMessageLayer*>(sceneNode->getChildByName(kName))) return found;
    ChatNewMessageLayer* layer = create();
    if (layer) sceneNode->addChild(layer);
    return layer;
}

bool ChatNewMessageLayer::isGameOnScreen() {
    auto* page = dynamic_cast<ZervaScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    return page && page->getSceneClassName() == "GameScene";
}

bool ChatNewMessageLayer::init() {
    if (!Layout::init()) return false;
    setName(kName);
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(kScreenWidth, kScreenHeight));
    setAnchorPoint(Vec2::ZERO);
    setPosition(Vec2::ZERO);

    listenFor("update_chat_message_list", [this](cocos2d::EventCustom* e) { onNewMessages(e); });
    listenFor("update_chat_avatar_action", [this](cocos2d::EventCustom*) {
        if (!m_pendingMessages.empty()) buildTips();
    });
    listenFor("DIALOG_ENTER_EVENT", [this](cocos2d::EventCustom* e) {
        if (!isChatDialog(e)) return;
        m_tips.clear();
        m_chatDialogOpen = true;
    });
    listenFor("DIALOG_EXIT_EVENT", [this](cocos2d::EventCustom* e) {
        if (!isChatDialog(e)) return;
        dropQueued();
        m_chatDialogOpen = false;
    });
    listenFor(UserProfile::EventCuscomName, [this](cocos2d::EventCustom* e) {
        const char* key = static_cast<const char*>(e->getUserData());
        if (!key || std::string(key) != kReceiveTypeKey) return;
        if (noticesOff()) dropQueued();
    });
    listenFor(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) {
        if (MyUser::getAccountId() < 0) dropQueued();
    });
    return true;
}

void ChatNewMessageLayer::listenFor(const char* name, const std::function<void(cocos2d::EventCustom*)>& handler) {
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(name, handler), this);
}

void ChatNewMessageLayer::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
    // Only a queued tip gives the update work.
    getScheduler()->setUpdateIdleTest(this, [this] { return m_tips.empty(); });
    if (ImSystem::getChatStartTime() == 0) ImSystem::setChatStartTime(Utils::getTime());
}

void ChatNewMessageLayer::dropQueued() {
    m_tips.clear();
    m_pendingMessages.clear();
}

bool ChatNewMessageLayer::noticesOff() const {
    const int type = UserProfile::getInstance()->getCustomDefaultReceiveMsgType();
    return type == 2 || (type == 1 && isGameOnScreen());
}

void ChatNewMessageLayer::onNewMessages(cocos2d::EventCustom* event) {
    if (m_chatDialogOpen || noticesOff() || reinterpret_cast<intptr_t>(event->getUserData()) != 1) return;
    std::vector<const ptc::chat_message_entity*> announced;
    const auto& batch = ChatMessageDialog::receivedMessageBatch;
    for (auto it = batch.rbegin(); it != batch.rend() && announced.size() < kMostWaitingTips; ++it) {
        const ptc::chat_message_entity& message = *it;
        if (!permitted(ChatMessageDialog::friendOnlineStatus[message.from()].relation)) continue;
        if (message.isSelf() != 0 || static_cast<int64_t>(message.timestamp()) < ImSystem::getChatStartTime()) continue;
        announced.push_back(&message);
    }
    std::string ids;
    for (auto it = announced.rbegin(); it != announced.rend(); ++it) {
        const ptc::chat_message_entity& message = **it;
        m_pendingMessages.push_back(message);
        // A sender not yet known here is asked for once per such message.
        if (ChatMessageDialog::loadCachedUserInfo(message.from()).avatar().empty()) {
            ids += (ids.empty() ? "" : ",") + Utils::format("%d", message.from());
        }
    }
    if (m_pendingMessages.size() > kMostWaitingTips) {
        m_pendingMessages.erase(m_pendingMessages.begin(),
                                m_pendingMessages.end() - static_cast<std::ptrdiff_t>(kMostWaitingTips));
    }
    if (ids.empty()) {
        buildTips();
    } else {
        Utils::requestUsersInfo(ids);
    }
}

void ChatNewMessageLayer::buildTips() {
    for (const ptc::chat_message_entity& message : m_pendingMessages) {
        MessageTip tip;
        tip.user = ChatMessageDialog::loadCachedUserInfo(message.from());
        // A sender the cache does not know still gets his chat from a click.
        if (tip.user.id() <= 0) tip.user.set_id(message.from());
        tip.text = tipText(message);
        m_tips.push_back(std::move(tip));
        if (m_tips.size() > kMostWaitingTips) m_tips.pop_front();
    }
    m_pendingMessages.clear();
}

void ChatNewMessageLayer::update(float dt) {
    Layout::update(dt);
    // A page that comes, or fills in, under a card keeps its buttons clear
    // of it too, at rest and on its way in.
    if (!isGameOnScreen()) {
        for (cocos2d::Node* child : getChildren()) {
            auto* card = dynamic_cast<RightBottomMessageTips*>(child);
            if (!card || card->getAnchorPoint().x != 1) continue;
            // A card on its way in that a newer one has hidden still shows at
            // its end.
            const bool sliding = card->getActionByTag(kSlideTag) != nullptr;
            if (!sliding && (!card->isVisible() || card->getNumberOfRunningActions() > 0)) continue;
            // Where the page has come to fill the corner's column, the card
            // steps aside until it fades.
            const std::optional<float> rest = restingHeight(card);
            if (!rest) {
                card->stopActionByTag(kSlideTag);
                card->setVisible(false);
            } else if (!sliding) {
                card->setPositionY(*rest);
            } else if (slideTarget(card) != *rest) {
                slideIn(card, *rest);
            }
        }
    }
    if (m_tips.empty()) return;
    const MessageTip tip = m_tips.front();
    m_tips.pop_front();
    showTip(tip);
}

// The corner's card, with the hint it may wear on top, stands clear of the
// page's buttons, above those it would cover: a click meant for a button
// (账号管理 at the user page's corner) must not open the chat, nor the hint
// hide a button's title. None where the column has no such room.
std::optional<float> ChatNewMessageLayer::restingHeight(RightBottomMessageTips* card) {
    const std::vector<cocos2d::Rect> buttons = button_frames::collect(
        getParent(), button_frames::Scope::Everywhere, [this](const cocos2d::Node* node) { return node == this; });
    const cocos2d::Size size = card->getContentSize();
    cocos2d::Rect plate(0, 0, size.width, size.height);
    if (card->getHint() && card->getHint()->isVisible()) plate = plate.unionWithRect(card->getHint()->getBoundingBox());
    plate.origin.x += kScreenWidth - size.width;
    const std::optional<float> clear = button_frames::clearHeight(buttons, plate, kButtonGap, kScreenHeight);
    if (!clear) return std::nullopt;
    return *clear - plate.getMinY();
}

void ChatNewMessageLayer::showTip(const MessageTip& tip) {
    RightBottomMessageTips* card = RightBottomMessageTips::create(tip);
    if (!card) return;
    if (isGameOnScreen()) {
        // Over the game the newest covers the earlier ones.
        const float height = card->getContentSize().height;
        card->setAnchorPoint(Vec2(0.5f, 1));
        card->setPosition(Vec2(kScreenWidth / 2, kScreenHeight + height));
        card->runAction(cocos2d::MoveTo::create(kSlideSeconds, Vec2(kScreenWidth / 2, kScreenHeight)));
        addChild(card);
        return;
    }
    card->setAnchorPoint(Vec2(1, 0));
    const std::optional<float> rest = restingHeight(card);
    // Over a corner full of buttons to the top the notice would cover one
    // wherever it stood: it is not shown there.
    if (!rest) return;
    slideIn(card, *rest);
    addChild(card);
}

// Up from below where the corner itself is clear; else in from the right at
// its height, so that on its way the card crosses none of the buttons it
// rests above (做任务 and 充值 over 账号管理 on the user page), where a click
// meant for one would open the chat.
void ChatNewMessageLayer::slideIn(RightBottomMessageTips* card, float rest) {
    card->stopActionByTag(kSlideTag);
    const cocos2d::Size size = card->getContentSize();
    card->setPosition(rest > 0 ? Vec2(kScreenWidth + size.width, rest) : Vec2(kScreenWidth, -size.height));
    // The newest in shows alone (an earlier one, ending its slide-in first,
    // had hidden it).
    auto* hideOthers = cocos2d::CallFunc::create([this, card] {
        // A reader of the log (and the journeys) learns when the card stands
        // at its place, for the seconds it stays.
        LOG(INFO) << "new-message notice at rest";
        card->setVisible(true);
        for (cocos2d::Node* child : getChildren()) {
            if (child != card && dynamic_cast<RightBottomMessageTips*>(child)) child->setVisible(false);
        }
    });
    cocos2d::Action* slide = cocos2d::Sequence::createWithTwoActions(
        cocos2d::MoveTo::create(kSlideSeconds, Vec2(kScreenWidth, rest)), hideOthers);
    slide->setTag(kSlideTag);
    card->runAction(slide);
}

// A card comes in from the right at the height it rests at, or up from below
// to the bottom.
float ChatNewMessageLayer::slideTarget(const RightBottomMessageTips* card) {
    return card->getPositionX() > kScreenWidth ? card->getPositionY() : 0;
}
