#include "chat/ChatMessageDialog.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "api/records/calls_social.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/CommonLanguageDialog.h"
#include "chat/RelationTabs.h"
#include "ui/BuyTitlteBtn.h"
#include "chat/ConversationItem.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImSystem.h"
#include "core/LobbyLink.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "platform/CCGLView.h"
#include "profile/UserProfileScene.h"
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
using namespace detail_widgets;

std::vector<ptc::userinfo>& ChatMessageDialog::chatPartners = ChatStore::get().partners;
std::map<int, std::vector<ptc::chat_message_entity>>& ChatMessageDialog::chatMessages =
    ChatStore::get().partnerMessages;
std::vector<ptc::chat_message_entity>& ChatMessageDialog::receivedMessageBatch = ChatStore::get().latestBatch;
std::map<int, FriendOnlineStatus>& ChatMessageDialog::friendOnlineStatus = ChatStore::get().onlineStates;
std::map<std::string, FriendOnlineStatus>& ChatMessageDialog::onlineStatusRequests =
    ChatStore::get().onlineRequestStamps;
std::vector<std::string>& ChatMessageDialog::commonSentences = ChatStore::get().commonSentences;

namespace {

const cocos2d::Color3B kGreen(44, 161, 68);
constexpr int kKeyB = 1005;
constexpr int kEnterKey = 164;
constexpr int kRequestTimeoutMs = 10000;
constexpr float kItemHeight = ConversationItem::kHeight;
// The column's height left for the fill below its items.
constexpr float kColumnFillSpan = 884;
constexpr int kColumnFillItems = 12;
constexpr float kColumnFillMaxHeight = 841;
constexpr float kFocusRestSeconds = 0.5f;
const char* const kSwitchKey = "ChatMessageDialog.updateConversation";
constexpr int kStatChatOpened = 161;
constexpr int kStatPhraseSent = 171;
constexpr int kStatConversationClosed = 172;

void dispatch(const std::string& name, void* data = nullptr) {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
}

void sortNewestFirst(std::vector<ptc::userinfo>& users) {
    std::stable_sort(users.begin(), users.end(), [](const ptc::userinfo& a, const ptc::userinfo& b) {
        return static_cast<int64_t>(a.lastmsgtime()) > static_cast<int64_t>(b.lastmsgtime());
    });
}

// Everyone but the signed-in account and `without`.
std::vector<ptc::userinfo> partnersExcept(const std::vector<ptc::userinfo>& users, int without) {
    std::vector<ptc::userinfo> kept;
    for (const ptc::userinfo& user : users) {
        if (user.id() != MyUser::getAccountId() && user.id() != without) kept.push_back(user);
    }
    return kept;
}

// `first` followed by every other entry, in their order.
std::vector<ptc::userinfo> withFirst(const ptc::userinfo& first, const std::vector<ptc::userinfo>& users) {
    std::vector<ptc::userinfo> ordered{first};
    for (const ptc::userinfo& user : users) {
        if (user.id() != first.id()) ordered.push_back(user);
    }
    return ordered;
}

// The cached record of the account when the cache has it, else `fallback`.
ptc::userinfo cachedOr(const ptc::userinfo& fallback) {
    ptc::userinfo cached = ChatMessageDialog::loadCachedUserInfo(fallback.id());
    return cached.id() > 0 && cached.id() == fallback.id() ? cached : fallback;
}

cocos2d::ui::Button* makeButton(const std::string& normal, const std::string& pressed, const Vec2& at) {
    auto* button = cocos2d::ui::Button::create(normal, pressed, normal, Widget::TextureResType::PLIST);
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(at);
    button->setFocusEnabled(true);
    return button;
}

cocos2d::ui::Button* makeTitledButton(const std::string& title, const Size& size, const Vec2& at) {
    cocos2d::ui::Button* button = makeButton("button_normal.png", "button_select.png", at);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(size);
    button->setTitleText(title);
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    return button;
}

void setNeighbours(Widget* widget, Widget* left, Widget* right) {
    if (!widget) return;
    widget->setLeftFocusWidget(left);
    widget->setRightFocusWidget(right);
}

} // namespace

