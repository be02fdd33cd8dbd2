// The chat dialog's message list as a window over the conversation: it
// holds at most kWindowMessages rows. New messages let go of the oldest
// rows; scrolling up to the top reads the page before them back (from the
// store's held messages, else from the database, whose answer comes later)
// and lets go of the newest rows instead, until the user comes back down.
#include "chat/ChatMessageDialog.h"

#include <algorithm>
#include <cstdint>

#include "base/CCRefPtr.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "ui/UIListView.h"

using cocos2d::ui::Widget;

namespace {

bool olderFirst(const ptc::chat_message_entity& a, const ptc::chat_message_entity& b) {
    return static_cast<int64_t>(a.timestamp()) < static_cast<int64_t>(b.timestamp());
}

} // namespace

void ChatMessageDialog::installMessagePaging() {
    // A row makes its parts as it comes within this of the view, so a long
    // conversation or a burst costs the rows the user can see.
    constexpr float kRowsBuiltBeyondView = 343;
    m_messageList->setRowsNearView(
        [this](ssize_t first, ssize_t end) {
            // Mid-move the rows pass places the list will not stay at.
            if (m_ownListMoves > 0) return;
            const auto& items = m_messageList->getItems();
            for (ssize_t i = first; i < end; ++i) {
                if (auto* row = dynamic_cast<ChatMessageListDialogItem*>(items.at(i))) row->ensureBuilt();
            }
        },
        kRowsBuiltBeyondView);
    m_messageList->addEventListener([this](cocos2d::Ref*, cocos2d::ui::ScrollView::EventType type) {
        // Only the user's own scrolling pages; the dialog's own moves (a
        // rebuilt list, a jump to its end) read nothing.
        if (m_ownListMoves > 0 || m_shownIndex == 0) return;
        if (type == cocos2d::ui::ScrollView::EventType::SCROLL_TO_TOP) {
            showOlderMessages();
        } else if (type == cocos2d::ui::ScrollView::EventType::SCROLL_TO_BOTTOM && !m_atNewest) {
            refreshMessageList();
        }
    });
}

void ChatMessageDialog::endOwnListMove() {
    if (--m_ownListMoves == 0) m_messageList->tellRowsNearView();
}

std::vector<ChatMessageListDialogItem*> ChatMessageDialog::messageRows() const {
    std::vector<ChatMessageListDialogItem*> rows;
    for (Widget* item : m_messageList->getItems()) {
        if (auto* row = dynamic_cast<ChatMessageListDialogItem*>(item)) rows.push_back(row);
    }
    return rows;
}

void ChatMessageDialog::showOlderMessages() {
    if (m_readingOlder || m_noOlder || m_peerId <= 0) return;
    const std::vector<ChatMessageListDialogItem*> rows = messageRows();
    if (rows.empty()) return;
    const ptc::chat_message_entity oldest = rows.front()->getMessage();

    std::vector<ptc::chat_message_entity> held;
    auto stored = chatMessages.find(m_peerId);
    if (stored != chatMessages.end()) held = stored->second;
    std::stable_sort(held.begin(), held.end(), olderFirst);
    const auto at = std::find_if(held.begin(), held.end(),
                                 [&](const ptc::chat_message_entity& m) { return ChatStore::sameMessage(m, oldest); });
    if (at != held.end() && at != held.begin()) {
        const auto from = at - std::min<std::ptrdiff_t>(at - held.begin(), kShownMessages);
        prependMessages(std::vector<ptc::chat_message_entity>(from, at));
        return;
    }
    // Older than all the store holds: the database has the rest.
    m_readingOlder = true;
    const uint64_t round = m_listRound;
    ChatHistory::readBefore(ChatStore::get().historyOwner > 0 ? ChatStore::get().historyOwner : MyUser::getAccountId(),
                            m_peerId, oldest, kShownMessages,
                            [this, alive = m_alive.share(), round](std::vector<ptc::chat_message_entity> page) {
                                if (!*alive || round != m_listRound) return;
                                m_readingOlder = false;
                                if (page.empty()) {
                                    m_noOlder = true;
                                    return;
                                }
                                prependMessages(page);
                            });
}

