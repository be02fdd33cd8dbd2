// The chat dialog's actions on the shown partner: the more-actions menu by
// relation, relation changes sent behind a waiting dialog, relation changes
// made elsewhere, and the profile pages opened from a message's avatar.
#include <algorithm>
#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ConversationItem.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "profile/MoreDialog.h"
#include "profile/ProfileRelations.h"
#include "profile/RemarkDialog.h"
#include "profile/UserProfileInGameDialog.h"
#include "profile/UserProfileScene.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

namespace {

// The user's own statistics of relation changes, by action.
int statisticOf(int action) {
    // Runs only after a success toast, so -2, whose key is empty, is not reported; an action
    // without a case gives 0.
    switch (action) {
        case 1: return 163;
        case -1: return 164;
        case 0: return 165;
        case 2: return 166;
        default: return 0;
    }
}

// Taking a partner off the blacklist says nothing on success.
std::string chatSuccessKey(int action) { return action == -2 ? "" : profile_relation::successToastKey(action); }

// Compares the running scene by name; with no running scene the answer is no. While the profile
// page runs, the remark dialog, the relation request and the in-game card here stay away, whereas
// onRelationUpdated takes its value just then.
bool profilePageRuns() {
    cocos2d::Node* running = cocos2d::Director::getInstance()->getRunningVirtualScene();
    return running && running->getName() == UserProfileScene::kName;
}

} // namespace

// The order of the keys is the order of the menu's entries, since showMoreActions translates them
// one for one. The invitation, when offered, comes first: relation 4 with roomEntry set gives 1 +
// 8 = 9 keys. A relation without a case gives the invitation alone or an empty list.
std::vector<std::string> ChatMessageDialog::moreActionKeys(int relation, bool roomEntry) {
    std::vector<std::string> keys;
    if (roomEntry) keys.push_back("chat_room_master_invite_item_str");
    switch (relation) {
        case 0:
            keys.insert(keys.end(), {"chat_follow_ta", "chat_send_common", "chat_see_profile",
                                     "chat_close_current_conversition", "userprofile_revise_remarks",
                                     "userprofile_put_blacklist", "userprofile_report_message"});
            break;
        case 1:
            keys.insert(keys.end(), {"chat_send_common", "chat_see_profile", "userprofile_revise_remarks",
                                     "chat_close_current_conversition", "userprofile_cancel_follow",
                                     "userprofile_put_blacklist", "userprofile_report_message"});
            break;
        // The blacklisted partner: neither sending nor following nor the profile is offered, in
        // step with mayMessagePeer, which refuses to send at relation 2.
        case 2:
            keys.insert(keys.end(), {"chat_close_current_conversition", "userprofile_remove_from_blacklist",
                                     "userprofile_revise_remarks", "userprofile_report_message"});
            break;
        case 3:
            keys.insert(keys.end(), {"chat_follow_ta", "chat_send_common", "chat_see_profile",
                                     "userprofile_revise_remarks", "chat_close_current_conversition",
                                     "userprofile_remove_fun", "userprofile_put_blacklist",
                                     "userprofile_report_message"});
            break;
        case 4:
            keys.insert(keys.end(), {"chat_send_common", "chat_see_profile", "userprofile_revise_remarks",
                                     "chat_close_current_conversition", "userprofile_cancel_follow",
                                     "userprofile_remove_fun", "userprofile_put_blacklist",
                                     "userprofile_report_message"});
            break;
        default: break;
    }
    return keys;
}

