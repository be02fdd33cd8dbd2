// The chat dialog's shown conversation: the header with the partner's name
// and state, the message list and the input bar of that partner; what is
// sent from it, and what arrives for it.
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageDialogParts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "base/CCDirector.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/ConversationItem.h"
#include "core/ChatSend.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using chat_dialog::partnersExcept;
using chat_dialog::withFirst;

namespace {

constexpr int kStatConversationClosed = 172;

void sortNewestFirst(std::vector<ptc::userinfo>& users) {
    std::stable_sort(users.begin(), users.end(), [](const ptc::userinfo& a, const ptc::userinfo& b) {
        return static_cast<int64_t>(a.lastmsgtime()) > static_cast<int64_t>(b.lastmsgtime());
    });
}

// The cached record of the account when the cache has it, else `fallback`.
ptc::userinfo cachedOr(const ptc::userinfo& fallback) {
    ptc::userinfo cached = ChatMessageDialog::loadCachedUserInfo(fallback.id());
    return cached.id() > 0 && cached.id() == fallback.id() ? cached : fallback;
}

// What went out for an own line: the line less what its row added to the
// record sent (sendRecord), so a resend sends the same text.
ptc::chat_message_entity sentRecordOf(const ptc::chat_message_entity& line) {
    const ptc::chat_message_entity blank;
    ptc::chat_message_entity record = line;
    record.set_timestamp(blank.timestamp());
    record.set_isSelf(blank.isSelf());
    record.set_send_status(blank.send_status());
    record.set_msgid(blank.msgid());
    return record;
}

void setNeighbours(Widget* widget, Widget* left, Widget* right) {
    if (!widget) return;
    widget->setLeftFocusWidget(left);
    widget->setRightFocusWidget(right);
}

} // namespace

// ---- the shown conversation ------------------------------------------------------

void ChatMessageDialog::updateConversation(float) {
    if (m_shownIndex == m_selectedIndex) return;
    Widget* item = m_selectedIndex == 0 ? m_contactsEntry : getColumnItem(m_selectedIndex);
    // The column shrank under a pending switch: the contacts are shown.
    if (!item) {
        m_selectedIndex = 0;
        item = m_contactsEntry;
    }
    m_shownIndex = m_selectedIndex;
    const bool conversation = m_shownIndex != 0;
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{m_inputBar, m_headerLine, m_peerNameLabel,
                                                                     m_peerStatusLabel, m_messageList}) {
        node->setVisible(conversation);
    }
    m_contactsPanel->setVisible(!conversation);

    if (auto* old = dynamic_cast<ConversationItem*>(m_currentItem)) old->setSelected(false);
    m_currentItem = item;
    auto* selected = dynamic_cast<ConversationItem*>(item);
    if (selected) selected->setSelected(true);
    m_peer = selected ? selected->getUserInfo() : ptc::userinfo();
    m_peerId = m_peer.id();
    showInputFor(m_peerId);
    if (conversation) refreshHeader();
    refreshMessageList();
}

void ChatMessageDialog::showInputFor(int peerId) {
    m_textModeButton->setVisible(false);
    if (peerId == kChatAssistantId) {
        // The assistant takes text only: a wider input, no voice, no more.
        m_textInput->setVisible(true);
        m_sendButton->setVisible(true);
        m_voiceModeButton->setVisible(false);
        m_moreButton->setVisible(false);
        m_holdToTalkButton->setVisible(false);
        m_textInput->setContentSize(Size(973, m_textInput->getContentSize().height));
        m_textInput->setPositionX(32);
        m_sendButton->setPositionX(738 + 288 - 10);
        m_textInput->setPlaceHolder(Utils::getString("chat_message_placeholder"));
        setNeighbours(m_textInput, nullptr, m_sendButton);
        setNeighbours(m_sendButton, m_textInput, nullptr);
        m_moreButton->setLeftFocusWidget(m_sendButton);
        return;
    }
    m_voiceModeButton->setVisible(true);
    m_moreButton->setVisible(true);
    m_textInput->setVisible(true);
    m_sendButton->setVisible(true);
    m_holdToTalkButton->setVisible(false);
    m_textInput->setContentSize(Size(572, 75));
    m_textInput->setPosition(Vec2(152, 62.5f));
    m_sendButton->setPosition(Vec2(738, 62.5f));
    m_textInput->setPlaceHolder("");
    setNeighbours(m_textInput, m_voiceModeButton, m_sendButton);
    setNeighbours(m_sendButton, m_textInput, m_moreButton);
}

