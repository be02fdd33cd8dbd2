/*
 * Runs the friends pages against a test web API whose answers come from lists held in the fixture.
 * A test fills those lists, opens a scene on top of an empty root scene, and then waits on the
 * requests that the API recorded. The handlers and the serve methods share the lists under one
 * mutex. Waiting has two stages, first for a request to arrive and then for the waiting dialogs to
 * close, so that the pages have taken in the answer before a test looks at them. Shared state such
 * as the chat store and the pending relation change is reset both before and after a test.
 */
#include "FriendsTestSupport.h"

#include <chrono>

#include "base/CCInputInjector.h"
#include "chat/ChatFriendGridView.h"
#include "chat/FriendChatItem.h"
#include "chat/MyFriendChatScene.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/MyUser.h"
#include "core/WorkThread.h"
#include "lobby/LobbyState.h"
#include "net/NetImageCache.h"
#include "platform/CCGLView.h"
#include "ui/FaithIconTable.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "extension/CCTableViewCell.h"

namespace friends_test {

namespace {

// The text is longer than its opening bracket once a record is in it, and only then is a comma put
// first. An empty list gives "[]".
std::string listJson(const std::vector<ptc::userinfo>& list) {
    std::string text = "[";
    for (const ptc::userinfo& record : list) text += (text.size() > 1 ? "," : "") + record.toJsonString();
    return text + "]";
}

webapitest::WebApiReply contentReply(const std::vector<ptc::userinfo>& list) {
    return webapitest::WebApiReply::ok("\"content\":" + listJson(list));
}

}  // namespace

ptc::userinfo user(int id, const std::string& nickname, int vip, int svip) {
    ptc::userinfo record;
    record.set_id(id);
    record.set_nickname(nickname);
    record.set_vip_level(vip);
    record.set_svip_level(svip);
    return record;
}

// Ids count from firstId but names count from 1: users(40001, 3, "好友") gives 40001 "好友1" up to
// 40003 "好友3".
std::vector<ptc::userinfo> users(int firstId, int count, const std::string& prefix) {
    std::vector<ptc::userinfo> list;
    for (int i = 0; i < count; ++i) list.push_back(user(firstId + i, prefix + std::to_string(i + 1)));
    return list;
}

void FriendsFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal failure in setUp returns only from setUp, so without this check the lines below
    // would run on a session that is not ready.
    if (HasFatalFailure()) return;
    director()->getOpenGLView()->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    MyUser::setAccountId(kUser);
    ChatStore::get().clear();
    ChatStore::get().onlineRequestStamps.clear();
    FaithIconTable::clear();
    pendingRelationChange = ptc::friend_relation_entity();

    api.handle("Friend", "my_friend", [this](const webapitest::WebApiRequest& request) {
        std::lock_guard<std::mutex> lock(listsMutex);
        // A type that was not served gives an empty list, because the map creates the entry on
        // first access; a request without a type is looked up under -1.
        const std::vector<ptc::userinfo>& list = lists[static_cast<int>(request.intParam("type", -1))];
        if (!request.has("page")) return contentReply(list);
        // The service pages what it is asked to page.
        const size_t rows = static_cast<size_t>(request.intParam("rows", 20));
        // Page numbers start at 1: page 2 with 20 rows begins at index 20 and ends before 40. A
        // page past the end comes back empty.
        const size_t first = static_cast<size_t>(request.intParam("page", 1) - 1) * rows;
        std::vector<ptc::userinfo> page;
        for (size_t i = first; i < list.size() && i < first + rows; ++i) page.push_back(list[i]);
        return contentReply(page);
    });
    api.handle("Friend", "get_recommend_friends", [this](const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(listsMutex);
        return contentReply(recommended);
    });
    api.handle("Friend", "search", [this](const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(listsMutex);
        return contentReply(found);
    });
    // Online states, user records and the statistics: plain success.
    api.handleUnknown([](const webapitest::WebApiRequest&) { return webapitest::WebApiReply::ok(); });

