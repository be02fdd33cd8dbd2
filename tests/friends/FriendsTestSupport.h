// The friends pages on a pumped director against the test web API: the
// relation lists it serves are set per case (friends, follows, fans, the
// blacklist, recommended and found users), the list types 3 and 5 in pages
// as the service pages them, and every other call answers success.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api/records/account.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"

class ChatFriendGridView;
class FriendChatItem;
class MyFriendChatScene;

namespace friends_test {

using webapi_test::descendantsOf;

constexpr int kUser = 10001;

ptc::userinfo user(int id, const std::string& nickname, int vip = 0, int svip = 0);
// `count` users with ids from `firstId` on, named "<prefix><n>".
std::vector<ptc::userinfo> users(int firstId, int count, const std::string& prefix);

class FriendsFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    using KeyCode = cocos2d::EventKeyboard::KeyCode;

    void SetUp() override;
    void TearDown() override;

    // What "my_friend" serves for a list type, and "get_recommend_friends"
    // and "search".
    void serveList(int type, std::vector<ptc::userinfo> list);
    void serveRecommended(std::vector<ptc::userinfo> list);
    void serveSearch(std::vector<ptc::userinfo> list);

    std::vector<webapitest::WebApiRequest> callsOf(const std::string& module, const std::string& action) const;
    std::vector<webapitest::WebApiRequest> listRequests(int type) const;
    // Waits until that many requests of (m, a) arrived and their answers
    // have been handled (no waiting dialog left).
    bool waitForCalls(const std::string& module, const std::string& action, size_t count);
    bool waitForListRequests(int type, size_t count);
    bool settled();

    // Pushes the scene and lets it enter.
    MyFriendChatScene* openScene(int tab);
    // The rows a grid shows now, in index order.
    static std::vector<FriendChatItem*> rowsOf(ChatFriendGridView* grid);
    static FriendChatItem* rowAt(ChatFriendGridView* grid, int index);
    // Scrolls the grid to its end, as a finger or the wheel does.
    void scrollToEnd(ChatFriendGridView* grid);

    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }

    cocos2d::ZervaVirtualScene* root = nullptr;

private:
    mutable std::mutex listsMutex;
    std::map<int, std::vector<ptc::userinfo>> lists;
    std::vector<ptc::userinfo> recommended;
    std::vector<ptc::userinfo> found;
};

}  // namespace friends_test
