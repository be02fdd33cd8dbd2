// The chat dialog's message list as a window over the conversation: it
// holds at most kWindowMessages rows. New messages let go of the oldest
// rows; scrolling up to the top reads the page before them back and lets go
// of the newest rows instead, and scrolling down to the bottom reads the
// page after the last row, until the list reaches the newest again.
//
// The conversation is what the store holds and what the database kept,
// each message once. A page is read from the database after the store's
// held messages are kept there too, so one order (the service's time and
// sequence, and as kept where a row of an older build has none) serves
// every page; the held messages it cannot have (an own message as sent
// before its stamp came; those filed while the page was read) stand in that
// order after the kept ones of their place.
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
using Message = ptc::chat_message_entity;

namespace {

bool olderFirst(const Message& a, const Message& b) { return ChatStore::before(a, b); }

// Neither stands before the other: the same place of the order (the same
// message, or two of an older build in one second).
bool samePlace(const Message& a, const Message& b) { return !olderFirst(a, b) && !olderFirst(b, a); }

// Whether a record is the same message as `message`.
auto sameAs(const Message& message) {
    return [&message](const Message& m) { return ChatStore::sameMessage(m, message); };
}

bool containsMessage(const std::vector<Message>& messages, const Message& message) {
    return std::any_of(messages.begin(), messages.end(), sameAs(message));
}

// `held` less the messages of `kept`, each of these matching one.
std::vector<Message> without(const std::vector<Message>& held, std::vector<Message> kept) {
    std::vector<Message> rest;
    for (const Message& message : held) {
        const auto copy = std::find_if(kept.begin(), kept.end(), sameAs(message));
        if (copy != kept.end()) {
            kept.erase(copy);
        } else {
            rest.push_back(message);
        }
    }
    return rest;
}

// The page beside `anchor` of the conversation made of the database's page
// and the held messages it has not (`unkept`, oldest first), which stand
// after the kept ones of their second in the order held; an anchor that is
// neither stands after all of its second. An older or the newest page ends
// next to the anchor and a newer one starts next to it; `more` says a newer
// page left some out.
std::vector<Message> joinPage(std::vector<Message> page, const std::vector<Message>& unkept, const Message* anchor,
                              bool anchorKept, ChatMessageDialog::PageSide side, size_t count, bool* more) {
    using Side = ChatMessageDialog::PageSide;
    size_t at = unkept.size();
    if (anchor && !anchorKept) {
        at = static_cast<size_t>(std::find_if(unkept.begin(), unkept.end(), sameAs(*anchor)) - unkept.begin());
    }
    const bool anchorUnkept = at < unkept.size();
    const size_t kept = page.size();
    for (size_t i = 0; i < unkept.size(); ++i) {
        const Message& held = unkept[i];
        bool beside = true;
        if (side == Side::Older) {
            beside = olderFirst(held, *anchor) ||
                     (samePlace(held, *anchor) && !anchorKept && (!anchorUnkept || i < at));
        } else if (side == Side::Newer) {
            beside = olderFirst(*anchor, held) ||
                     (samePlace(held, *anchor) && (anchorKept || (anchorUnkept && i > at)));
        }
        // One the database had kept before after all.
        const bool inPage =
            std::any_of(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(kept), sameAs(unkept[i]));
        if (beside && !inPage) page.push_back(unkept[i]);
    }
    std::stable_sort(page.begin(), page.end(), olderFirst);
    *more = page.size() > count;
    if (page.size() > count) {
        if (side == Side::Newer) {
            page.resize(count);
        } else {
            page.erase(page.begin(), page.end() - static_cast<std::ptrdiff_t>(count));
        }
    }
    return page;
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
            readPage(PageSide::Older);
        } else if (type == cocos2d::ui::ScrollView::EventType::SCROLL_TO_BOTTOM && !m_atNewest) {
            readPage(PageSide::Newer);
        }
    });
}

void ChatMessageDialog::endOwnListMove() {
    if (--m_ownListMoves == 0) m_messageList->tellRowsNearView();
}

