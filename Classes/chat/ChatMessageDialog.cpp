/*
 * Builds the chat window and ties it to the shared chat data: a column of conversations at the
 * left, and beside it the messages, the input bar and the contacts panel. init makes the widgets
 * first, then attaches the handlers to them, fills the column and opens its first conversation.
 * From then on named events drive it, such as new messages, online states and phrases to send.
 * Partners, messages and phrases live in ChatStore and outlast the dialog. onEnter and onExit take
 * and give back the voice engine and the frame update.
 */
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageDialogParts.h"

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
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "ui/BuyTitlteBtn.h"
#include "chat/ConversationItem.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImSystem.h"
#include "core/LobbyLink.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "platform/CCGLView.h"
#include "profile/UserProfileScene.h"
#include "ui/FocusManager.h"
#include "ui/ListScroll.h"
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
using chat_dialog::partnersExcept;
using chat_dialog::withFirst;

// These members are references into ChatStore, not copies: a write through one changes the store,
// and every dialog works on the same lists.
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
constexpr int kStatChatOpened = 161;
constexpr int kStatPhraseSent = 171;
// A notch of the wheel moves the conversation by about a line of text.
constexpr float kWheelStep = 90;

// The normal picture also serves as the disabled one. PLIST makes the names sprite frames, so
// their sheet has to be loaded before. The position is the middle of the button's left edge.
cocos2d::ui::Button* makeButton(const std::string& normal, const std::string& pressed, const Vec2& at) {
    auto* button = cocos2d::ui::Button::create(normal, pressed, normal, Widget::TextureResType::PLIST);
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(at);
    button->setFocusEnabled(true);
    return button;
}

// Scale-9 and the switched-off content adaptation belong together here: without them the button
// would take its picture's size, or stretch the picture's corners with it.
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

} // namespace

// Leaves out the user's own account as well as `without`, and keeps the order. With own account 9
// and `without` 12, the users 7, 9, 12 become just 7.
std::vector<ptc::userinfo> chat_dialog::partnersExcept(const std::vector<ptc::userinfo>& users, int without) {
    std::vector<ptc::userinfo> kept;
    for (const ptc::userinfo& user : users) {
        if (user.id() != MyUser::getAccountId() && user.id() != without) kept.push_back(user);
    }
    return kept;
}

// The record passed as first wins over one with the same id in the list, so no user appears twice
// because of it: 12 before 7, 12, 9 gives 12, 7, 9.
std::vector<ptc::userinfo> chat_dialog::withFirst(const ptc::userinfo& first, const std::vector<ptc::userinfo>& users) {
    std::vector<ptc::userinfo> ordered{first};
    for (const ptc::userinfo& user : users) {
        if (user.id() != first.id()) ordered.push_back(user);
    }
    return ordered;
}

// ---- the user-record cache ---------------------------------------------------

void ChatMessageDialog::cacheUserInfo(const ptc::userinfo& record) { ChatStore::cacheUserInfo(record); }

ptc::userinfo ChatMessageDialog::loadCachedUserInfo(int accountId) { return ChatStore::loadCachedUserInfo(accountId); }

// ---- creation ------------------------------------------------------------------

ChatMessageDialog::ChatMessageDialog(cocos2d::Node* parent) : Dialog(parent) {}

// The fill step runs before init, because init already reads m_openUser when it orders the
// conversations. A user set after creation would come too late for that.
ChatMessageDialog* ChatMessageDialog::createWith(cocos2d::Node* parent,
                                                 const std::function<void(ChatMessageDialog&)>& fill) {
    return createNodeWith<ChatMessageDialog>(
        [&](ChatMessageDialog* dialog) {
            fill(*dialog);
            return dialog->init();
        },
        parent);
}

ChatMessageDialog* ChatMessageDialog::create(cocos2d::Node* parent) {
    return createWith(parent, [](ChatMessageDialog&) {});
}