void ChatMessageDialog::prependMessages(const std::vector<ptc::chat_message_entity>& older) {
    const std::vector<ChatMessageListDialogItem*> rows = messageRows();
    std::vector<ptc::chat_message_entity> fresh;
    for (const ptc::chat_message_entity& message : older) {
        if (message.from() != m_peerId && message.to() != m_peerId) continue;
        // A message the list shows already (a copy the database kept too).
        const bool shown = std::any_of(rows.begin(), rows.end(), [&](ChatMessageListDialogItem* row) {
            return ChatStore::sameMessage(row->getMessage(), message);
        });
        if (!shown) fresh.push_back(message);
    }
    if (fresh.empty()) {
        m_noOlder = true;
        return;
    }
    Widget* anchor = m_messageList->getItems().empty() ? nullptr : m_messageList->getItems().front();
    keepRowInPlace(anchor, [&] {
        ssize_t index = 0;
        int lastDate = 0;
        SenderRecords senders;
        for (size_t i = 0; i < fresh.size(); ++i) {
            const auto time = static_cast<int>(fresh[i].timestamp());
            if (i == 0 || static_cast<int64_t>(time) > static_cast<int64_t>(lastDate) + kDateRowGap) {
                m_messageList->insertCustomItem(ChatMessageListDialogItem::createDateRow(time), index++);
                lastDate = time;
            }
            ChatMessageListDialogItem* row = makeMessageRow(fresh[i], senders);
            if (!row) continue;
            row->onFocusChanged = [this, row](Widget*, Widget* gained) {
                if (gained == row) onMessageRowFocused();
            };
            row->setLeftFocusWidget(m_currentItem);
            m_messageList->insertCustomItem(row, index++);
        }
        letGoOfNewestRows();
    });
}

void ChatMessageDialog::keepRowInPlace(Widget* anchor, const std::function<void()>& change) {
    ++m_ownListMoves;
    const float before = anchor ? anchor->getPositionY() + m_messageList->getInnerContainerPosition().y : 0;
    // Held through the change, which may take it out of the list.
    const cocos2d::RefPtr<Widget> held(anchor);
    change();
    m_messageList->forceDoLayout();
    if (anchor && anchor->getParent()) {
        cocos2d::Vec2 at = m_messageList->getInnerContainerPosition();
        at.y = std::clamp(before - anchor->getPositionY(), m_messageList->getMinPosition().y,
                          m_messageList->getMaxPosition().y);
        m_messageList->setInnerContainerPosition(at);
    }
    endOwnListMove();
}

// Rows over the window at the top go, with the date rows before them.
void ChatMessageDialog::letGoOfOldestRows() {
    size_t count = messageRows().size();
    if (count <= static_cast<size_t>(kWindowMessages)) return;
    while (count > static_cast<size_t>(kWindowMessages) && !m_messageList->getItems().empty()) {
        if (dynamic_cast<ChatMessageListDialogItem*>(m_messageList->getItems().front())) --count;
        m_messageList->removeItem(0);
    }
    // The first row left stands without its date: it gets one.
    while (!m_messageList->getItems().empty() && !dynamic_cast<ChatMessageListDialogItem*>(m_messageList->getItems().front())) {
        m_messageList->removeItem(0);
    }
    if (!m_messageList->getItems().empty()) {
        auto* first = static_cast<ChatMessageListDialogItem*>(m_messageList->getItems().front());
        m_messageList->insertCustomItem(ChatMessageListDialogItem::createDateRow(static_cast<int>(first->getMessage().timestamp())), 0);
    }
    m_noOlder = false;
}

// Rows over the window at the bottom go: the list no longer reaches the
// newest message until the user scrolls back down.
void ChatMessageDialog::letGoOfNewestRows() {
    size_t count = messageRows().size();
    while (count > static_cast<size_t>(kWindowMessages) && !m_messageList->getItems().empty()) {
        if (dynamic_cast<ChatMessageListDialogItem*>(m_messageList->getItems().back())) --count;
        m_messageList->removeLastItem();
        m_atNewest = false;
    }
    // No date row is left standing alone at the end.
    while (!m_messageList->getItems().empty() && !dynamic_cast<ChatMessageListDialogItem*>(m_messageList->getItems().back())) {
        m_messageList->removeLastItem();
    }
}