std::vector<Message> ChatMessageDialog::notShown(const std::vector<Message>& messages) const {
    const std::vector<ChatMessageListDialogItem*> rows = messageRows();
    std::vector<Message> fresh;
    for (const Message& message : messages) {
        if (message.from() != m_peerId && message.to() != m_peerId) continue;
        // A message the list shows already (a copy the database kept too).
        if (!showsMessage(rows, message)) fresh.push_back(message);
    }
    return fresh;
}

bool ChatMessageDialog::showsMessage(const std::vector<ChatMessageListDialogItem*>& rows, const Message& message) {
    return std::any_of(rows.begin(), rows.end(), [&](ChatMessageListDialogItem* row) {
        return ChatStore::sameMessage(row->getMessage(), message);
    });
}

std::vector<Message> ChatMessageDialog::heldMessagesOf(int partnerId) {
    std::vector<Message> held;
    auto stored = chatMessages.find(partnerId);
    if (stored != chatMessages.end()) held = stored->second;
    std::stable_sort(held.begin(), held.end(), olderFirst);
    return held;
}

std::vector<ChatMessageListDialogItem*> ChatMessageDialog::messageRows() const {
    std::vector<ChatMessageListDialogItem*> rows;
    for (Widget* item : m_messageList->getItems()) {
        if (auto* row = dynamic_cast<ChatMessageListDialogItem*>(item)) rows.push_back(row);
    }
    return rows;
}

void ChatMessageDialog::readPage(PageSide side) {
    if (m_peerId <= 0 || (side == PageSide::Older && m_noOlder)) return;
    if (m_readingPage) {
        // Served when the page on its way is in: the user stays at the end
        // he scrolled to, and no event comes again.
        if (side != PageSide::Newest) m_pageAskedMeanwhile = side;
        return;
    }
    std::optional<Message> anchor;
    if (side != PageSide::Newest) {
        const std::vector<ChatMessageListDialogItem*> rows = messageRows();
        if (rows.empty()) return;
        anchor = (side == PageSide::Older ? rows.front() : rows.back())->getMessage();
    }
    const int owner = ChatStore::get().historyOwner > 0 ? ChatStore::get().historyOwner : MyUser::getAccountId();
    std::vector<Message> kept;
    for (const Message& message : heldMessagesOf(m_peerId)) {
        if (!ChatStore::isSentCopy(message)) kept.push_back(message);
    }
    m_readingPage = true;
    const uint64_t round = m_listRound;
    // One more after the last row tells whether the page reaches the newest.
    const int count = kShownMessages + (side == PageSide::Newer ? 1 : 0);
    // The held ones are kept before the read: the page comes out of one
    // order. A message kept already is not kept twice.
    std::vector<Message> keepFirst = kept;
    ChatHistory::readBeside(
        owner, m_peerId, anchor, side == PageSide::Newer, count, std::move(keepFirst),
        [this, alive = m_alive.share(), round, side, anchor, kept = std::move(kept)](ChatHistory::Beside page) {
            if (!*alive || round != m_listRound) return;
            m_readingPage = false;
            // Without a history to read the held messages are the whole
            // conversation.
            const std::vector<Message> held = heldMessagesOf(m_peerId);
            const std::vector<Message> unkept = page.read ? without(held, kept) : held;
            bool more = false;
            const std::vector<Message> messages = joinPage(std::move(page.messages), unkept,
                                                           anchor ? &*anchor : nullptr, page.anchorKept, side,
                                                           kShownMessages, &more);
            if (side == PageSide::Older) {
                prependMessages(messages);
            } else if (side == PageSide::Newer) {
                appendNewerMessages(messages, more);
            } else {
                showNewestStored(messages);
            }
            servePageAskedMeanwhile();
        });
}

void ChatMessageDialog::servePageAskedMeanwhile() {
    const std::optional<PageSide> asked = m_pageAskedMeanwhile;
    m_pageAskedMeanwhile.reset();
    if (!asked) return;
    // Only while the list still stands at that end: a page brought in
    // moved the rows the user saw away from it.
    const float y = m_messageList->getInnerContainerPosition().y;
    if (*asked == PageSide::Older && y <= m_messageList->getMinPosition().y + 1) readPage(PageSide::Older);
    if (*asked == PageSide::Newer && !m_atNewest && y >= m_messageList->getMaxPosition().y - 1) {
        readPage(PageSide::Newer);
    }
}