// The record is moved into the dialog by the fill step, so it is in place when init runs.
ChatMessageDialog* ChatMessageDialog::create(cocos2d::Node* parent, ptc::chat_message_entity message) {
    return createWith(parent, [&message](ChatMessageDialog& dialog) { dialog.m_inviteMessage = std::move(message); });
}

ChatMessageDialog* ChatMessageDialog::create(cocos2d::Node* parent, ptc::userinfo user) {
    return createWith(parent, [&user](ChatMessageDialog& dialog) { dialog.m_openUser = std::move(user); });
}

ChatMessageDialog::~ChatMessageDialog() {
    m_alive.end();
    // init sets m_imeWasOff to false when it was the one to switch the input method on. Just then
    // it is switched off again here; an input method that was already on before the dialog stays
    // on.
    if (!m_imeWasOff) {
        if (cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(false);
    }
}

// The order of the steps matters. The handlers need the widgets of buildLayout, the online states
// are asked for the list that conversationsAtOpening makes, and showFirstConversation needs the
// rows of the refreshed column. A true result doesn't mean the widgets exist: with chat disabled
// it returns before any is made, so code that runs regardless has to allow for null members.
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
        // Enter goes through the button's own click handler, so key and button send in the same
        // way. The handler is looked up at each press, as init attaches it further down.
        if (Widget::ccWidgetClickCallback click = m_sendButton->getClickEventListener()) click(m_sendButton);
    };
    FocusManager::getInstance()->addListener(m_textInput, enter);

    m_voiceModeButton->addClickEventListener([this](cocos2d::Ref*) { showVoiceInput(); });
    m_textModeButton->addClickEventListener([this](cocos2d::Ref*) { showTextInput(); });
    for (Widget* control : std::initializer_list<Widget*>{m_textInput, m_sendButton, m_moreButton, m_holdToTalkButton,
                                                          m_voiceModeButton, m_textModeButton}) {
        // The callback can report a loss of focus as well as a gain, so the gaining widget is
        // compared with the control that was captured for this turn of the loop.
        control->onFocusChanged = [this, control](Widget*, Widget* gained) {
            if (gained == control) onInputBarFocus();
        };
    }
    installListeners();
    installVoiceInput();
    m_sendButton->addClickEventListener([this](cocos2d::Ref*) { sendTextMessage(m_textInput->getString()); });

    // The conversations are settled before anything asks for states or builds rows, since both
    // work from m_conversations.
    conversationsAtOpening();
    askOnlineStates();
    refreshConversationColumn();
    showFirstConversation();

    // Announced slice by slice under a burst of new senders: the column
    // follows once a turn. Its own announcement of the unread counts it
    // has read is nothing to follow.
    listenFor("update_chat_converstation_list", [this](cocos2d::EventCustom*) {
        if (m_recountingUnread) return;
        NodeUtils::onceNextTurn(this, "ChatMessageDialog.conversationsChanged", [this] { onConversationsChanged(); });
    });
    listenFor("update_chat_message_list", [this](cocos2d::EventCustom* e) { onNewMessages(e); });
    requestCommonSentences();
    listenFor("update_friend_online_status", [this](cocos2d::EventCustom*) {
        if (m_shownIndex != 0) refreshHeader();
    });
    listenFor(ImSystem::LinkStateEvent, [this](cocos2d::EventCustom*) {
        if (m_shownIndex != 0) refreshHeader();
    });
    Utils::reportAction(kStatChatOpened, "");
    return true;
}

