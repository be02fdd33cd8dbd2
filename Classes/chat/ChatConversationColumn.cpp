// The chat dialog's column: the contacts entry and one item per
// conversation partner of the newest ones (more as the user goes down), the
// fill below them, and the switch a click makes at once and a focus resting
// on an item makes after a moment.
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageDialogParts.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "chat/ConversationItem.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"

using cocos2d::Size;
using cocos2d::ui::Widget;
using chat_dialog::withFirst;

namespace {

constexpr float kItemHeight = ConversationItem::kHeight;
// The column's height left for the fill below its items.
constexpr float kColumnFillSpan = 884;
constexpr int kColumnFillItems = 12;
// Items up to this height leave the fill at least 884 - 841 = 43. The contacts entry counts as an
// item, so the limit of 12 allows 11 at most.
constexpr float kColumnFillMaxHeight = 841;
// Each newly focused item starts this wait again, so running down over five items switches once,
// to the one the focus stops on.
constexpr float kFocusRestSeconds = 0.5f;
const char* const kSwitchKey = "ChatMessageDialog.updateConversation";
const char* const kGrowKey = "ChatMessageDialog.growColumn";

} // namespace

// Items are found by tag, not by place: 0 is the contacts entry and i + 1 belongs to
// m_conversations[i]. Null means there is no list, or no row built for that index.
ConversationItem* ChatMessageDialog::getColumnItem(int index) const {
    if (!m_avatarList) return nullptr;
    for (Widget* item : m_avatarList->getItems()) {
        if (item->getTag() == index) return dynamic_cast<ConversationItem*>(item);
    }
    return nullptr;
}

// With 50 conversations, a limit of 20 and the shown partner at index 30, the result is 31: the
// rows before his are built too, so the tags run without a gap.
size_t ChatMessageDialog::columnRowsBuilt() const {
    size_t built = std::min(m_conversations.size(), m_columnRows);
    // The conversation shown keeps its item wherever the newest others
    // have pushed it.
    if (m_peerId > 0) {
        for (size_t i = built; i < m_conversations.size(); ++i) {
            if (m_conversations[i].id() == m_peerId) return i + 1;
        }
    }
    return built;
}

void ChatMessageDialog::growColumnSoon() {
    if (m_columnRows >= m_conversations.size()) return;
    // Put off to the next turn, because the callers are scroll and focus events of the very list
    // the refresh adds items to.
    NodeUtils::onceNextTurn(this, kGrowKey, [this] {
        const size_t before = columnRowsBuilt();
        // Counts on from the rows really built: with a limit of 20 but 31 built for the shown
        // partner, growing from 20 could add no row at all.
        m_columnRows = std::max(m_columnRows, before) + kColumnRows;
        refreshConversationColumn();
        askOnlineStatesOf(before, columnRowsBuilt());
    });
}

void ChatMessageDialog::installColumnGrowth() {
    m_avatarList->addEventListener([this](cocos2d::Ref*, cocos2d::ui::ScrollView::EventType type) {
        using Event = cocos2d::ui::ScrollView::EventType;
        // Scrolling to the end grows the column here; moving down by focus does it from
        // onItemFocused, some rows earlier.
        if (type == Event::SCROLL_TO_BOTTOM || type == Event::BOUNCE_BOTTOM) growColumnSoon();
    });
}

ConversationItem* ChatMessageDialog::makeColumnItem() {
    ConversationItem* item = ConversationItem::create();
    if (item) m_avatarList->pushBackCustomItem(item);
    return item;
}

bool ChatMessageDialog::columnFillFits() const {
    const auto count = static_cast<int>(m_avatarList->getItems().size());
    return count < kColumnFillItems && static_cast<float>(count) * kItemHeight <= kColumnFillMaxHeight;
}

void ChatMessageDialog::dispatchFocusArea(bool inColumn) {
    // The flag is the pointer's value, 1 or 0, not an address; a receiver must not dereference it.
    ui_thread::dispatch("update_foucse_bk", reinterpret_cast<void*>(static_cast<intptr_t>(inColumn ? 1 : 0)));
}