void ChatMessageDialog::installContactActions() {
    m_moreButton->addClickEventListener([this](cocos2d::Ref* sender) { showMoreActions(sender); });
    listenFor(profile_relation::kChangeRelationEvent, [this](cocos2d::EventCustom* e) { onChangeRelation(e); });
    listenFor(profile_relation::kRelationUpdatedEvent, [this](cocos2d::EventCustom* e) { onRelationUpdated(e); });
    listenFor(profile_relation::kInfoInGameEvent, [this](cocos2d::EventCustom* e) { showInGameCard(e); });
    // Captures nothing of the dialog: name and account come with the event, so the remark need not
    // be for the shown partner.
    listenFor(profile_relation::kRemarkDialogEvent, [](cocos2d::EventCustom* e) {
        auto* request = static_cast<profile_relation::RemarkRequest*>(e->getUserData());
        if (!request || profilePageRuns()) return;
        if (RemarkDialog* remark = RemarkDialog::create(request->name, request->accountId)) remark->show();
    });
}

void ChatMessageDialog::showMoreActions(cocos2d::Ref*) {
    const FriendOnlineStatus state = friendOnlineStatus[m_peerId];
    const bool roomEntry = Global::getGameState() == 2 && m_inviteMessage.room_id() > 0;
    std::vector<std::string> entries;
    for (const std::string& key : moreActionKeys(state.relation, roomEntry)) entries.push_back(Utils::getString(key));
    // With no item current the cast gives null, and the name comes from m_peer.
    auto* item = dynamic_cast<ConversationItem*>(m_currentItem);
    const std::string nickname = item ? item->getUserInfo().nickname() : m_peer.nickname();
    // The menu reads its entries while it is made.
    MoreDialog* menu = MoreDialog::create(&entries, m_peerId, nickname);
    if (!menu) return;
    menu->setName(MoreDialog::kName);
    menu->setTitle(nickname);
    menu->show();
}

// The event carries the action and then the account, for example {2, 57}; shorter data is ignored.
// Action 2 changes the column at once; after that any action goes to the service, whose answer
// onRelationChangeResult takes.
void ChatMessageDialog::onChangeRelation(cocos2d::EventCustom* event) {
    auto* data = static_cast<std::vector<int>*>(event->getUserData());
    if (!data || data->size() < 2) return;
    // A copy, because the request's callback keeps it until the answer comes, when the sender's
    // vector may be gone.
    const std::vector<int> change = *data;
    const int action = change[0];
    const int account = change[1];
    if (action == 2) {
        // The blacklisted partner leaves the column at once, before the
        // service has answered.
        const int self = MyUser::getAccountId();
        const int peer = m_peerId;
        std::vector<ptc::userinfo> kept;
        for (const ptc::userinfo& partner : m_conversations) {
            if (partner.id() != self && partner.id() != peer) kept.push_back(partner);
        }
        std::stable_sort(kept.begin(), kept.end(), [](const ptc::userinfo& a, const ptc::userinfo& b) {
            return a.lastmsgtime() > b.lastmsgtime();
        });
        // Both lists take the result: onConversationsChanged rebuilds m_conversations from
        // chatPartners, so a partner dropped only here would come back with the next change.
        m_conversations = kept;
        chatPartners = kept;
        // Done before the refresh, which selects the row whose id is m_peerId and lengthens the
        // column to reach it; -1 turns both off.
        if (m_peerId == account) m_peerId = -1;
        if (m_avatarList) {
            refreshConversationColumn();
            // Runs the entry's own click listener, which leads to onContactsClicked, so the
            // contacts come up as if the user had clicked there.
            if (auto* entry = dynamic_cast<cocos2d::ui::Button*>(m_contactsEntry)) {
                if (entry->getClickEventListener()) entry->getClickEventListener()(entry);
            } else if (m_contactsEntry && m_contactsEntry->getClickEventListener()) {
                m_contactsEntry->getClickEventListener()(m_contactsEntry);
            }
            // onContactsClicked leaves the focus on the friend tab when there is one; here it goes
            // back to the entry in the column.
            FocusManager::setFocus(m_contactsEntry);
        }
    }
    // Checked only now: the column changes even while the profile page runs, but then no request
    // is sent from here.
    if (profilePageRuns()) return;
    ptc::ReportRelationChange::request request;
    fillRequestIdentity(request, "Friend", "operate");
    request.set_account_id(std::to_string(account));
    request.set_action(std::to_string(action));
    requestWithWaiting(
        request,
        [this, change](int code, const std::string& body, ptc::ReportRelationChange::response* response) {
            onRelationChangeResult(code, body, response, change);
        },
        kRequestErrorToast, this, this);
}