// ---- the user-record cache ---------------------------------------------------

void ChatMessageDialog::cacheUserInfo(const ptc::userinfo& record) {
    if (record.id() > 0) DBUtils::saveUserInfoAsync(record.id(), record.toJsonString());
}

ptc::userinfo ChatMessageDialog::loadCachedUserInfo(int accountId) {
    ptc::userinfo record;
    const std::string text = accountId > 0 ? DBUtils::getInstance()->getUserInfo(accountId) : std::string();
    if (!text.empty() && !record.parse(text)) record = ptc::userinfo();
    return record;
}

// ---- creation ------------------------------------------------------------------

ChatMessageDialog::ChatMessageDialog(cocos2d::Node* parent) : Dialog(parent) {}

ChatMessageDialog* ChatMessageDialog::createWith(cocos2d::Node* parent,
                                                 const std::function<void(ChatMessageDialog&)>& fill) {
    auto* dialog = new (std::nothrow) ChatMessageDialog(parent);
    if (!dialog) return nullptr;
    fill(*dialog);
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

ChatMessageDialog* ChatMessageDialog::create(cocos2d::Node* parent) {
    return createWith(parent, [](ChatMessageDialog&) {});
}

ChatMessageDialog* ChatMessageDialog::create(cocos2d::Node* parent, ptc::chat_message_entity message) {
    return createWith(parent, [&message](ChatMessageDialog& dialog) { dialog.m_inviteMessage = std::move(message); });
}

ChatMessageDialog* ChatMessageDialog::create(cocos2d::Node* parent, ptc::userinfo user) {
    return createWith(parent, [&user](ChatMessageDialog& dialog) { dialog.m_openUser = std::move(user); });
}

ChatMessageDialog::~ChatMessageDialog() {
    m_alive.end();
    if (!m_imeWasOff) {
        if (cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(false);
    }
}

bool ChatMessageDialog::init() {
    if (!Dialog::init()) return false;
    // Switched off for this client: nothing is built, and the dialog closes
    // itself as it enters.
    if (Utils::isChatDisabled()) return true;

    // The window takes input-method text while the dialog lives.
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    if (view && !view->isIMEKeyboardOpen()) {
        m_imeWasOff = false;
        view->setIMEKeyboardState(true);
    }
    setShadeType(kShadePicture);
    setBackKeys(kKeyB, 0);
    buildLayout();
    setContent(m_content);

    auto* enter = cocos2d::EventListenerKeyboard::create();
    enter->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        // Enter only: the other return keys stay the input's own.
        if (static_cast<int>(key) != kEnterKey || !m_sendButton) return;
        if (Widget::ccWidgetClickCallback click = m_sendButton->getClickEventListener()) click(m_sendButton);
    };
    FocusManager::getInstance()->addListener(m_textInput, enter);

    m_voiceModeButton->addClickEventListener([this](cocos2d::Ref*) { showVoiceInput(); });
    m_textModeButton->addClickEventListener([this](cocos2d::Ref*) { showTextInput(); });
    for (Widget* control : std::initializer_list<Widget*>{m_textInput, m_sendButton, m_moreButton, m_holdToTalkButton,
                                                          m_voiceModeButton, m_textModeButton}) {
        control->onFocusChanged = [this, control](Widget*, Widget* gained) {
            if (gained == control) onInputBarFocus();
        };
    }
    installListeners();
    installVoiceInput();
    m_sendButton->addClickEventListener([this](cocos2d::Ref*) { sendTextMessage(m_textInput->getString()); });

    conversationsAtOpening();
    askOnlineStates();
    refreshConversationColumn();
    showFirstConversation();

    listenFor("update_chat_converstation_list", [this](cocos2d::EventCustom*) { onConversationsChanged(); });
    listenFor("update_chat_message_list", [this](cocos2d::EventCustom* e) { onNewMessages(e); });
    requestCommonSentences();
    listenFor("update_friend_online_status", [this](cocos2d::EventCustom*) {
        if (m_shownIndex != 0) refreshHeader();
    });
    Utils::reportAction(kStatChatOpened, "");
    return true;
}

void ChatMessageDialog::buildLayout() {
    m_content = cocos2d::ui::Layout::create();
    m_content->ignoreContentAdaptWithSize(false);
    m_content->setContentSize(Size(1483, 934));
    cocos2d::ui::ImageView* background =
        sheetPanel("dialog_content_background.png", Size(1483, 934), Vec2::ZERO, Vec2::ZERO);
    background->setTag(0);
    m_content->addChild(background);

    m_rightPanel = cocos2d::ui::Layout::create();
    m_rightPanel->ignoreContentAdaptWithSize(false);
    m_rightPanel->setContentSize(Size(1483, 934));
    m_rightPanel->setAnchorPoint(Vec2::ZERO);
    m_rightPanel->setPosition(Vec2(119, 0));
    m_content->addChild(m_rightPanel);

    m_columnFillBk = sheetPanel("chat_message_dialog_avatar_list_bk.png", Size(119, 117), Vec2::ZERO, Vec2(24, 24));
    m_columnFillBk->setVisible(false);
    m_content->addChild(m_columnFillBk);
    m_headerLine = colourBlock(kGreen, Size(1318, 2), Vec2::ZERO, Vec2(143, 836));
    m_headerLine->setVisible(false);
    m_content->addChild(m_headerLine);
    m_peerNameLabel = text("", 32, cocos2d::Color4B::WHITE, Vec2(0, 0.5f), Vec2(178, 874));
    m_content->addChild(m_peerNameLabel);
    m_peerStatusLabel = text("", 32, cocos2d::Color4B(188, 188, 188, 255), Vec2(1, 0.5f), Vec2(1428, 874));
    m_content->addChild(m_peerStatusLabel);
    m_columnFillLine = colourBlock(kGreen, Size(2, 119), Vec2(1, 0), Vec2(143, 24));
    m_columnFillLine->setVisible(false);
    m_content->addChild(m_columnFillLine);

    m_avatarList = cocos2d::ui::ListView::create();
    m_avatarList->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    m_avatarList->ignoreContentAdaptWithSize(false);
    m_avatarList->setContentSize(Size(119, 882));
    m_avatarList->setAnchorPoint(Vec2::ZERO);
    m_avatarList->setPosition(Vec2(24, 26));
    m_avatarList->setScrollBarEnabled(false);
    m_avatarList->setMagneticType(cocos2d::ui::ListView::MagneticType::NONE);
    m_content->addChild(m_avatarList);

    m_inputBar = cocos2d::ui::Layout::create();
    m_inputBar->ignoreContentAdaptWithSize(false);
    m_inputBar->setContentSize(Size(1318, 149));
    m_inputBar->setAnchorPoint(Vec2::ZERO);
    m_inputBar->setPosition(Vec2(24, 24));
    m_inputBar->setVisible(false);
    m_rightPanel->addChild(m_inputBar);
    m_inputBarBk = sheetPanel("chat_message_dialog_btn_bk.png", Size(1318, 123), Vec2(0.5f, 0), Vec2(660, 0));
    m_inputBarBk->setVisible(false);
    m_inputBar->addChild(m_inputBarBk);

    m_messageList = cocos2d::ui::ListView::create();
    m_messageList->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    m_messageList->ignoreContentAdaptWithSize(false);
    m_messageList->setContentSize(Size(1316, 686));
    m_messageList->setAnchorPoint(Vec2(0.5f, 0));
    m_messageList->setPosition(Vec2(684, 150));
    m_messageList->setScrollBarEnabled(true);
    m_messageList->setVisible(false);
    m_rightPanel->addChild(m_messageList);

    m_inputBar->addChild(colourBlock(kGreen, Size(1318, 2), Vec2::ZERO, Vec2(0, 123)));
    m_textInput = TextInput::create(true);
    m_textInput->setAnchorPoint(Vec2(0, 0.5f));
    m_textInput->setContentSize(Size(572, 75));
    m_textInput->setPosition(Vec2(152, 62.5f));
    m_textInput->setFocusEnabled(true);
    m_textInput->setFontSize(36);
    m_textInput->setReturnType(cocos2d::ui::TextField::RETURN_SEND);
    m_textInput->setMaxLengthEnabled(true);
    m_textInput->setMaxLength(100);
    m_inputBar->addChild(m_textInput);
    m_sendButton = makeTitledButton(Utils::getString("chat_send_lab"), Size(288, 128), Vec2(738, 62.5f));
    m_inputBar->addChild(m_sendButton);
    m_moreButton = makeTitledButton(Utils::getString("chat_send_more_lab"), Size(288, 128), Vec2(1020, 62.5f));
    m_inputBar->addChild(m_moreButton);
    m_holdToTalkButton = makeButton("general_input_normal.png", "general_input_selected.png", Vec2(147, 62.5f));
    m_holdToTalkButton->setScale9Enabled(true);
    m_holdToTalkButton->setCapInsets(cocos2d::Rect(10, 10, 2, 55));
    m_holdToTalkButton->ignoreContentAdaptWithSize(false);
    m_holdToTalkButton->setContentSize(Size(860, 85));
    m_holdToTalkButton->setTitleText(Utils::getString("press_hold_voice_tips"));
    m_holdToTalkButton->setTitleFontSize(36);
    m_holdToTalkButton->setVisible(false);
    m_inputBar->addChild(m_holdToTalkButton);
    m_voiceModeButton =
        makeButton("chat_voice_messaget_btn_normal.png", "chat_voice_messaget_btn_select.png", Vec2(39, 62.5f));
    m_inputBar->addChild(m_voiceModeButton);
    m_textModeButton =
        makeButton("chat_text_messaget_btn_normal.png", "chat_text_messaget_btn_select.png", Vec2(39, 62.5f));
    m_textModeButton->setVisible(false);
    m_inputBar->addChild(m_textModeButton);

    buildContactsPanel();
}

void ChatMessageDialog::buildContactsPanel() {
    // The friends, follows and fans tabs over their lists; shown exactly
    // while the contacts entry is.
    auto* panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(Size(1256, 875));
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(Vec2(54, 24));
    m_contactsPanel = panel;
    m_rightPanel->addChild(m_contactsPanel);
    const RelationTabs::Layout look{{143.5f, 468.5f, 793.5f}, 799, Size(1256, 780.5f), Vec2::ZERO, Vec2(0, 49)};
    m_contactTabs = RelationTabs::build(
        panel, look, [this](ptc::userinfo user) { openConversation(std::move(user)); }, this);
    // The focus area moves as for the input bar; the message list stays
    // hidden behind the panel.
    m_contactTabs->afterFocus = [this] {
        m_inputBarBk->setVisible(true);
        m_columnFillBk->setVisible(false);
        dispatchFocusArea(false);
    };
    m_friendTab = m_contactTabs->tabs[0];
    if (m_contactsEntry) m_friendTab->setLeftFocusWidget(m_contactsEntry);
}

void ChatMessageDialog::listenFor(const std::string& name, const std::function<void(cocos2d::EventCustom*)>& handler) {
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(name, handler), this);
}

