/*
 * Turns a relation code into button titles and "more" entries, carries out clicks on the primary
 * button, and sends relation changes and reads their answers. The button's title is the link
 * between showing and acting: titleButtons writes it and primaryActionOf reads it back, so both
 * must use the same string keys. A change leaves through sendChange, and its answer is meant for
 * acceptChange, which yields the new relation. The conversation partners, stored messages and
 * friend states live in the shared ChatStore, not here.
 */
#include "profile/ProfileHooks.h"
#include "profile/ProfileRelations.h"

#include <algorithm>

#include "api/social/CommonKeys.h"
#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventDispatcher.h"
#include "core/ChatSend.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "profile/FollowDialog.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

namespace profile_relation {

namespace {
constexpr size_t kEvidenceMessages = 50;
}  // namespace

// A fan follows the user without being followed back, so code 3 gets the same "follow" title as
// code 0. The parameter is a plain int because the code comes from the service, and the default
// catches values outside the enum.
std::string primaryTitleKey(int relation) {
    switch (relation) {
        case kNone:
        case kFan: return "userprofile_follow";
        case kFollowing:
        case kMutual: return "userprofile_chat";
        case kBlacklisted: return "userprofile_cancel_blacklist";
        default: return "";
    }
}

// The entries complement the primary button: "send message" is listed just for relations 0 and 3,
// where that button says "follow" and not "chat". Cancelling a follow needs 1 or 4, removing a fan
// needs 3 or 4, and a blacklisted player can't be blacklisted again. A new relation code needs a
// case here and in primaryTitleKey.
std::vector<std::string> moreEntryKeys(int relation, MoreList list) {
    switch (relation) {
        case kNone:
            if (list == MoreList::Card) {
                return {"userprofile_send_msg", "userprofile_put_blacklist", "userprofile_report_message"};
            }
            return {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_put_blacklist",
                    "userprofile_report_message"};
        case kFollowing:
            return {"userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_put_blacklist",
                    "userprofile_report_message"};
        case kBlacklisted: return {"userprofile_revise_remarks", "userprofile_report_message"};
        case kFan:
            return {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_remove_fun",
                    "userprofile_put_blacklist", "userprofile_report_message"};
        case kMutual:
            return {"userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_remove_fun",
                    "userprofile_put_blacklist", "userprofile_report_message"};
        default: return {};
    }
}

void titleButtons(cocos2d::ui::Button* primary, cocos2d::ui::Button* more, int relation) {
    const std::string key = primaryTitleKey(relation);
    // Both buttons are titled together or not at all, so an unknown code can't leave a fresh
    // "more" beside an old primary title.
    if (key.empty() || !primary || !more) return;
    primary->setTitleText(Utils::getString(key));
    more->setTitleText(Utils::getString("userprofile_more"));
}

// Compares translated texts, not keys, so the title must have been set in the language now in use.
// Should two keys share one translation, the earlier test wins.
PrimaryAction primaryActionOf(const std::string& title) {
    if (title.empty()) return PrimaryAction::None;
    if (title == Utils::getString("userprofile_follow")) return PrimaryAction::Follow;
    if (title == Utils::getString("userprofile_chat")) return PrimaryAction::Chat;
    if (title == Utils::getString("userprofile_cancel_blacklist")) return PrimaryAction::LiftBlacklist;
    return PrimaryAction::None;
}

void runPrimaryAction(const std::string& title, const ptc::userinfo& player, const std::function<void()>& liftBlacklist) {
    switch (primaryActionOf(title)) {
        case PrimaryAction::Follow:
            if (auto* follow = FollowDialog::create(static_cast<int>(player.id()), false)) follow->show();
            break;
        case PrimaryAction::Chat:
            // The hook stays empty until the chat registers, and calling an empty std::function
            // throws, hence the test.
            if (profileHooks().showChat) profileHooks().showChat(player);
            break;
        case PrimaryAction::LiftBlacklist:
            if (liftBlacklist) liftBlacklist();
            break;
        case PrimaryAction::None: break;
    }
}

std::string successToastKey(int action) {
    // Zero is a real action here, removing a fan, so it can't serve as "no action".
    switch (action) {
        case kFollow: return "userprofile_follow_success";
        case kUnfollow: return "userprofile_cancel_follow_success";
        case kRemoveFan: return "userprofile_remove_fan_success";
        case kBlacklist: return "userprofile_add_blacklist_success";
        case kUnblacklist: return "userprofile_remove_from_blacklist";
        default: return "";
    }
}

void listenOn(cocos2d::Node* owner, const std::string& event, std::function<void(cocos2d::EventCustom*)> handler) {
    auto* listener = cocos2d::EventListenerCustom::create(event, std::move(handler));
    // Scene graph priority binds the listener to the node: cocos2d pauses it while the owner is
    // off the stage and removes it with the owner, so callers don't unregister it.
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

void listenForSkin(cocos2d::Node* owner, std::function<void(const ptc::skin&)> restyle) {
    listenOn(owner, kUpdateSkinEvent, [restyle = std::move(restyle)](cocos2d::EventCustom* event) {
        if (const auto* skin = static_cast<const ptc::skin*>(event->getUserData())) restyle(*skin);
    });
}

void onChangeEvent(cocos2d::EventCustom* event, const std::function<void(int action, int accountId)>& change) {
    const auto* payload = static_cast<const std::vector<int>*>(event->getUserData());
    // Two values are needed, action first and account second; a missing or shorter payload is
    // ignored.
    if (payload && payload->size() >= 2) change((*payload)[0], (*payload)[1]);
}

void dispatchChange(int action, int accountId) {
    // The vector lives until this method returns, so listeners must read it during the dispatch,
    // as onChangeEvent does by handing on both numbers by value.
    std::vector<int> payload{action, accountId};
    ui_thread::dispatch(kChangeRelationEvent, &payload);
}

void sendChange(int action, int accountId, ChangeDone done) {
    if (action == kBlacklist) {
        // The reference edits the shared list itself, and does so before the request goes out, so
        // the list doesn't depend on the answer.
        std::vector<ptc::userinfo>& partners = ChatStore::get().partners;
        const int self = MyUser::getAccountId();
        partners.erase(std::remove_if(partners.begin(), partners.end(),
                                      [&](const ptc::userinfo& p) { return p.id() == accountId || p.id() == self; }),
                       partners.end());
        // A stable sort keeps partners with equal message times in their former order.
        std::stable_sort(partners.begin(), partners.end(), [](const ptc::userinfo& a, const ptc::userinfo& b) {
            return a.lastmsgtime() > b.lastmsgtime();
        });
    }
    auto request = ptc::withCommonKeys<ptc::ReportRelationChange::request>("Friend", "operate");
    request.set_account_id(Utils::format("%d", accountId));
    request.set_action(Utils::format("%d", action));
    // The callback is called without a test, so it must hold a function.
    request.send([done = std::move(done)](int code, const std::string&,
                                          ptc::ReportRelationChange::response* answer) { done(code, answer); },
                 HTTP_REQUEST_TIMEOUT);
}

bool acceptChange(int code, const ptc::ReportRelationChange::response* answer, int action, int accountId,
                  int* relation) {
    // The three checks go from the outside in: the transport, the service's ret, then the
    // operation's own res inside the content. A transport failure gives no toast here, while the
    // two refusals show the service's text. On false *relation keeps its old value; on success the
    // pointer must be valid.
    if (code != 0 || !answer) return false;
    if (answer->ret() != 0) {
        ToastManager::showText(answer->msg(), EmptyToast::Skip);
        return false;
    }
    if (answer->content().res() != 0) {
        ToastManager::showText(answer->content().msg(), EmptyToast::Skip);
        return false;
    }
    const std::string key = successToastKey(action);
    if (!key.empty()) ToastManager::showKey(key, EmptyToast::Skip);
    *relation = answer->content().rel();
    ChatStore::get().onlineStates[accountId].relation = *relation;
    return true;
}

void SentTexts::send(int toAccountId, const std::string& text, const ptc::userinfo& player) {
    ptc::chat_message_entity message;
    message.set_from(MyUser::getAccountId());
    message.set_to(toAccountId);
    message.set_text(text);
    message.set_type("Text");
    message.set_timestamp(Utils::getTime());
    // The chat's own way: its result files it in the conversation, failed
    // ones too (red, for a tap there), and says when it did not go.
    pending.push_back(ChatSend::fromPage(message, player).timeFlag);
}

bool SentTexts::onStatus(const ImSendStatusRecord& status) {
    // Results of other senders reach this method too. With "a" and "b" pending, a status for "b"
    // leaves "a" and gives true; a second one for "b" then gives false.
    const auto sent = std::find(pending.begin(), pending.end(), status.timeFlag);
    if (sent == pending.end()) return false;
    pending.erase(sent);
    return true;
}

std::string chatEvidence(int accountId) {
    const auto& stored = ChatStore::get().partnerMessages;
    const auto found = stored.find(accountId);
    std::string text = "[";
    if (found != stored.end()) {
        const auto& messages = found->second;
        size_t written = 0;
        // Walks from the end of the stored messages, where the newest are. Of 60 messages the last
        // 50 are written, and with m1 older than m2 the text is "[m2,m1]". An account without
        // messages gives "[]".
        for (auto it = messages.rbegin(); it != messages.rend() && written < kEvidenceMessages; ++it, ++written) {
            if (written > 0) text += ",";
            text += it->toJsonString();
        }
    }
    return text + "]";
}

}  // namespace profile_relation