    // The root scene starts after the handlers are in place, so a request made from the first
    // frame on already finds its answer.
    root = cocos2d::ZervaVirtualScene::create();
    runPage(root);
}

void FriendsFixture::TearDown() {
    // The result is ignored on purpose of the cleanup: even if a dialog never closes, the steps
    // below still have to run. Scenes leave before the stores, the work thread and the image cache
    // that they may use are taken away.
    settled();
    director()->popToRootScene();
    pump.frames(2);
    leavePage();
    ChatStore::get().clear();
    pendingRelationChange = ptc::friend_relation_entity();
    MyUser::setAccountId(-1);
    DBUtils::close();
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    tearDown();
}

void FriendsFixture::serveList(int type, std::vector<ptc::userinfo> list) {
    std::lock_guard<std::mutex> lock(listsMutex);
    lists[type] = std::move(list);
}

void FriendsFixture::serveRecommended(std::vector<ptc::userinfo> list) {
    std::lock_guard<std::mutex> lock(listsMutex);
    recommended = std::move(list);
}

void FriendsFixture::serveSearch(std::vector<ptc::userinfo> list) {
    std::lock_guard<std::mutex> lock(listsMutex);
    found = std::move(list);
}

// The result holds copies in the order of the recorded requests, so index 0 is the first call
// since the test began and later traffic does not change it.
std::vector<webapitest::WebApiRequest> FriendsFixture::callsOf(const std::string& module,
                                                               const std::string& action) const {
    std::vector<webapitest::WebApiRequest> calls;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.module() == module && request.action() == action) calls.push_back(request);
    }
    return calls;
}

std::vector<webapitest::WebApiRequest> FriendsFixture::listRequests(int type) const {
    std::vector<webapitest::WebApiRequest> calls;
    for (const webapitest::WebApiRequest& request : callsOf("Friend", "my_friend")) {
        if (request.intParam("type", -1) == type) calls.push_back(request);
    }
    return calls;
}

// This is also true when nothing has been asked yet, so on its own it does not prove that an
// answer came; the two waits below look for the request first.
bool FriendsFixture::settled() {
    return pumpUntil([] { return DialogWaiting::workingCount() == 0; });
}

// The count is the total for the test, not the number of new calls: after one submit, waiting for
// the second one takes 2.
bool FriendsFixture::waitForCalls(const std::string& module, const std::string& action, size_t count) {
    return pumpUntil([&] { return callsOf(module, action).size() >= count; }) && settled();
}

bool FriendsFixture::waitForListRequests(int type, size_t count) {
    return pumpUntil([&] { return listRequests(type).size() >= count; }) && settled();
}

MyFriendChatScene* FriendsFixture::openScene(int tab) {
    MyFriendChatScene* scene = MyFriendChatScene::create(tab);
    if (!scene) return nullptr;
    director()->pushScene(scene);
    pump.frames(2);
    return scene;
}

// Rows without a cell at the moment are left out, so the result can be shorter than getFriends,
// and a place in it need not be the row's index in the grid.
std::vector<FriendChatItem*> FriendsFixture::rowsOf(ChatFriendGridView* grid) {
    std::vector<FriendChatItem*> rows;
    for (size_t i = 0; i < grid->getFriends().size(); ++i) {
        if (FriendChatItem* row = rowAt(grid, static_cast<int>(i))) rows.push_back(row);
    }
    return rows;
}

// Null means either that the grid holds no cell for this index now or that the cell has no friend
// row under the tag.
FriendChatItem* FriendsFixture::rowAt(ChatFriendGridView* grid, int index) {
    cocos2d::extension::TableViewCell* cell = grid->getGrid()->cellAtIndex(index);
    return cell ? dynamic_cast<FriendChatItem*>(cell->getChildByTag(FriendChatItem::kCellTag)) : nullptr;
}

void FriendsFixture::scrollToEnd(ChatFriendGridView* grid) {
    GridView* view = grid->getGrid();
    // The jump is not animated, so a single frame is enough for the grid to follow.
    view->setContentOffset(view->maxContainerOffset(), false);
    pump.frames(1);
}

}  // namespace friends_test