void ChatMessageDialog::onRelationChangeResult(int code, const std::string&,
                                               ptc::ReportRelationChange::response* response,
                                               const std::vector<int>& change) {
    // The failure text of a refusal or a transfer failure follows by the
    // request's toast mode.
    if (code != 0 || !response) return;
    const int action = change[0];
    // Two verdicts are read: ret for the request as a whole, then res inside its content. The new
    // relation is filed only when both are 0; otherwise the service's message is shown.
    if (response->ret() == 0) {
        const std::string key = chatSuccessKey(action);
        if (!key.empty()) {
            ToastManager::showKey(key);
            Utils::reportAction(statisticOf(action), "");
        }
        if (response->content().res() == 0) {
            // Filed under the account of the request, not under m_peerId, which may have moved to
            // another partner during the wait and is already -1 after the shown partner was
            // blacklisted.
            friendOnlineStatus[change[1]].relation = response->content().rel();
            return;
        }
        ToastManager::showText(response->content().msg());
        return;
    }
    ToastManager::showText(response->msg());
}

// The event brings a relation without an account, so it is filed for the shown partner; outside
// the profile page and game state 2 it is ignored.
void ChatMessageDialog::onRelationUpdated(cocos2d::EventCustom* event) {
    auto* relation = static_cast<int*>(event->getUserData());
    if (!relation) return;
    if (profilePageRuns() || Global::getGameState() == 2) friendOnlineStatus[m_peerId].relation = *relation;
}

void ChatMessageDialog::openUserProfile(const ptc::userinfo& user) {
    if (user.id() == kChatAssistantId) return;
    // Copied out of the reference, since the question's button uses it after this call has
    // returned.
    const int account = user.id();
    if (Global::getGameState() == 0) {
        if (UserProfileScene* page = UserProfileScene::create(account)) cocos2d::Director::getInstance()->pushScene(page);
        dismissLater(this);
        return;
    }
    // In any game state but 0 the user is asked first; cancelling closes the question and leaves
    // this dialog open.
    DialogMessage* question = DialogMessage::create(nullptr);
    if (!question) return;
    question->setMessage(Utils::getString("chat_dialog_gameing_to_userprofile_tips"));
    question->addButton(Utils::getString("common_cancel"), [question](cocos2d::Ref*) { dismissLater(question); }, true);
    // The question can outlast this dialog, so the dialog is touched only if the shared flag says
    // it still lives. The account is captured by value, and the page opens either way.
    question->addButton(
        Utils::getString("common_sure"),
        [this, question, account, alive = m_alive.share()](cocos2d::Ref*) {
            // The game keeps running under the pushed page.
            if (UserProfileScene* page = UserProfileScene::create(account)) {
                cocos2d::Director::getInstance()->pushScene(page);
            }
            if (*alive) dismissLater(this);
            dismissLater(question);
        },
        false);
    question->show();
}

void ChatMessageDialog::showInGameCard(cocos2d::EventCustom*) {
    if (profilePageRuns()) return;
    auto* item = dynamic_cast<ConversationItem*>(m_currentItem);
    // The column item's record comes first, or m_peer when no item is current; a cached record
    // replaces either, a negative id counting as a miss.
    ptc::userinfo user = item ? item->getUserInfo() : m_peer;
    const ptc::userinfo cached = loadCachedUserInfo(user.id());
    if (cached.id() >= 0) user = cached;
    if (UserProfileInGameDialog* card = UserProfileInGameDialog::create(user)) card->show();
    // The dialog closes even when no card could be made.
    dismissLater(this);
}