void ChatMessageDialog::installListeners() {
    listenFor("DIALOG_CLICK_ACTION", [this](cocos2d::EventCustom*) { dismiss(); });
    // The tab belongs to the name, on both sides.
    listenFor("USER_PROFILE_SEND_MSG_ON_CHATTING\t", [this](cocos2d::EventCustom* e) {
        if (auto* text = static_cast<std::string*>(e->getUserData())) sendTextMessage(*text);
    });
    listenFor("COMMON_LANGUAGE_SEND_MSG", [this](cocos2d::EventCustom* e) {
        Utils::reportAction(kStatPhraseSent, "");
        if (auto* phrase = static_cast<std::string*>(e->getUserData())) sendTextMessage(*phrase);
    });
    listenFor("OPEN_SEND_COMMON_SENTENCE", [this](cocos2d::EventCustom*) {
        // The first choice only fetches the phrases; the list opens on a
        // later one, once they are there.
        if (commonSentences.empty()) {
            requestCommonSentences();
        } else if (CommonLanguageDialog* phrases = CommonLanguageDialog::create(&commonSentences)) {
            phrases->show();
        }
    });
    listenFor("USER_PROFILE_PUSH_NEW", [this](cocos2d::EventCustom*) {
        if (UserProfileScene* page = UserProfileScene::create(m_peerId)) {
            cocos2d::Director::getInstance()->pushScene(page);
        }
        dismiss();
    });
    listenFor("USER_PROFILE_CLOSE", [this](cocos2d::EventCustom*) { closeCurrentConversation(); });
    installInvitationListeners();
    installContactActions();
}