void ChatMessageDialog::prependMessages(const std::vector<ptc::chat_message_entity>& older) {
    const std::vector<Message> fresh = notShown(older);
    if (fresh.empty()) {
        m_noOlder = true;
        return;
    }
    // The row that was first stays where it stands on screen, not the date
    // row above it: that one was there for the list's first row, and goes
    // when the rows before it are within its five minutes.
    const std::vector<ChatMessageListDialogItem*> rows = messageRows();
    Widget* anchor = rows.empty() ? nullptr : rows.front();
    keepRowInPlace(anchor, [&] {
        ssize_t index = 0;
        SenderRecords senders;
        for (const Message& message : fresh) {
            ChatMessageListDialogItem* row = makeMessageRow(message, senders);
            if (!row) continue;
            wireMessageRow(row);
            m_messageList->insertCustomItem(row, index++);
        }
        letGoOfNewestRows();
        // Dated on from the new first row, as a list made from it is.
        restoreDateRows();
    });
}

void ChatMessageDialog::appendNewerMessages(const std::vector<Message>& newer, bool more) {
    const std::vector<Message> fresh = notShown(newer);
    if (!fresh.empty()) {
        Widget* anchor = m_messageList->getItems().empty() ? nullptr : m_messageList->getItems().back();
        keepRowInPlace(anchor, [&] {
            appendMessageRows(fresh, 0, false);
            letGoOfOldestRows();
        });
    }
    // A page of only shown ones cannot lead further: the list is taken as
    // at its end rather than asking for the same page again.
    m_atNewest = !more || fresh.empty();
    if (m_atNewest) markShownConversationRead();
}

void ChatMessageDialog::showNewestStored(const std::vector<Message>& newest) {
    if (!m_atNewest) return;
    const std::vector<Message> held = heldMessagesOf(m_peerId);
    // Held ones the list lacks are on their way to it as arrivals; one the
    // database alone has means the list misses part of the conversation.
    const std::vector<Message> lacking = notShown(newest);
    if (std::all_of(lacking.begin(), lacking.end(), [&](const Message& m) { return containsMessage(held, m); })) return;
    // Rows still sending (1) are in no store: they stay, last, standing
    // for the failed copy the database may have of one sent again. A failed
    // one comes with the page, at its time (what the store holds is kept
    // before a page is read); one the page does not reach stays, last.
    std::vector<ChatMessageListDialogItem*> sending;
    for (ChatMessageListDialogItem* row : messageRows()) {
        if (isStillSending(row->getMessage())) sending.push_back(row);
    }
    std::vector<Message> page;
    for (const Message& message : newest) {
        if (!showsMessage(sending, message)) page.push_back(message);
    }
    std::vector<cocos2d::RefPtr<ChatMessageListDialogItem>> unsent;
    for (ChatMessageListDialogItem* row : messageRows()) {
        const Message& shown = row->getMessage();
        if (isStillSending(shown) || (isWaitingForItsPlace(shown) && !containsMessage(page, shown))) {
            unsent.emplace_back(row);
        }
    }
    ++m_ownListMoves;
    m_messageList->removeAllItems();
    fillMessageRows(page);
    for (const auto& row : unsent) {
        const int time = static_cast<int>(row->getMessage().timestamp());
        if (time - m_lastDateRowTime > kDateRowGap) appendDateRow(time);
        m_messageList->pushBackCustomItem(row.get());
    }
    scrollMessageListToBottom();
    endOwnListMove();
}

int ChatMessageDialog::shownDateRowTime() const {
    // A date row carries the time of the message that follows it.
    const auto& items = m_messageList->getItems();
    for (ssize_t i = items.size() - 1; i > 0; --i) {
        if (!dynamic_cast<ChatMessageListDialogItem*>(items.at(i - 1))) {
            if (auto* row = dynamic_cast<ChatMessageListDialogItem*>(items.at(i))) {
                return static_cast<int>(row->getMessage().timestamp());
            }
        }
    }
    return 0;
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
    // The rows read back below the last one date from it.
    m_lastDateRowTime = shownDateRowTime();
}
