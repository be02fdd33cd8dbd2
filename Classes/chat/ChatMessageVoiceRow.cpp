// A chat row's voice message: its bubble with the length and the text the
// service made of it, the playback (downloaded first when not on disk) and
// the animation while it plays.
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ChatMessageRowParts.h"

#include <glog/logging.h>

#include <algorithm>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "cocostudio/CCActionTimeline.h"
#include "cocostudio/CSLoader.h"
#include "core/MD5.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/CCFileUtils.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "voice/GCloudVoice.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using chat_row::kMaxLine;
using chat_row::linesOf;

namespace {

// Width grows linearly with the length: 30 s gives 519, while 10 s gives 173 and is raised to the
// minimum below. The minimum holds up to about 15 s.
constexpr float kVoiceWidthPerMinute = 1038;
constexpr float kMinVoiceWidth = 263;
constexpr int kVoiceDownloadTimeoutMs = 60000;

} // namespace

// The digest turns the file id into a fixed-form file name. Playback, download and the event
// listeners all compare or open paths built here, so a change to the scheme has to stay in this
// one place. An empty id also yields a path, so callers that care test the id first.
std::string ChatMessageListDialogItem::localVoicePath(const std::string& fileId) {
    return NodeUtils::getVoicePath() + MD5::hexDigest(fileId);
}

// The listeners are bound to this node in the scene graph, so the dispatcher drops them when the
// row is destroyed and the captured pointer does not outlive it.
void ChatMessageListDialogItem::listenToVoicePlayback() {
    // The event carries a C string. A null one becomes an empty path, since building a std::string
    // from null is undefined.
    auto pathOf = [](cocos2d::EventCustom* e) {
        const char* path = static_cast<const char*>(e->getUserData());
        return std::string(path ? path : "");
    };
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // The recording of this row's message started playing.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_voice_msg_playing_run_action",
                                             [this, pathOf](cocos2d::EventCustom* e) {
                                                 // The id is tested before the paths are compared
                                                 // because an empty id hashes to a path as well.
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
                                                 // No type check is needed here: stopping restores
                                                 // the icon only for a voice message. The 0 merely
                                                 // fills the scheduler's parameter.
                                                 if (localVoicePath(message.uuid()) != pathOf(e)) stopVoiceAnimation(0);
                                             }),
        this);
    // The event's data is not read, so this stops the animation in each listening row, whichever
    // recording it holds.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_voice_msg_playing_status_by_fileid",
                                             [this](cocos2d::EventCustom*) { stopVoiceAnimation(0); }),
        this);
}

void ChatMessageListDialogItem::startVoiceAnimation() {
    if (!isBuilt()) return;
    const bool own = isOwn();
    cocos2d::Node* playing = own ? ownPlayingNode : peerPlayingNode;
    // A replay drops the running timer first, so the stop is counted from the new start.
    unschedule(CC_SCHEDULE_SELECTOR(ChatMessageListDialogItem::stopVoiceAnimation));
    // The timer first fires after the message's length in seconds, 12 s for a 12 s message, and
    // the callback unschedules itself, so it runs once per playback.
    schedule(CC_SCHEDULE_SELECTOR(ChatMessageListDialogItem::stopVoiceAnimation), static_cast<float>(message.duration()));
    playing->setVisible(true);
    voiceIcon->setVisible(false);
    // Without this a replay would run a second timeline on top of the first.
    playing->stopAllActions();
    if (cocostudio::timeline::ActionTimeline* timeline = cocos2d::CSLoader::createTimeline(
            own ? "ChatMessageVoicePlaySelfLayer.csb" : "ChatMessageVoicePlayingLayer.csb")) {
        playing->runAction(timeline);
        // Frames 0 to 120 loop until stopVoiceAnimation removes the action.
        timeline->gotoFrameAndPlay(0, 120, true);
    }
}