void ChatMessageDialog::showTextInput() {
    m_voiceModeButton->setVisible(true);
    m_textInput->setVisible(true);
    m_sendButton->setVisible(true);
    m_textModeButton->setVisible(false);
    m_holdToTalkButton->setVisible(false);
    setNeighbours(m_textInput, m_voiceModeButton, m_sendButton);
    setNeighbours(m_sendButton, m_textInput, m_moreButton);
    m_moreButton->setLeftFocusWidget(m_sendButton);
    FocusManager::setFocus(m_voiceModeButton);
}

void ChatMessageDialog::showVoiceInput() {
    m_textModeButton->setVisible(true);
    m_holdToTalkButton->setVisible(true);
    m_voiceModeButton->setVisible(false);
    m_textInput->setVisible(false);
    m_sendButton->setVisible(false);
    m_textModeButton->setRightFocusWidget(m_holdToTalkButton);
    setNeighbours(m_holdToTalkButton, m_textModeButton, m_moreButton);
    m_moreButton->setLeftFocusWidget(m_holdToTalkButton);
    FocusManager::setFocus(m_textModeButton);
}

void ChatMessageDialog::refreshHeader() {
    auto* item = dynamic_cast<ConversationItem*>(m_currentItem);
    const int shownId = item ? item->getUserInfo().id() : m_peerId;
    ptc::userinfo cached = loadCachedUserInfo(m_peerId);
    // Not cached yet: the record the column shows names him meanwhile.
    if (cached.id() != m_peerId) cached = m_peer;
    ptc::userinfo peer = ConversationItem::withOnlineState(cached, shownId);
    std::string name = peer.nickname();
    if (!peer.remark_name().empty()) name += "(" + peer.remark_name() + ")";
    m_peerNameLabel->setString(Utils::formatLocalized("chat_message_dialog_chat_master_lab", name));
    // Without the messaging link nothing goes to him or comes from him,
    // however present the lobby says he is.
    if (ImSystem::getState() != ImSystem::SignedIn) {
        m_peerStatusLabel->setString(Utils::getString("chat_link_down_lab"));
    } else if (m_peerId == kChatAssistantId || peer.id() == kChatAssistantId) {
        m_peerStatusLabel->setString(Utils::getString("chat_assistant_lab"));
    } else if (!peer.gamestatus().empty()) {
        m_peerStatusLabel->setString(peer.gamestatus());
    } else {
        m_peerStatusLabel->setString(Utils::getString(peer.online() == 1 ? "friend_is_online" : "friend_is_not_online"));
    }
}

void ChatMessageDialog::appendDateRow(int time) {
    m_messageList->pushBackCustomItem(ChatMessageListDialogItem::createDateRow(time));
    m_lastDateRowTime = time;
}

ChatMessageListDialogItem* ChatMessageDialog::makeMessageRow(const ptc::chat_message_entity& message,
                                                             SenderRecords& senders) {
    const int from = static_cast<int>(message.from());
    auto known = senders.find(from);
    if (known == senders.end()) known = senders.emplace(from, ChatStore::loadSenderRecord(from)).first;
    const ptc::userinfo& shown = known->second;
    if (!m_rowMeasure) m_rowMeasure = cocos2d::RefPtr<ChatMessageListDialogItem>(ChatMessageListDialogItem::createMeasure());
    // Its parts come as it nears the view (installMessagePaging); one still
    // sending waits for its result, which only a built row takes.
    ChatMessageListDialogItem* row = message.send_status() == 1
                                         ? ChatMessageListDialogItem::create()
                                         : ChatMessageListDialogItem::createDeferred(message, shown, m_rowMeasure.get());
    if (!row) return nullptr;
    // A line of the user's that failed, as the store or the database keep
    // it: a tap on its mark sends it again, as on the row it first failed on.
    if (ChatStore::isFailedLine(message)) offerResend(row, sentRecordOf(message), static_cast<int>(message.to()));
    row->setData(message, shown);
    ptc::userinfo owner = shown;
    if (owner.id() < 0) owner.set_id(static_cast<int>(message.from()));
    row->setAvatarClickListener([this, owner](cocos2d::Ref*) { openUserProfile(owner); });
    return row;
}