void ChatMessageDialog::onEnter() {
    Dialog::onEnter();
    if (Utils::isChatDisabled()) {
        ToastManager::showText(Utils::getString("chat_function_disenable_tips"));
        // Not from inside the parent's addChild: on the next turn.
        cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
        scheduler->performFunctionInCocosThread([this, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
            dismiss();
        });
        return;
    }
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    if (auto* item = dynamic_cast<ConversationItem*>(m_currentItem)) item->setSelected(true);
    takeVoiceEngine();
    scheduleUpdate();
}

void ChatMessageDialog::onExit() {
    Dialog::onExit();
    cancelSwitch();
    ImSystem::ImGetConverstation();
    // A recording is thrown away, and every voice row stops with the sound.
    cancelVoiceRecording();
    gcloud_voice::GetVoiceEngine()->StopPlayFile();
    char none[] = "";
    dispatch("update_chat_voice_msg_playing_status_by_fileid", none);
    unscheduleUpdate();
    releaseVoiceEngine();
}

// ---- opening ---------------------------------------------------------------------

void ChatMessageDialog::conversationsAtOpening() {
    if (m_openUser.id() > 0) {
        m_conversations = withFirst(m_openUser, partnersExcept(chatPartners, m_openUser.id()));
    } else {
        m_conversations = partnersExcept(chatPartners, -1);
    }
}

