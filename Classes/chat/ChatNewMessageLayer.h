#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "api/records/messages.h"
#include "chat/MessageTip.h"
#include "core/CreateNode.h"
#include "ui/UILayout.h"

namespace cocos2d {
class EventCustom;
}
class RightBottomMessageTips;

// The one process-wide announcer of new chat messages: it lives in the
// director's scene node (over every screen, a running game included) from
// the first home page on. It filters each arrival by the user's notice
// preferences, makes sure the senders' records are cached and shows one
// pop-up per message, one a frame: sliding into the bottom-right corner,
// above the page's buttons there, crossing none on its way (or down from the
// top centre in a game).
// It stays silent while a chat dialog is open; what arrived before or during
// the chat is never announced later.
class ChatNewMessageLayer : public cocos2d::ui::Layout {
public:
    static constexpr const char* kName = "CHATNEWMESSAGELAYER";
    static constexpr float kSlideSeconds = 0.5f;
    // Pop-ups waiting their frame at most: the newest in hides the earlier
    // ones, so of a burst only its newest messages are announced.
    static constexpr size_t kMostWaitingTips = 10;

    static ChatNewMessageLayer* create();
    // The layer of the scene node, made and added there when it has none.
    static ChatNewMessageLayer* attachTo(cocos2d::Node* sceneNode);
    // Whether the screen on show is a running game.
    static bool isGameOnScreen();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    bool isChatDialogOpen() const { return m_chatDialogOpen; }
    size_t queuedTips() const { return m_tips.size(); }
    size_t pendingMessages() const { return m_pendingMessages.size(); }

private:
    friend struct ::CreateNodeAccess;
    ChatNewMessageLayer() = default;

    void listenFor(const char* name, const std::function<void(cocos2d::EventCustom*)>& handler);
    void onNewMessages(cocos2d::EventCustom* event);
    void buildTips();
    void dropQueued();
    bool noticesOff() const;
    void showTip(const MessageTip& tip);
    std::optional<float> restingHeight(RightBottomMessageTips* card);
    void slideIn(RightBottomMessageTips* card, float rest);
    static float slideTarget(const RightBottomMessageTips* card);

    bool m_chatDialogOpen = false;
    std::deque<MessageTip> m_tips;
    std::vector<ptc::chat_message_entity> m_pendingMessages;
};