ChatMessageListDialogItem* ChatMessageDialog::appendMessageRow(const ptc::chat_message_entity& message,
                                                               SenderRecords& senders) {
    ChatMessageListDialogItem* row = makeMessageRow(message, senders);
    if (row) m_messageList->pushBackCustomItem(row);
    return row;
}

void ChatMessageDialog::wireMessageRow(ChatMessageListDialogItem* row) {
    row->onFocusChanged = [this, row](Widget*, Widget* gained) {
        if (gained == row) onMessageRowFocused();
    };
    row->setLeftFocusWidget(m_currentItem);
}

void ChatMessageDialog::appendMessageRows(const std::vector<ptc::chat_message_entity>& messages, size_t first,
                                          bool datedFirst) {
    SenderRecords senders;
    for (size_t i = first; i < messages.size(); ++i) {
        const ptc::chat_message_entity& message = messages[i];
        const auto time = static_cast<int>(message.timestamp());
        if ((datedFirst && i == first) ||
            static_cast<int64_t>(message.timestamp()) > static_cast<int64_t>(m_lastDateRowTime) + kDateRowGap) {
            appendDateRow(time);
        }
        if (message.from() != m_peerId && message.to() != m_peerId) continue;
        if (ChatMessageListDialogItem* row = appendMessageRow(message, senders)) wireMessageRow(row);
    }
}

void ChatMessageDialog::fillMessageRows(const std::vector<ptc::chat_message_entity>& messages) {
    appendMessageRows(messages, messages.size() > kShownMessages ? messages.size() - kShownMessages : 0, true);
}

void ChatMessageDialog::refreshMessageList() {
    ++m_ownListMoves;
    ++m_listRound;
    m_atNewest = true;
    m_readingPage = false;
    m_pageAskedMeanwhile.reset();
    m_noOlder = false;
    m_voiceModeButton->setLeftFocusWidget(m_currentItem);
    m_textModeButton->setLeftFocusWidget(m_currentItem);
    m_messageList->removeAllItems();

    fillMessageRows(heldMessagesOf(m_peerId));
    m_batchFiledBeforeFill.clear();
    for (const ptc::chat_message_entity& message : receivedMessageBatch) {
        if (message.from() == m_peerId || message.to() == m_peerId) m_batchFiledBeforeFill.push_back(message);
    }
    if (m_batchFiledBeforeFill.size() > static_cast<size_t>(kWindowMessages)) {
        m_batchFiledBeforeFill.erase(m_batchFiledBeforeFill.begin(), m_batchFiledBeforeFill.end() - kWindowMessages);
    }
    m_messageList->setVisible(m_shownIndex != 0);
    markShownConversationRead();

    auto* item = dynamic_cast<ConversationItem*>(m_currentItem);
    if (item && item->getUserInfo().id() > 0) {
        ptc::userinfo record = cachedOr(item->getUserInfo());
        record.set_unreadnum(0);
        item->setUserInfo(ConversationItem::withOnlineState(record, record.id()));
        scrollMessageListToBottom();
    }
    endOwnListMove();
    // What the store holds shows at once; the database may hold newer
    // messages still (the service returns what it kept, which may be less).
    readPage(PageSide::Newest);
}

void ChatMessageDialog::scrollMessageListToBottom() {
    ++m_ownListMoves;
    m_messageList->forceDoLayout();
    m_messageList->scrollToBottom(0, false);
    m_messageList->jumpToBottom();
    endOwnListMove();
}

// ---- sending ---------------------------------------------------------------------

void ChatMessageDialog::showChatBanTip() {
    BanTipDialog* notice = BanTipDialog::create(MyUser::getForbiddenReason());
    if (!notice) return;
    notice->setTitle(Utils::getString("welcome_chat_ban_title"));
    notice->addButton(Utils::getString("common_sure"), [notice](cocos2d::Ref*) { notice->dismiss(); }, false);
    notice->addButton(
        Utils::getString("welcome_appeal"),
        [notice](cocos2d::Ref*) {
            if (BanAppealDialog* appeal = BanAppealDialog::create(Utils::format("%d", MyUser::getAccountId()), 1)) {
                appeal->show();
            }
            notice->dismiss();
        },
        false);
    notice->show();
}