// Brings the column in line with m_conversations and may run repeatedly: the contacts entry is
// made once, existing items are refilled by tag, missing ones appended and surplus ones taken off
// the end. Set m_peerId before the call, as it decides which row is selected.
void ChatMessageDialog::refreshConversationColumn() {
    m_columnFillBk->setVisible(false);
    if (!m_contactsEntry) {
        ConversationItem* entry = makeColumnItem();
        if (!entry) return;
        entry->setTag(0);
        entry->onFocusChanged = [this, entry](Widget*, Widget* gained) {
            if (gained == entry) onContactsFocused();
        };
        entry->addClickEventListener([this](cocos2d::Ref*) { onContactsClicked(); });
        m_contactsEntry = entry;
        if (m_friendTab) m_friendTab->setLeftFocusWidget(entry);
        m_currentItem = entry;
        FocusManager::setFocus(entry);
        dispatchFocusArea(false);
    }

    std::vector<int> missing;
    const size_t built = columnRowsBuilt();
    for (size_t i = 0; i < built; ++i) {
        const ptc::userinfo& entry = m_conversations[i];
        const int index = static_cast<int>(i) + 1;
        ptc::userinfo cached = loadCachedUserInfo(entry.id());
        const bool known = cached.id() > 0 && cached.id() == entry.id();
        cached.set_unreadnum(entry.unreadnum());
        ptc::userinfo record = known ? cached : entry;
        // The service's record (the cache) has the face the partner set
        // last; his messaging profile has the one his client told at its
        // sign-in, and stands in only until the record comes. A record not
        // cached, or a profile face the cache does not have, asks the
        // service once: his rows wait for it too.
        if (record.avatar().empty()) record.set_avatar(entry.avatar());
        const bool otherFace = !entry.avatar().empty() && entry.avatar() != cached.avatar();
        if (!known || cached.avatar().empty() || otherFace) {
            // Remembers which face each account was asked about: a refresh with the same face asks
            // nothing, a changed face asks once more. Otherwise a face the cache does not take on
            // would be requested at every refresh.
            auto asked = m_facesAsked.find(entry.id());
            if (asked == m_facesAsked.end() || asked->second != entry.avatar()) {
                m_facesAsked[entry.id()] = entry.avatar();
                missing.push_back(record.id());
            }
        }

        ConversationItem* item = getColumnItem(index);
        if (!item) item = makeColumnItem();
        if (!item) continue;
        item->setUserInfo(ConversationItem::withOnlineState(record, record.id()));
        item->setTag(index);
        if (record.id() == m_peerId) {
            // Follows the partner when the order changes. If openConversation pushes him from 1 to
            // 2, the click on the newcomer compares 2 with 1 and switches; a stale 1 would pass
            // the newcomer off as already shown.
            m_shownIndex = index;
            m_currentItem = item;
            item->setSelected(true);
            for (Widget* row : m_messageList->getItems()) row->setLeftFocusWidget(item);
            m_voiceModeButton->setLeftFocusWidget(item);
            m_textModeButton->setLeftFocusWidget(item);
        } else {
            item->setSelected(false);
        }
        item->onFocusChanged = [this, item, i](Widget*, Widget* gained) {
            if (gained == item) onItemFocused(item, static_cast<int>(i));
        };
        item->addClickEventListener([this, item, i](cocos2d::Ref*) { onItemClicked(item, static_cast<int>(i)); });
    }
    // The extra one is the contacts entry: with 4 rows built and 7 items, the last 2 go.
    // m_currentItem is cleared first, or it would point to an item the list has released.
    while (static_cast<size_t>(m_avatarList->getItems().size()) > built + 1) {
        Widget* last = m_avatarList->getItems().back();
        if (m_currentItem == last) m_currentItem = nullptr;
        m_avatarList->removeLastItem();
    }
    if (!missing.empty()) Utils::requestUsersInfo(missing);

    const auto count = static_cast<float>(m_avatarList->getItems().size());
    if (columnFillFits()) {
        const float fill = kColumnFillSpan - count * kItemHeight;
        m_columnFillLine->setContentSize(Size(2, fill));
        m_columnFillLine->setVisible(true);
        m_columnFillBk->setContentSize(Size(119, fill));
    } else {
        m_columnFillLine->setVisible(false);
    }
}