void ChatMessageDialog::askOnlineStates() {
    std::vector<int> ids;
    std::string text;
    for (const ptc::userinfo& user : m_conversations) {
        (void)friendOnlineStatus[user.id()];
        ids.push_back(user.id());
        text += (text.empty() ? "" : ",") + Utils::format("%d", user.id());
    }
    if (ids.empty()) return;
    LobbyLink::queryAccountStatus(ids);
    Utils::requestFriendOnlineStatus(text);
}

void ChatMessageDialog::showFirstConversation() {
    ConversationItem* first = getColumnItem(1);
    if (!first) return;
    if (auto* current = dynamic_cast<ConversationItem*>(m_currentItem)) {
        current->setSelected(false);
        FocusManager::clearFocus(current);
    }
    first->setSelected(true);
    cancelSwitch();
    FocusManager::setFocus(first);
    onItemClicked(first, 0);
    m_messageList->setVisible(true);
}

void ChatMessageDialog::requestCommonSentences() {
    if (!commonSentences.empty()) return;
    ptc::GetCommonSentence::request request;
    fillRequestIdentity(request, "Friend", "common_sentence");
    // Only the store is touched: the answer may come after the dialog went.
    request.send(
        [](int code, const std::string&, ptc::GetCommonSentence::response* response) {
            if (code == 0 && response && response->ret() == 0) commonSentences = response->content();
        },
        kRequestTimeoutMs);
}