bool ChatMessageDialog::mayMessagePeer() const {
    if (MyUser::getForbiddenSpeak() == 1) {
        showChatBanTip();
        return false;
    }
    if (friendOnlineStatus[m_peerId].relation == 2) {
        ToastManager::showKey("chat_msg_cannot_send");
        return false;
    }
    return true;
}

void ChatMessageDialog::sendTextMessage(std::string text) {
    if (!mayMessagePeer()) return;
    if (text.empty()) {
        ToastManager::showKey("chat_msg_empty_tips");
        return;
    }
    ptc::chat_message_entity record;
    record.set_from(MyUser::getAccountId());
    record.set_to(m_peerId);
    record.set_text(text);
    record.set_type("Text");
    sendRecord(record);
}

void ChatMessageDialog::sendRecord(const ptc::chat_message_entity& record, bool clearInput) {
    if (!m_messageList->isVisible()) m_messageList->setVisible(true);
    const int peer = m_peerId;
    if (peer <= 0) return;
    // Scrolled up into the history: the new row goes under the newest.
    if (!m_atNewest) refreshMessageList();

    const int now = Utils::getTime();
    if (now - m_lastDateRowTime > kDateRowGap) appendDateRow(now);
    // What goes out keeps the record's own time, side and state; the row
    // shown at once carries the send's.
    const ptc::chat_message_entity shown = ChatSend::lineOf(record, now);

    ChatMessageListDialogItem* row = ChatMessageListDialogItem::create();
    if (row) {
        wireMessageRow(row);
        m_messageList->pushBackCustomItem(row);
        letGoOfOldestRows();
    }
    sendShown(row, record, shown, ChatStore::loadSenderRecord(static_cast<int>(shown.from())), peer);
    if (clearInput) m_textInput->setString("");
    scrollMessageListToBottom();
    m_conversations = withFirst(m_peer, m_conversations);
    refreshConversationColumn();
}

void ChatMessageDialog::sendShown(ChatMessageListDialogItem* row, const ptc::chat_message_entity& record,
                                  const ptc::chat_message_entity& shown, const ptc::userinfo& sender, int peer) {
    const std::string flag = ImSystem::makeTimeFlag(static_cast<int>(shown.timestamp()));
    if (row) {
        row->setKey(flag);
        row->setData(shown, sender);
        offerResend(row, record, peer);
    }
    // Filed from the send's result, which comes whether or not the dialog
    // and the row are still open by then: at the time and place the
    // service gave it, or failed, to be sent again from the conversation
    // whenever it is open.
    ptc::userinfo partner;
    partner.set_id(peer);
    ChatSend::send(record, shown, flag, partner, ChatSend::Shown::OnItsRow,
                   [this, alive = m_alive.share()](const ptc::chat_message_entity& filed,
                                                   const ImSystem::SendOutcome& outcome) {
                       if (*alive && outcome.code == 0 && outcome.seq > 0) placeAnsweredRow(filed);
                   });
}

void ChatMessageDialog::offerResend(ChatMessageListDialogItem* row, const ptc::chat_message_entity& record, int peer) {
    // The row is the dialog's list's: it goes before the dialog does.
    row->setResendListener(
        [this, record, peer](ChatMessageListDialogItem* failed) { resendRecord(failed, record, peer); });
}

bool ChatMessageDialog::isDoubleClickOfAResend(ChatMessageListDialogItem* row) const {
    // Keys and the pad send the row they lit.
    if (FocusManager::getInputMode() != 0 || m_lastResend.msgid.empty()) return false;
    const double now = cocos2d::Director::getInstance()->now();
    return now - m_lastResend.time < kDoubleClickSeconds &&
           row->getTouchEndPosition().distance(m_lastResend.at) <= kDoubleClickReach &&
           row->getMessage().msgid() != m_lastResend.msgid;
}