// Parts added later to the same parent are drawn over earlier ones, so the order here is also the
// stacking: the contacts panel comes last and lies over the message list. installColumnGrowth and
// installMessagePaging each follow the list they work on.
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
    // Children of this panel sit 119 further right in the window than their own x says: the input
    // bar at 24 starts at 143, where the column ends.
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
    // Anchored at its right edge, the line covers x 141 to 143, the last two units of the column.
    m_columnFillLine = colourBlock(kGreen, Size(2, 119), Vec2(1, 0), Vec2(143, 24));
    m_columnFillLine->setVisible(false);
    m_content->addChild(m_columnFillLine);

    m_avatarList = cocos2d::ui::ListView::create();
    m_avatarList->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    m_avatarList->ignoreContentAdaptWithSize(false);
    m_avatarList->setContentSize(Size(119, 882));
    m_avatarList->setAnchorPoint(Vec2::ZERO);
    // The column spans x 24 to 24 + 119 = 143, the x at which the header line begins.
    m_avatarList->setPosition(Vec2(24, 26));
    m_avatarList->setScrollBarEnabled(false);
    // Without a magnetic type the column rests where scrolling left it and doesn't snap to a row.
    m_avatarList->setMagneticType(cocos2d::ui::ListView::MagneticType::NONE);
    m_avatarList->setCullItemsOutOfView(true);
    m_content->addChild(m_avatarList);
    installColumnGrowth();

    buildInputBar();

    m_messageList = cocos2d::ui::ListView::create();
    m_messageList->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    m_messageList->ignoreContentAdaptWithSize(false);
    m_messageList->setContentSize(Size(1316, 686));
    m_messageList->setAnchorPoint(Vec2(0.5f, 0));
    // Centred at 684 with a width of 1316, the list runs from 26 to 1342 in the panel, which is
    // 145 to 1461 in the window; the header line also ends at 1461. From 150 it reaches up to 836,
    // right under that line, and its foot clears the input bar's line, which ends at 24 + 123 + 2
    // = 149. Moving one of these means moving the others.
    m_messageList->setPosition(Vec2(684, 150));
    m_messageList->setScrollBarEnabled(true);
    // A long history would otherwise draw every row each frame.
    m_messageList->setCullItemsOutOfView(true);
    // Hidden until showFirstConversation has a conversation to put in it.
    m_messageList->setVisible(false);
    m_rightPanel->addChild(m_messageList);
    // The wheel over the conversation scrolls it (and at its top reads
    // older messages back), not the page behind the dialog.
    list_scroll::followWheel(m_messageList, kWheelStep);
    installMessagePaging();

    buildInputControls();
    buildContactsPanel();
}

// The input bar under the message list, its background shown while the
// focus is in it.
void ChatMessageDialog::buildInputBar() {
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
}

// The text input, send, more, hold-to-talk and the two mode buttons.
void ChatMessageDialog::buildInputControls() {
    m_inputBar->addChild(colourBlock(kGreen, Size(1318, 2), Vec2::ZERO, Vec2(0, 123)));
    // Positions are left edges here: the input covers x 152 to 724, the send button 738 to 1026
    // and the more button 1020 to 1308.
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
    // Hold-to-talk covers x 147 to 1007, over both the input and the send button, so it starts
    // hidden: the bar opens in text mode.
    m_holdToTalkButton = makeButton("general_input_normal.png", "general_input_selected.png", Vec2(147, 62.5f));
    m_holdToTalkButton->setScale9Enabled(true);
    // The part that stretches is x 10 to 12 and y 10 to 65 of the picture; the borders around it
    // keep their size.
    m_holdToTalkButton->setCapInsets(cocos2d::Rect(10, 10, 2, 55));
    m_holdToTalkButton->ignoreContentAdaptWithSize(false);
    m_holdToTalkButton->setContentSize(Size(860, 85));
    m_holdToTalkButton->setTitleText(Utils::getString("press_hold_voice_tips"));
    m_holdToTalkButton->setTitleFontSize(36);
    m_holdToTalkButton->setVisible(false);
    m_inputBar->addChild(m_holdToTalkButton);
    // The two mode buttons share one place and one of them shows at a time. In text mode it is the
    // one that leads to voice.
    m_voiceModeButton =
        makeButton("chat_voice_messaget_btn_normal.png", "chat_voice_messaget_btn_select.png", Vec2(39, 62.5f));
    m_inputBar->addChild(m_voiceModeButton);
    m_textModeButton =
        makeButton("chat_text_messaget_btn_normal.png", "chat_text_messaget_btn_select.png", Vec2(39, 62.5f));
    m_textModeButton->setVisible(false);
    m_inputBar->addChild(m_textModeButton);
}

