/*
 * Reacts to lobby pushes by their type number. An account record is decoded and written into the
 * stored user data, a relation change into the pending change and the chat store, and the events
 * go out only afterwards, so that listeners find the new values. The other types show a notice,
 * send a request, an event or an analytics mark; unknown types are ignored.
 */
#include "lobby/LobbyPushes.h"

#include <glog/logging.h>

#include "api/CallPipeline.h"
#include "api/records/account.h"
#include "api/records/calls_social.h"
#include "api/records/messages.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/SignInState.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/LobbyNotice.h"
#include "lobby/LobbyState.h"
#include "platform/System.h"

namespace {

enum PushType {
    kPushUserRecord = 1,
    kPushNotice = 3,
    kPushRecharged = 5,
    kPushVideoConverted = 9,
    kPushRelationChanged = 11,
    kPushSystemMessage = 12,
};

constexpr int kTimeoutMs = 10000;

// The same batch as the sign-in's, in the order the pages expect it.
void applyUserRecord(const ptc::userinfo& user) {
    // The setters up to endUpdate() form one batch. An early return in between would leave it
    // open, which is why the login ban below also runs on to the end.
    MyUser::beginUpdate();
    MyUser::setSharedFields(user);
    MyUser::setAccountTitleImage(Utils::chooseNotEmpty(user.account_title_image(), user.account_title_gif_image()));
    MyUser::setForbiddenSpeak(user.forbidden_speak());
    MyUser::setForbiddenLogin(user.forbidden_login());
    MyUser::setForbiddenGame(user.forbidden_game());
    MyUser::setForbiddenReason(user.forbidden_reason());
    MyUser::setBackgroundImage(user.background_img());
    // These fields are written only when the push carries them: a record without a faith level
    // keeps the stored one instead of replacing it with a default.
    if (user.has_faith_icon()) MyUser::setFaithIcon(user.faith_icon());
    if (user.has_faith_level()) MyUser::setFaithLevel(user.faith_level());
    if (user.has_faith_exp()) MyUser::setFaithExp(user.faith_exp());
    if (user.has_faith_level_exp()) MyUser::setFaithLevelExp(user.faith_level_exp());
    if (user.has_faith_next_exp()) MyUser::setFaithNextExp(user.faith_next_exp());
    if (user.has_device_info() && user.device_info().has_last_login_time()) {
        MyUser::setLastLoginTime(user.device_info().last_login_time());
    }
    if (user.forbidden_login() == 1) {
        UserProfile::getInstance()->setAccountLoginToken("");
        // The same way out as a login the web API no longer accepts.
        ptc::onLoginExpired(Utils::getString("disenable_login_tips"));
    }
    MyUser::endUpdate();
}

void onUserRecord(const std::string& content) {
    // Read before the record is applied, since the old level is gone afterwards. Level 7 before
    // and after sends the account event; 7 to 8 sends the homepage event instead.
    const int levelBefore = MyUser::getLevel();
    ptc::userinfo user;
    if (!user.parse(content)) {
        // Applied, its defaults would wipe the account's data.
        LOG(WARNING) << "lobby pushed an account record that does not decode (" << content.size() << " bytes)";
        return;
    }
    applyUserRecord(user);
    if (MyUser::getLevel() == levelBefore) {
        ui_thread::dispatch("UPDATE_USERINFO_ACTION");
    } else {
        // Set ahead of the event, so that a listener that runs at once already sees it.
        homepageRefreshFlag = true;
        ui_thread::dispatch("HOMEPAGESCENE_UPDATE_INDEX_CONTENT");
    }
}

void onRelationChanged(const std::string& content) {
    ptc::friend_relation_entity change;
    change.parse(content);
    // Without a positive friend id there is no entry to change, so the pending change, the chat
    // store and the listeners are all left alone.
    if (change.friend_account_id() <= 0) return;
    pendingRelationChange = change;
    ChatStore::get().onlineStates[change.friend_account_id()].relation = change.new_relation();
    ui_thread::dispatch("update_friend_online_status");
}

void askForSystemMessages() {
    ptc::TimSystemMessageNow::request request;
    fillRequestIdentity(request, "Tim", "query_secy_message");
    // The answer only makes the server send the message through IM.
    request.send([](int, const std::string&, ptc::TimSystemMessageNow::response*) {}, kTimeoutMs);
}

} // namespace

void handleLobbyPush(const Tarnix::GlsPush& push) {
    switch (push.type) {
        case kPushUserRecord: onUserRecord(push.content); break;
        case kPushNotice: {
            // The posted task runs after this call has returned, when the push may no longer
            // exist, so it carries its own copy of the text.
            const std::string content = push.content;
            // On the next pass of the main loop, after the listeners of this event.
            ui_thread::post([content] { showLobbyNotice(content); });
            break;
        }
        case kPushRecharged: System::sendAnalyticsEvent("RechargeSuccess"); break;
        case kPushVideoConverted: ui_thread::dispatch("account_convert_video"); break;
        case kPushRelationChanged: onRelationChanged(push.content); break;
        case kPushSystemMessage: askForSystemMessages(); break;
        default: break;
    }
}