// Serves both as the timer's callback and as a direct call. Unscheduling comes before the built
// check, so the timer goes even when there are no child nodes to touch.
void ChatMessageListDialogItem::stopVoiceAnimation(float) {
    unschedule(CC_SCHEDULE_SELECTOR(ChatMessageListDialogItem::stopVoiceAnimation));
    if (!isBuilt()) return;
    voiceIcon->setVisible(message.type() == "Voice");
    // Both sides are reset, so the result does not depend on whose message the row holds now.
    for (cocos2d::Node* playing : {ownPlayingNode, peerPlayingNode}) {
        playing->stopAllActions();
        playing->setVisible(false);
    }
}

void ChatMessageListDialogItem::playVoiceMessage() {
    gcloud_voice::GCloudVoiceEngine* engine = gcloud_voice::GetVoiceEngine();
    // Whatever was playing stops first, even if this message then turns out to have no id or has
    // to be downloaded.
    engine->StopPlayFile();
    const std::string& fileId = message.uuid();
    const std::string path = localVoicePath(fileId);
    if (!isOwn()) {
        // layVoice reads this same key, so the red dot stays hidden when the row is laid out
        // again.
        UserProfile::getInstance()->setStringForKey(
            Utils::format("Chat_Message_voice_read_status_%s", fileId.c_str()), "1");
        voiceRedDot->setVisible(false);
    }
    if (fileId.empty()) {
        ToastManager::showKey("chat_voice_uuid_empty_tips");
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
    // A zero result only means the download was accepted. No animation starts here; the row's
    // playing listener can start it later. The file goes to the path tested above, so a later
    // click finds it on disk.
    if (engine->DownloadRecordedFile(fileId.c_str(), path.c_str(), kVoiceDownloadTimeoutMs) != 0) {
        ToastManager::showKey("chat_voice_down_fail_tips1");
    }
}

// Both conditions count: a node shown without a loaded timeline has no running action and is not
// reported as playing.
bool ChatMessageListDialogItem::isVoicePlaying() const {
    if (!isBuilt()) return false;
    return (ownPlayingNode->isVisible() && ownPlayingNode->getNumberOfRunningActions() > 0) ||
           (peerPlayingNode->isVisible() && peerPlayingNode->getNumberOfRunningActions() > 0);
}

void ChatMessageListDialogItem::layVoice(bool own) {
    rowClick = [this] { playVoiceMessage(); };
    cocos2d::ui::ImageView* bubbleNormal = own ? ownBubble : peerBubble;
    cocos2d::ui::ImageView* bubblePressed = own ? ownBubblePressed : peerBubblePressed;
    cocos2d::Node* playing = own ? ownPlayingNode : peerPlayingNode;
    // The icon follows the message's own read flag, while the red dot further down follows the
    // locally stored heard mark.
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
    // Measured after setString, so the size is that of the new text; h2 then drives every height
    // and vertical position below.
    float w2 = secondLabel->getContentSize().width;
    float h2 = secondLabel->getContentSize().height;
    if (w2 > kMaxLine) {
        const float n = linesOf(w2);
        // Each line takes 35 units, less 5 after the last: three lines give 100.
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
    // The wider of text and length wins. A 300 wide text on a 10 s message gives 312 + 43 = 355
    // against 263, so the bubble is 355.
    const float bubbleWidth = std::max(line->getContentSize().width + 43, voiceWidth);
    bubbleNormal->setContentSize(Size(bubbleWidth, h2 + 124));
    bubblePressed->setContentSize(Size(bubbleWidth, h2 + 124));
    // The divider is stretched once the bubble's width is known: a 60 s bubble of 1038 gets 993,
    // while the 355 one keeps 312.
    line->setContentSize(Size(std::max(bubbleWidth - 45, w2 + 12), 2));
    voiceIcon->setPosition(Vec2(own ? 1178 : 138, h2 + 86));
    // The animation takes over the icon's anchor and place, so it must follow the icon's own
    // placement.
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
    // Uses the bubble size set above, so the dot has to be placed after it.
    voiceRedDot->setPosition(Vec2(peerBubble->getPositionX() + peerBubble->getContentSize().width + 10,
                                  peerBubble->getPositionY() + peerBubble->getContentSize().height));
    // Equals h2 + 169, the same row height as an own message.
    setContentSize(Size(kWidth, container->getContentSize().height + 45));
}
