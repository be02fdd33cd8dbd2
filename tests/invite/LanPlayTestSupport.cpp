/*
 * Drives the invitation list on a pumped director. SetUp signs in to the lobby and plugs in a game
 * pad; the helpers then push pages, touch widgets and press pad keys, pumping frames after each
 * step so that the scene can react. They wait on what can be observed, such as the requests the
 * service has recorded, the waiting dialogs still working or the page on top, and not on fixed
 * times. openList normally comes first, because rows, rowOf and openPopup work on the scene and
 * rows it yields.
 */
#include "LanPlayTestSupport.h"

#include "api_support/TestLobby.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "lobby/GLS.h"
#include "lobby/LobbyServices.h"
#include "ninja/NinjaPages.h"
#include "profile/GameLanPlayListItem.h"
#include "profile/GameLanPlayListScene.h"
#include "profile/LanPlayPopup.h"
#include "purchase/PurchasePages.h"
#include "ui/DialogWaiting.h"
#include "ui/FaithIconTable.h"
#include "ui/Toast.h"
#include "webapi/WebApiTestServer.h"

namespace lan_play_test {

namespace {
// Connecting, key strokes and disconnecting pass this same name and id, so that the events all
// speak of one pad.
const char* const kPad = "lan-pad";
constexpr int kPadId = 41;
}  // namespace

void LanPlayFixture::SetUp() {
    ChatFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that method alone, so it has to be looked
    // for here before the service is used.
    if (HasFatalFailure()) return;
    // The invitation's purchase and the ninja store's recharge prompt.
    registerPurchasePages();
    registerNinjaPages();
    FaithIconTable::clear();
    // Signing in needs frames to run meanwhile, so the fixture's own pumping wait is handed in.
    gls = webapi_test::signInToTestLobby(service.lobby(), lobbyWorker, GLS::Environment(),
                                         [this](const std::function<bool()>& done) { return pumpUntil(done); });
    ASSERT_FALSE(HasFailure());
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, kPad);
}

void LanPlayFixture::TearDown() {
    // A request still under way (a profile's, a purchase's) ends first: its
    // waiting dialog counts until then.
    settle();
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, kPad);
    cocos2d::Controller::removeAllControllers();
    // Null when SetUp stopped before the sign-in. The worker goes after the shutdown and before
    // the instance is destroyed, so the thread object does not outlive the lobby it was given to.
    if (gls) {
        unregisterLobbyServices();
        GLS::shutdownInstance();
        lobbyWorker.reset();
        GLS::destroyInstance();
        gls = nullptr;
        CoreSettings::setTlsCaFile("");
    }
    FaithIconTable::clear();
    ChatStore::get().onlineStates.clear();
    ChatFixture::TearDown();
}

std::vector<webapitest::WebApiRequest> LanPlayFixture::callsOf(const std::string& module,
                                                               const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    // The cast is there to reach the service's accessors from a const method. Matching requests
    // are copied out, so a caller may keep them while more arrive.
    for (const auto& request : const_cast<LanPlayFixture*>(this)->service.webApi().requests()) {
        if (request.module() == module && request.action() == action) found.push_back(request);
    }
    return found;
}

std::vector<webapitest::WebApiRequest> LanPlayFixture::listCalls() const {
    return callsOf("GameList", "select_online_accounts");
}

bool LanPlayFixture::settle() {
    // Counts waiting dialogs, so a request that shows none is not waited for. The result is false
    // when the wait runs out.
    return pumpUntil([] { return DialogWaiting::workingCount() == 0; });
}

GameLanPlayListScene* LanPlayFixture::openList(int gameId) {
    GameLanPlayListScene* list = GameLanPlayListScene::create(gameId, "钢铁战线");
    EXPECT_NE(list, nullptr);
    if (!list) return nullptr;
    // Counted before the push because the page asks on entering: with 2 calls so far, the wait
    // ends at the third. Counting afterwards could miss a quick request.
    const size_t before = listCalls().size();
    cocos2d::Director::getInstance()->pushScene(list);
    EXPECT_TRUE(pumpUntil([&] { return listCalls().size() > before && list->getTipsStrip() != nullptr; }));
    EXPECT_TRUE(settle());
    pump.frames(2);
    return list;
}