void ChatMessageDialog::buildContactsPanel() {
    // The friends, follows and fans tabs over their lists; shown exactly
    // while the contacts entry is.
    auto* panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(Size(1256, 875));
    panel->setAnchorPoint(Vec2::ZERO);
    // The panel reaches up to 24 + 875 = 899, past the header line at 836, so its tabs take up the
    // header's room as well.
    panel->setPosition(Vec2(54, 24));
    m_contactsPanel = panel;
    m_rightPanel->addChild(m_contactsPanel);
    const RelationTabs::Layout look{{143.5f, 468.5f, 793.5f}, 799, Size(1256, 780.5f), Vec2::ZERO, Vec2(0, 49)};
    // Choosing a user in one of the lists opens the conversation with them in this same dialog.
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
    // Moving left from the first tab leads back to the contacts entry, if there is one by now.
    if (m_contactsEntry) m_friendTab->setLeftFocusWidget(m_contactsEntry);
}

// Scene-graph priority ties the listener to this node: it goes when the node is destroyed, so the
// handlers can hold a plain `this`. It also pauses while the node is off the stage, so an event
// sent in that time is missed and not delivered later.
void ChatMessageDialog::listenFor(const std::string& name, const std::function<void(cocos2d::EventCustom*)>& handler) {
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(name, handler), this);
}

void ChatMessageDialog::installListeners() {
    // An action card in a row sends this after its click has opened the target, and the dialog
    // makes way for it.
    listenFor("DIALOG_CLICK_ACTION", [this](cocos2d::EventCustom*) { dismiss(); });
    // The tab belongs to the name, on both sides.
    listenFor("USER_PROFILE_SEND_MSG_ON_CHATTING\t", [this](cocos2d::EventCustom* e) {
        // The event's data is cast without a check of its type, so a sender has to pass a
        // std::string or null; null sends nothing.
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
        // The profile goes on top of the current scene and shows the partner of the open
        // conversation. The dialog closes even when no page could be made.
        if (UserProfileScene* page = UserProfileScene::create(m_peerId)) {
            cocos2d::Director::getInstance()->pushScene(page);
        }
        dismiss();
    });
    // Closes the open conversation and leaves the dialog itself standing.
    listenFor("USER_PROFILE_CLOSE", [this](cocos2d::EventCustom*) { closeCurrentConversation(); });
    installInvitationListeners();
    installContactActions();
}

void ChatMessageDialog::onEnter() {
    Dialog::onEnter();
    if (Utils::isChatDisabled()) {
        ToastManager::showKey("chat_function_disenable_tips");
        // Not from inside the parent's addChild: on the next turn.
        ui_thread::post([this, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
            // The captured reference keeps the dialog alive until this turn, even if its parent
            // has let go of it meanwhile.
            dismiss();
        });
        // The rest is skipped because init built no widgets in this case, and there is no need for
        // the voice engine.
        return;
    }
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    // The cast also covers a null item and a current entry of another kind; both are passed over.
    if (auto* item = dynamic_cast<ConversationItem*>(m_currentItem)) item->setSelected(true);
    // Paired with releaseVoiceEngine in onExit, as scheduleUpdate is with unscheduleUpdate, so the
    // dialog holds both just while it is on the stage and takes them anew when it comes back.
    takeVoiceEngine();
    scheduleUpdate();
    // At rest until the voice engine has an outcome to hand over (it wakes
    // the loop when one comes) or its join's deadline is due.
    getScheduler()->setUpdateRestTest(this, [] { return gcloud_voice::GetVoiceEngine()->SecondsUntilPoll(); });
}

