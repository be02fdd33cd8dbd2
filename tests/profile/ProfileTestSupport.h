// A player's profile page on a pumped director against the local service,
// signed in as the demo player (10001) looking at his friend (10002).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <json/json.h>

#include "ChatTestSupport.h"

class MoreDialog;
class UserProfileScene;

namespace profile_test {

using chat_test::kDemoPlayer;
using chat_test::kFriend;

class ProfileFixture : public chat_test::ChatFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the service's relations of the demo player to the friend.
    void relate(bool follows, bool isFollowed, bool blacklisted, bool blacklistedBy = false);
    // Changes the friend's record as the service keeps it.
    void editFriend(const std::function<void(Json::Value& user)>& edit);
    // Pushes the page and waits until its relation and record have arrived.
    UserProfileScene* openPage(int accountId);
    // Opens the page's "more" list by a touch.
    MoreDialog* openMore(UserProfileScene* page);
    std::vector<std::string> entryTitles(MoreDialog* more);
    // Touches the entry whose title is the localized key.
    void touchEntry(MoreDialog* more, const std::string& key);
    // Waits until no request's waiting dialog is up.
    bool settle();
    // The web API requests of Friend/<action> so far.
    std::vector<webapitest::WebApiRequest> friendCalls(const std::string& action);
    // Every toast text shown or queued since the case began.
    bool toastShows(const std::string& text);
    // The first node of a type on the running scene.
    template <class T>
    T* shown() {
        auto all = chat_test::descendantsOf<T>(cocos2d::Director::getInstance()->getRunningScene());
        return all.empty() ? nullptr : all.front();
    }
};

}  // namespace profile_test