void LanPlayFixture::leaveAndReturn(GameLanPlayListScene* list) {
    const size_t before = listCalls().size();
    cocos2d::Director::getInstance()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    cocos2d::Director::getInstance()->popScene();
    // Both conditions matter: the list must be the page on top again, and it must have asked once
    // more since the count was taken.
    ASSERT_TRUE(pumpUntil([&] { return page() == list && listCalls().size() > before; }));
    ASSERT_TRUE(settle());
    pump.frames(2);
}

void LanPlayFixture::editOffer(const std::function<void(Json::Value& offer)>& edit, int gameId) {
    service.withState([&](Json::Value& state) {
        // Indexing a Json::Value creates a missing member, so for a game without an offer the edit
        // starts from a null value. The state is changed inside the callback, and the returned 0
        // carries no meaning here.
        edit(state["invite"]["lan_games"][std::to_string(gameId)]);
        return 0;
    });
}

std::vector<GameLanPlayListItem*> LanPlayFixture::rows(GameLanPlayListScene* list) {
    std::vector<GameLanPlayListItem*> found;
    const ssize_t count = static_cast<ssize_t>(list->getAccounts().size());
    for (ssize_t i = 0; i < count; ++i) {
        // The table holds cells just for the part in view, so an account scrolled out of sight
        // gives null and is skipped. rowOf therefore returns null for such an account too.
        cocos2d::extension::TableViewCell* cell = list->widgets().table->cellAtIndex(i);
        if (!cell) continue;
        if (auto* row = dynamic_cast<GameLanPlayListItem*>(cell->getChildByTag(GameLanPlayListScene::kRowTag))) {
            found.push_back(row);
        }
    }
    return found;
}

GameLanPlayListItem* LanPlayFixture::rowOf(GameLanPlayListScene* list, int accountId) {
    for (GameLanPlayListItem* row : rows(list)) {
        if (row->getAccount().id() == accountId) return row;
    }
    return nullptr;
}

LanPlayPopup* LanPlayFixture::openPopup(GameLanPlayListItem* row) {
    EXPECT_NE(row, nullptr);
    if (!row) return nullptr;
    click(row);
    LanPlayPopup* popup = nullptr;
    // The pop-up is looked up afresh in each round as a child of the row. No running actions means
    // that its slide has ended and its widgets stand at their final places.
    EXPECT_TRUE(pumpUntil([&] {
        auto found = webapi_test::childrenOf<LanPlayPopup>(row);
        popup = found.empty() ? nullptr : found.front();
        return popup && popup->getNumberOfRunningActions() == 0;
    }));
    pump.frames(1);
    return popup;
}

void LanPlayFixture::touchAt(const cocos2d::Vec2& point) {
    // Begin and end fall into separate frames, so that the widget sees a press before the release.
    cocos2d::InputInjector::getInstance()->touchBegan(0, point);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->touchEnded(0, point);
    pump.frames(1);
}

void LanPlayFixture::click(cocos2d::Node* widget) { webapi_test::touchCentre(pump, widget); }

void LanPlayFixture::padKey(int key) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, kPad);
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, kPad);
    pump.frames(1);
}

bool LanPlayFixture::toastShows(const std::string& text) {
    // Searched from the real scene and repeated, since a toast may come some frames after its
    // cause and stands outside the page.
    return pumpUntil([&] {
        for (Toast* toast : chat_test::descendantsOf<Toast>(running())) {
            if (webapi_test::textOf(toast) == text) return true;
        }
        return false;
    });
}

cocos2d::Scene* LanPlayFixture::running() const { return cocos2d::Director::getInstance()->getRunningScene(); }

cocos2d::ZervaVirtualScene* LanPlayFixture::page() const {
    return cocos2d::Director::getInstance()->getRunningVirtualScene();
}

}  // namespace lan_play_test