// ---- the column ------------------------------------------------------------------

ConversationItem* ChatMessageDialog::getColumnItem(int index) const {
    if (!m_avatarList) return nullptr;
    for (Widget* item : m_avatarList->getItems()) {
        if (item->getTag() == index) return dynamic_cast<ConversationItem*>(item);
    }
    return nullptr;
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
    dispatch("update_foucse_bk", reinterpret_cast<void*>(static_cast<intptr_t>(inColumn ? 1 : 0)));
}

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

    std::string missing;
    for (size_t i = 0; i < m_conversations.size(); ++i) {
        const ptc::userinfo& entry = m_conversations[i];
        const int index = static_cast<int>(i) + 1;
        ptc::userinfo cached = loadCachedUserInfo(entry.id());
        cached.set_unreadnum(entry.unreadnum());
        ptc::userinfo record = cached.id() > 0 && cached.id() == entry.id() ? cached : entry;
        if (record.avatar().empty()) record.set_avatar(cached.avatar());
        if (record.avatar().empty()) missing += (missing.empty() ? "" : ",") + Utils::format("%d", record.id());

        ConversationItem* item = getColumnItem(index);
        if (!item) item = makeColumnItem();
        if (!item) continue;
        item->setUserInfo(ConversationItem::withOnlineState(record, record.id()));
        item->setTag(index);
        if (record.id() == m_peerId) {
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
    while (static_cast<size_t>(m_avatarList->getItems().size()) > m_conversations.size() + 1) {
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
    cancelSwitch();
    if (m_shownIndex == index + 1) {
        item->setSelected(true);
        focusInputBar();
        return;
    }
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
    cacheUserInfo(user);
    if (m_avatarList->getItems().size() > 1) {
        if (auto* current = dynamic_cast<ConversationItem*>(m_currentItem)) current->setSelected(false);
    }
    m_openUser = user;
    m_conversations = withFirst(user, m_conversations);
    refreshConversationColumn();
    if (ConversationItem* first = getColumnItem(1)) {
        onItemClicked(first, 0);
        FocusManager::setFocus(first);
        m_currentItem = first;
    }
}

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
    if (m_peerId == kChatAssistantId || peer.id() == kChatAssistantId) {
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

ChatMessageListDialogItem* ChatMessageDialog::appendMessageRow(const ptc::chat_message_entity& message) {
    ChatMessageListDialogItem* row = ChatMessageListDialogItem::create();
    if (!row) return nullptr;
    const ptc::userinfo shown = loadCachedUserInfo(message.from());
    row->setData(message, shown);
    ptc::userinfo owner = shown;
    if (owner.id() < 0) owner.set_id(static_cast<int>(message.from()));
    row->setAvatarClickListener([this, owner](cocos2d::Ref*) { openUserProfile(owner); });
    m_messageList->pushBackCustomItem(row);
    return row;
}

void ChatMessageDialog::refreshMessageList() {
    m_voiceModeButton->setLeftFocusWidget(m_currentItem);
    m_textModeButton->setLeftFocusWidget(m_currentItem);
    m_messageList->removeAllItems();

    std::vector<ptc::chat_message_entity> messages;
    auto stored = chatMessages.find(m_peerId);
    if (stored != chatMessages.end()) messages = stored->second;
    std::stable_sort(messages.begin(), messages.end(),
                     [](const ptc::chat_message_entity& a, const ptc::chat_message_entity& b) {
                         return static_cast<int64_t>(a.timestamp()) < static_cast<int64_t>(b.timestamp());
                     });
    const size_t first = messages.size() > kShownMessages ? messages.size() - kShownMessages : 0;
    for (size_t i = first; i < messages.size(); ++i) {
        const ptc::chat_message_entity& message = messages[i];
        const auto time = static_cast<int>(message.timestamp());
        if (i == first || static_cast<int64_t>(message.timestamp()) > static_cast<int64_t>(m_lastDateRowTime) + kDateRowGap) {
            appendDateRow(time);
        }
        if (message.from() != m_peerId && message.to() != m_peerId) continue;
        ChatMessageListDialogItem* row = appendMessageRow(message);
        if (!row) continue;
        row->onFocusChanged = [this, row](Widget*, Widget* gained) {
            if (gained == row) onMessageRowFocused();
        };
        row->setLeftFocusWidget(m_currentItem);
    }
    m_messageList->setVisible(m_shownIndex != 0);
    if (m_peerId > 0) ImSystem::ImSetReadConverstation(Utils::format("%d", m_peerId));

    auto* item = dynamic_cast<ConversationItem*>(m_currentItem);
    if (item && item->getUserInfo().id() > 0) {
        ptc::userinfo record = cachedOr(item->getUserInfo());
        record.set_unreadnum(0);
        item->setUserInfo(ConversationItem::withOnlineState(record, record.id()));
        scrollMessageListToBottom();
    }
}

void ChatMessageDialog::scrollMessageListToBottom() {
    m_messageList->forceDoLayout();
    m_messageList->scrollToBottom(0, false);
    m_messageList->jumpToBottom();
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
        ToastManager::showText(Utils::getString("chat_msg_cannot_send"));
        return false;
    }
    return true;
}

void ChatMessageDialog::sendTextMessage(std::string text) {
    if (!mayMessagePeer()) return;
    if (text.empty()) {
        ToastManager::showText(Utils::getString("chat_msg_empty_tips"));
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

    const int now = Utils::getTime();
    if (now - m_lastDateRowTime > kDateRowGap) appendDateRow(now);
    // What goes out keeps the record's own time, side and state; the row
    // shown at once carries the send's.
    ptc::chat_message_entity shown = record;
    shown.set_timestamp(now);
    shown.set_isSelf(1);
    shown.set_send_status(1);

    const std::string flag = ImSystem::makeTimeFlag(now);
    ChatMessageListDialogItem* row = ChatMessageListDialogItem::create();
    if (row) {
        row->setKey(flag);
        row->setData(shown, loadCachedUserInfo(shown.from()));
        row->onFocusChanged = [this, row](Widget*, Widget* gained) {
            if (gained == row) onMessageRowFocused();
        };
        row->setLeftFocusWidget(m_currentItem);
        m_messageList->pushBackCustomItem(row);
    }
    // Filed from the send's result, which comes whether or not the dialog
    // and the row are still open by then.
    ptc::userinfo partner;
    partner.set_id(peer);
    ImSystem::ImSendMessageToUser(Utils::format("%d", peer), record.toJsonString(), flag,
                                  [shown, partner](int code) mutable {
                                      if (code != 0) return;
                                      shown.set_send_status(0);
                                      ChatStore::get().fileSentMessage(shown, partner);
                                  });
    if (clearInput) m_textInput->setString("");
    scrollMessageListToBottom();
    m_conversations = withFirst(m_peer, m_conversations);
    refreshConversationColumn();
}

// ---- what arrives ----------------------------------------------------------------

void ChatMessageDialog::onConversationsChanged() {
    std::vector<ptc::userinfo> partners = partnersExcept(chatPartners, -1);
    sortNewestFirst(partners);
    m_conversations = std::move(partners);
    refreshConversationColumn();
}

void ChatMessageDialog::onNewMessages(cocos2d::EventCustom*) {
    const std::vector<ptc::chat_message_entity> batch = receivedMessageBatch;
    for (size_t i = 0; i < batch.size(); ++i) {
        const ptc::chat_message_entity& message = batch[i];
        if (message.from() != m_peerId && message.to() != m_peerId) continue;
        ChatMessageListDialogItem* row = appendMessageRow(message);
        if (row && i == 0) row->setUpFocusWidget(row);
        ImSystem::ImSetReadConverstation(Utils::format("%d", m_peerId));
        scrollMessageListToBottom();
    }
    receivedMessageBatch.clear();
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