void ChatMessageDialog::onExit() {
    Dialog::onExit();
    // A conversation switch still pending must not go through once the dialog has left the stage.
    cancelSwitch();
    // Off the screen its conversation is read no more; the read below
    // brings the service's counts.
    if (ChatStore::get().shownPartner == m_peerId) ChatStore::get().shownPartner = 0;
    ImSystem::ImGetConverstation();
    // A recording is thrown away, and every voice row stops with the sound.
    cancelVoiceRecording();
    gcloud_voice::GetVoiceEngine()->StopPlayFile();
    char none[] = "";
    ui_thread::dispatch("update_chat_voice_msg_playing_status_by_fileid", none);
    // The update stops before the engine is given back, the reverse of the order in onEnter.
    unscheduleUpdate();
    releaseVoiceEngine();
}

// ---- opening ---------------------------------------------------------------------

void ChatMessageDialog::conversationsAtOpening() {
    // A dialog opened for a user puts them first, even if they are no chat partner yet: partners
    // 7, 12, 9 opened for 12 give 12, 7, 9. Otherwise the partners keep their order, and -1 stands
    // for nobody to leave out.
    if (m_openUser.id() > 0) {
        m_conversations = withFirst(m_openUser, partnersExcept(chatPartners, m_openUser.id()));
    } else {
        m_conversations = partnersExcept(chatPartners, -1);
    }
}

// The conversations the column shows; those below come as it grows.
void ChatMessageDialog::askOnlineStates() { askOnlineStatesOf(0, columnRowsBuilt()); }

// Covers the rows from `from` up to but not including `to`, cut at the end of the list. With 5
// conversations, 0 to 12 asks for five, and 5 to 12 for none.
void ChatMessageDialog::askOnlineStatesOf(size_t from, size_t to) {
    std::vector<int> ids;
    // The bare lookup in the loop enters a default state for a partner who has none yet and leaves
    // a known state as it is, so each id asked for has its entry before an answer comes.
    for (size_t i = from; i < to && i < m_conversations.size(); ++i) {
        (void)friendOnlineStatus[m_conversations[i].id()];
        ids.push_back(m_conversations[i].id());
    }
    // An empty range sends no request at all.
    if (ids.empty()) return;
    // Two sources are asked for the same ids, the lobby link and the friend service.
    LobbyLink::queryAccountStatus(ids);
    Utils::requestFriendOnlineStatus(ids);
}

// Without a row 1 there is no conversation to open, and the function leaves everything as it was,
// the message list hidden included.
void ChatMessageDialog::showFirstConversation() {
    ConversationItem* first = getColumnItem(1);
    if (!first) return;
    // The old row gives up its selection and its focus before the new one takes them, so two rows
    // never look selected at once.
    if (auto* current = dynamic_cast<ConversationItem*>(m_currentItem)) {
        current->setSelected(false);
        FocusManager::clearFocus(current);
    }
    first->setSelected(true);
    cancelSwitch();
    FocusManager::setFocus(first);
    // Opens the conversation directly, as a click on the row would, and doesn't rely on the focus
    // change to do it.
    onItemClicked(first, 0);
    m_messageList->setVisible(true);
}

// Asks just while the list is empty, so phrases once fetched stay for later dialogs too. init
// calls it at each opening, and so does a choice of the phrases that finds none.
void ChatMessageDialog::requestCommonSentences() {
    if (!commonSentences.empty()) return;
    ptc::GetCommonSentence::request request;
    fillRequestIdentity(request, "Friend", "common_sentence");
    // Only the store is touched: the answer may come after the dialog went.
    request.send(
        [](int code, const std::string&, ptc::GetCommonSentence::response* response) {
            // A failed call, a missing response or a non-zero ret leaves the list empty, and the
            // next call then asks again.
            if (code == 0 && response && response->ret() == 0) commonSentences = response->content();
        },
        kRequestTimeoutMs);
}