void ChatMessageDialog::resendRecord(ChatMessageListDialogItem* row, const ptc::chat_message_entity& record, int peer) {
    // The second click of a double click was aimed where the first one
    // was, at the line that went: its answer may have moved that line to the
    // end meanwhile and brought the next red mark under the pointer, whose
    // line is not the one the user meant.
    if (isDoubleClickOfAResend(row)) return;
    if (!mayMessagePeer()) return;
    if (FocusManager::getInputMode() == 0) {
        m_lastResend = {cocos2d::Director::getInstance()->now(), row->getTouchEndPosition(), row->getMessage().msgid()};
    }
    // The same row, sending again. It keeps the time the user wrote it at,
    // which is its place until the service gives it one, and under which
    // the store and the database keep it should it fail again.
    ptc::chat_message_entity shown = row->getMessage();
    shown.set_send_status(1);
    sendShown(row, record, shown, row->getUser(), peer);
}

// ---- what arrives ----------------------------------------------------------------

void ChatMessageDialog::onConversationsChanged() {
    if (m_recountingUnread) return;
    std::vector<ptc::userinfo> partners = partnersExcept(chatPartners, -1);
    sortNewestFirst(partners);
    m_conversations = std::move(partners);
    refreshConversationColumn();
    // A read of the conversations may bring the service's copy of an own
    // text whose answer was lost with the connection.
    takeHeldOwnCopies();
}

void ChatMessageDialog::onNewMessages(cocos2d::EventCustom*) {
    std::vector<ptc::chat_message_entity> batch;
    batch.swap(receivedMessageBatch);
    // A batch filed before the list was made from the store is in the
    // rows already, or went to the database with the oldest the store held:
    // scrolling up reads those back in their place.
    const std::vector<ptc::chat_message_entity> filedBeforeFill = std::exchange(m_batchFiledBeforeFill, {});
    std::vector<ptc::chat_message_entity> shown;
    for (const ptc::chat_message_entity& message : batch) {
        if (message.from() != m_peerId && message.to() != m_peerId) continue;
        // Or brought already by a page of the stored conversation.
        if (std::any_of(filedBeforeFill.begin(), filedBeforeFill.end(),
                        [&](const auto& m) { return ChatStore::sameMessage(m, message); })) {
            continue;
        }
        shown.push_back(message);
    }
    if (shown.empty()) return;
    const bool firstOfBatch = (batch.front().from() == m_peerId || batch.front().to() == m_peerId) &&
                              shown.size() <= static_cast<size_t>(kWindowMessages);
    // Rows older than the window would go again at once: a burst makes
    // rows for its newest messages only.
    if (shown.size() > static_cast<size_t>(kWindowMessages)) {
        shown.erase(shown.begin(), shown.end() - kWindowMessages);
    }
    if (!m_atNewest) {
        // Scrolled up into the history: those among the rows shown go to
        // their places, the view staying where it is; newer ones wait in the
        // store for the user to come back down.
        Widget* anchor = m_messageList->getItems().empty() ? nullptr : m_messageList->getItems().front();
        keepRowInPlace(anchor, [&] {
            if (!placeArrivals(shown, false)) return;
            letGoOfNewestRows();
            restoreDateRows();
        });
        return;
    }
    if (!placeArrivals(shown, firstOfBatch)) return;
    letGoOfOldestRows();
    restoreDateRows();
    // The batch is laid out once, not once per row.
    markShownConversationRead();
    scrollMessageListToBottom();
}

void ChatMessageDialog::markShownConversationRead() {
    ChatStore& store = ChatStore::get();
    store.shownPartner = m_shownIndex != 0 && m_peerId > 0 ? m_peerId : 0;
    if (store.shownPartner == 0) return;
    ImSystem::ImSetReadConverstation(Utils::format("%d", m_peerId));
    bool counted = false;
    for (ptc::userinfo& partner : chatPartners) {
        if (partner.id() != m_peerId || partner.unreadnum() <= 0) continue;
        partner.set_unreadnum(0);
        counted = true;
    }
    if (!counted) return;
    m_recountingUnread = true;
    ui_thread::dispatch("update_chat_converstation_list");
    m_recountingUnread = false;
}

void ChatMessageDialog::closeCurrentConversation() {
    Utils::reportAction(kStatConversationClosed, "");
    std::vector<ptc::userinfo> kept = partnersExcept(m_conversations, m_peerId);
    sortNewestFirst(kept);
    m_conversations = kept;
    chatPartners = kept;
    if (!m_contactsEntry) return;
    m_peerId = -1;
    refreshConversationColumn();
    onContactsClicked();
    FocusManager::setFocus(m_contactsEntry);
}
