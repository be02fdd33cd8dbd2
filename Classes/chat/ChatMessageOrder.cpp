// Where each message of the shown conversation stands in the list. A
// conversation has one order, the service's: its time, then its sequence
// (ChatStore::before), whatever the clocks of the two sides. A message that
// arrives goes to its place among the rows, not just under the last one,
// and an own text stands last while it waits for its answer, then takes the
// time and place the service gave it; one whose send failed stands at the
// time it was written until a resend goes. A message row comes after a date row
// when it is the list's first or comes more than kDateRowGap after the last
// date row above it.
#include "chat/ChatMessageDialog.h"

#include <algorithm>
#include <set>
#include <climits>
#include <cstdint>

#include "base/CCRefPtr.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatStore.h"
#include "ui/UIListView.h"

using cocos2d::ui::Widget;
using Message = ptc::chat_message_entity;

namespace {

ChatMessageListDialogItem* messageRowOf(Widget* item) { return dynamic_cast<ChatMessageListDialogItem*>(item); }

} // namespace

bool ChatMessageDialog::isWaitingForItsPlace(const Message& message) {
    return message.isSelf() == 1 && message.send_status() != 0 && ChatStore::sequenceOf(message) == 0;
}

bool ChatMessageDialog::isStillSending(const Message& message) {
    return isWaitingForItsPlace(message) && message.send_status() == 1;
}

ssize_t ChatMessageDialog::placeFor(const Message& message) const {
    const auto& items = m_messageList->getItems();
    bool last = true;
    for (ssize_t i = items.size(); i-- > 0;) {
        ChatMessageListDialogItem* row = messageRowOf(items.at(i));
        if (!row || isStillSending(row->getMessage())) continue;
        if (!ChatStore::before(message, row->getMessage())) {
            // Past the last row while newer ones are left out: they come
            // with it as the user scrolls down.
            if (last && !m_atNewest) return -1;
            return i + 1;
        }
        last = false;
    }
    // Before every row: only while nothing older is left out.
    if (last) return m_atNewest ? 0 : -1;
    return m_noOlder ? 0 : -1;
}

void ChatMessageDialog::restoreDateRows() {
    // A date row names the row under it: one with no row under it goes.
    for (ssize_t i = 0; i < static_cast<ssize_t>(m_messageList->getItems().size());) {
        const auto& items = m_messageList->getItems();
        const bool lone = !messageRowOf(items.at(i)) &&
                          (i + 1 == static_cast<ssize_t>(items.size()) || !messageRowOf(items.at(i + 1)));
        if (lone) {
            m_messageList->removeItem(i);
        } else {
            ++i;
        }
    }
    int64_t lastDate = INT64_MIN;
    for (ssize_t i = 0; i < static_cast<ssize_t>(m_messageList->getItems().size()); ++i) {
        ChatMessageListDialogItem* row = messageRowOf(m_messageList->getItems().at(i));
        if (!row) continue;
        const auto time = static_cast<int64_t>(row->getMessage().timestamp());
        const bool wanted = lastDate == INT64_MIN || time > lastDate + kDateRowGap;
        Widget* above = i > 0 ? m_messageList->getItems().at(i - 1) : nullptr;
        bool dated = above && !messageRowOf(above);
        // A date row carries the time it shows as its tag.
        if (dated && (!wanted || above->getTag() != static_cast<int>(time))) {
            m_messageList->removeItem(--i);
            dated = false;
        }
        if (wanted) {
            if (!dated) m_messageList->insertCustomItem(ChatMessageListDialogItem::createDateRow(static_cast<int>(time)), i++);
            lastDate = time;
        }
    }
    m_lastDateRowTime = lastDate == INT64_MIN ? 0 : static_cast<int>(lastDate);
}

bool ChatMessageDialog::placeArrivals(const std::vector<Message>& messages, bool firstOfBatch) {
    SenderRecords senders;
    bool placed = false;
    for (size_t k = 0; k < messages.size(); ++k) {
        const Message& message = messages[k];
        if (takeOwnCopy(message)) {
            placed = true;
            continue;
        }
        if (showsMessage(messageRows(), message)) continue;
        const ssize_t at = placeFor(message);
        if (at < 0) continue;
        ChatMessageListDialogItem* row = makeMessageRow(message, senders);
        if (!row) continue;
        wireMessageRow(row);
        m_messageList->insertCustomItem(row, at);
        if (firstOfBatch && k == 0) row->setUpFocusWidget(row);
        placed = true;
    }
    return placed;
}

bool ChatMessageDialog::takeOwnCopy(const Message& copy) {
    if (copy.isSelf() != 1 || copy.msgid().empty() || ChatStore::sequenceOf(copy) == 0) return false;
    for (ChatMessageListDialogItem* row : messageRows()) {
        const Message& shown = row->getMessage();
        if (!isWaitingForItsPlace(shown) || shown.msgid() != copy.msgid()) continue;
        // The service has it (its answer was lost with the connection): the
        // row is sent, at the service's time and place.
        Message stamped = shown;
        stamped.set_timestamp(copy.timestamp());
        stamped.set_seq(copy.seq());
        stamped.set_conversation(copy.conversation());
        stamped.set_send_status(0);
        row->setData(stamped, row->getUser());
        moveToPlace(row);
        return true;
    }
    return false;
}

void ChatMessageDialog::takeHeldOwnCopies() {
    std::set<std::string> waiting;
    for (ChatMessageListDialogItem* row : messageRows()) {
        const Message& shown = row->getMessage();
        if (isWaitingForItsPlace(shown) && !shown.msgid().empty()) waiting.insert(shown.msgid());
    }
    if (waiting.empty()) return;
    const auto held = ChatStore::get().partnerMessages.find(m_peerId);
    if (held == ChatStore::get().partnerMessages.end()) return;
    bool placed = false;
    for (const Message& message : held->second) {
        if (message.isSelf() == 1 && waiting.count(message.msgid()) && takeOwnCopy(message)) placed = true;
    }
    if (placed) restoreDateRows();
}

void ChatMessageDialog::placeAnsweredRow(const Message& stamped) {
    // By the message's own id: a time flag is free again once its result
    // is out, and a later text of the same second takes it.
    if (stamped.msgid().empty()) return;
    for (ChatMessageListDialogItem* row : messageRows()) {
        if (row->getMessage().msgid() != stamped.msgid() || row->getMessage().isSelf() != 1) continue;
        Message shown = row->getMessage();
        shown.set_timestamp(stamped.timestamp());
        shown.set_seq(stamped.seq());
        shown.set_conversation(stamped.conversation());
        row->setData(shown, row->getUser());
        // The same message read back meanwhile stands once.
        for (ChatMessageListDialogItem* other : messageRows()) {
            if (other != row && ChatStore::sameMessage(other->getMessage(), shown)) {
                m_messageList->removeItem(m_messageList->getIndex(other));
            }
        }
        moveToPlace(row);
        return;
    }
}

void ChatMessageDialog::moveToPlace(ChatMessageListDialogItem* row) {
    const ssize_t from = m_messageList->getIndex(row);
    if (from < 0) return;
    ++m_ownListMoves;
    // Held while out of the list.
    const cocos2d::RefPtr<ChatMessageListDialogItem> held(row);
    m_messageList->removeItem(from);
    const ssize_t at = placeFor(row->getMessage());
    // Outside what the list shows: the store has it, and a page brings it.
    if (at >= 0) m_messageList->insertCustomItem(row, at);
    restoreDateRows();
    if (m_atNewest) scrollMessageListToBottom();
    endOwnListMove();
}