void ChatMessageDialog::onItemClicked(ConversationItem* item, int index) {
    // A switch still waiting from a focus would otherwise fire after the click.
    cancelSwitch();
    // index counts from 0, m_shownIndex from 1 with 0 for the contacts: a click on index 2 is
    // compared as 3.
    if (m_shownIndex == index + 1) {
        item->setSelected(true);
        focusInputBar();
        return;
    }
    // A text begun for the former partner must not go to the next one.
    m_textInput->setString("");
    m_selectedIndex = index + 1;
    m_inputBarBk->setVisible(false);
    m_columnFillBk->setVisible(columnFillFits());
    m_messageList->setVisible(true);
    focusInputBar();
    dispatchFocusArea(false);
    updateConversation(0);
    dispatchFocusArea(false);
}

void ChatMessageDialog::onContactsClicked() {
    if (m_currentItem == m_contactsEntry) {
        focusContacts();
        return;
    }
    if (m_conversations.empty()) m_currentItem = nullptr;
    m_selectedIndex = 0;
    m_messageList->setVisible(false);
    m_inputBar->setVisible(false);
    updateConversation(0);
    focusContacts();
}

void ChatMessageDialog::focusContacts() {
    FocusManager::setFocus(m_friendTab ? m_friendTab : m_contactsEntry);
}

void ChatMessageDialog::focusInputBar() {
    // In voice mode the text input is hidden, and the hold-to-talk button takes the focus in its
    // place.
    FocusManager::setFocus(m_textInput->isVisible() ? static_cast<Widget*>(m_textInput) : m_holdToTalkButton);
}

void ChatMessageDialog::scheduleSwitch() {
    cancelSwitch();
    scheduleOnce([this](float dt) { updateConversation(dt); }, kFocusRestSeconds, kSwitchKey);
}

void ChatMessageDialog::cancelSwitch() { unschedule(kSwitchKey); }

void ChatMessageDialog::onContactsFocused() {
    if (m_conversations.empty()) m_currentItem = nullptr;
    m_selectedIndex = 0;
    scheduleSwitch();
    m_inputBarBk->setVisible(false);
    m_columnFillBk->setVisible(columnFillFits());
    dispatchFocusArea(true);
}

void ChatMessageDialog::onItemFocused(ConversationItem*, int index) {
    m_selectedIndex = index + 1;
    // Grows ahead of the focus: with 20 rows built and kColumnRowsAhead at 3, index 16 is the
    // first to ask, as 16 + 3 + 1 = 20.
    if (static_cast<size_t>(index) + kColumnRowsAhead + 1 >= columnRowsBuilt()) growColumnSoon();
    scheduleSwitch();
    if (m_inputBarBk->isVisible()) m_inputBarBk->setVisible(false);
    if (!m_columnFillBk->isVisible()) m_columnFillBk->setVisible(columnFillFits());
    if (!m_messageList->isVisible()) m_messageList->setVisible(true);
    dispatchFocusArea(true);
}

void ChatMessageDialog::onMessageRowFocused() {
    dispatchFocusArea(false);
    m_columnFillBk->setVisible(false);
}

void ChatMessageDialog::onInputBarFocus() {
    m_messageList->setVisible(true);
    m_inputBarBk->setVisible(true);
    m_columnFillBk->setVisible(false);
    dispatchFocusArea(false);
}

void ChatMessageDialog::openConversation(ptc::userinfo user) {
    // Cached before the refresh, which prefers the cached record to the conversation's own.
    cacheUserInfo(user);
    if (m_avatarList->getItems().size() > 1) {
        if (auto* current = dynamic_cast<ConversationItem*>(m_currentItem)) current->setSelected(false);
    }
    m_openUser = user;
    // First place gives him tag 1, which is looked up below and clicked as index 0.
    m_conversations = withFirst(user, m_conversations);
    refreshConversationColumn();
    if (ConversationItem* first = getColumnItem(1)) {
        onItemClicked(first, 0);
        // The click gave the focus to the input bar; it comes back to his item. A switch scheduled
        // by this focus finds m_shownIndex equal to m_selectedIndex and does nothing.
        FocusManager::setFocus(first);
        m_currentItem = first;
    }
}
