/*
 * Drives the profile page for the tests on top of ChatFixture: it rewrites the service's stored
 * state, opens pages through the director, touches their nodes and reads back titles, toasts and
 * recorded requests. Relations and the friend's record live in the service, so a test sets them
 * before openPage, whose page then loads them. The usual path is relate, openPage, openMore and
 * touchEntry, then friendCalls or toastShows. Frames are pumped after the steps, because scenes
 * and dialogs change as the director runs.
 */
#include "ProfileTestSupport.h"

#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "battle/BattlePages.h"
#include "start/StartPages.h"
#include "catalogue/CataloguePages.h"
#include "chat/ChatPages.h"
#include "core/Utils.h"
#include "detail/DetailPages.h"
#include "ninja/NinjaPages.h"
#include "profile/MoreDialog.h"
#include "profile/MoreItem.h"
#include "profile/TitleColorButton.h"
#include "profile/UserProfileScene.h"
#include "purchase/PurchasePages.h"
#include "tasks/TasksPages.h"
#include "ui/DialogWaiting.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIListView.h"
#include "userinfo/UserInfoPages.h"
#include "video/VideoPages.h"

namespace profile_test {

void ProfileFixture::SetUp() {
    ChatFixture::SetUp();
    // A fatal assertion ends the base SetUp but not this one, so the failure has to be asked for
    // before the pages are registered.
    if (HasFatalFailure()) return;
    // What the profile opens of the subsystems above it.
    registerBattlePages();
    registerCataloguePages();
    registerChatPages();
    registerDetailPages();
    registerNinjaPages();
    registerPurchasePages();
    registerTasksPages();
    registerUserInfoPages();
    registerVideoPages();
    registerStartPages();
}

void ProfileFixture::TearDown() {
    // The pages go while the base fixture is still set up; the frames let the director carry out
    // the scene change before the base is torn down.
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    ChatFixture::TearDown();
}

void ProfileFixture::relate(bool follows, bool isFollowed, bool blacklisted, bool blacklistedBy) {
    service.withState([&](Json::Value& state) {
        Json::Value& data = state["profile"];
        auto list = [](bool on, int id) {
            Json::Value l(Json::arrayValue);
            if (on) l.append(id);
            return l;
        };
        // Each list is replaced whole, so nothing of an earlier relation is left. relate(true,
        // false, false) stores [10002] under 10001 in follows and empty arrays in the other three
        // places.
        data["follows"][std::to_string(kDemoPlayer)] = list(follows, kFriend);
        data["follows"][std::to_string(kFriend)] = list(isFollowed, kDemoPlayer);
        data["blacklists"][std::to_string(kDemoPlayer)] = list(blacklisted, kFriend);
        data["blacklists"][std::to_string(kFriend)] = list(blacklistedBy, kDemoPlayer);
    });
}

void ProfileFixture::editFriend(const std::function<void(Json::Value& user)>& edit) {
    service.withState([&](Json::Value& state) {
        for (auto& entry : state["accounts"]["accounts"]) {
            // An entry without an id reads as -1 and is passed over. The entry is a reference, so
            // the edit changes the service's own state.
            if (entry["user"].get("id", -1).asInt() == kFriend) edit(entry["user"]);
        }
    });
}

bool ProfileFixture::settle() {
    return pumpUntil([] { return DialogWaiting::workingCount() == 0; });
}

UserProfileScene* ProfileFixture::openPage(int accountId) {
    UserProfileScene* page = UserProfileScene::create(accountId);
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    cocos2d::Director::getInstance()->pushScene(page);
    // The scene exists before its player's record does; a positive user id tells that the record
    // has come. settle then waits for the requests that still hold a waiting dialog.
    EXPECT_TRUE(pumpUntil([page] { return page->getUser().id() > 0; }));
    EXPECT_TRUE(settle());
    pump.frames(2);
    return page;
}

MoreDialog* ProfileFixture::openMore(UserProfileScene* page) {
    webapi_test::touchCentre(pump, page->getMoreButton());
    pump.frames(2);
    return shown<MoreDialog>();
}

std::vector<std::string> ProfileFixture::entryTitles(MoreDialog* more) {
    std::vector<std::string> titles;
    if (!more) return titles;
    for (MoreItem* item : chat_test::descendantsOf<MoreItem>(more->getList())) titles.push_back(item->getTitle());
    return titles;
}

void ProfileFixture::touchEntry(MoreDialog* more, const std::string& key) {
    ASSERT_NE(more, nullptr);
    for (MoreItem* item : chat_test::descendantsOf<MoreItem>(more->getList())) {
        if (item->getTitle() == Utils::getString(key)) {
            webapi_test::touchCentre(pump, item);
            pump.frames(2);
            return;
        }
    }
    // Reached when no title matches. The failure is not fatal, so the calling test runs on.
    ADD_FAILURE() << "no entry " << key;
}

std::vector<webapitest::WebApiRequest> ProfileFixture::friendCalls(const std::string& action) {
    std::vector<webapitest::WebApiRequest> found;
    for (const auto& request : service.webApi().requests()) {
        if (request.param("m") == "Friend" && request.param("a") == action) found.push_back(request);
    }
    return found;
}

bool ProfileFixture::toastShows(const std::string& text) {
    return pumpUntil([&] {
        // A toast may be on the scene or still in the queue, so both places are searched on each
        // poll.
        for (Toast* toast : chat_test::descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene())) {
            if (webapi_test::textOf(toast) == text) return true;
        }
        for (Toast* toast : ToastManager::getInstance()->getQueue()) {
            if (webapi_test::textOf(toast) == text) return true;
        }
        return false;
    });
}

}  // namespace profile_test
