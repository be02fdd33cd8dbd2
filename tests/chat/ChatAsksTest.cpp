// What the chat asks the service about its partners, however many they are:
// their user records and their online states go out in batches the
// service takes, each account once, and every record and state comes back
// from the local service.
#include "ChatTestSupport.h"
#include "api_support/ChatAsks.h"
#include "api_support/DatabaseWriterHold.h"
#include "api_support/WorkerTurnHold.h"

#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/IdQueue.h"
#include "core/UserProfile.h"
#include "core/Utils.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace chat_test;

class ChatAsks : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        UserProfile::getInstance()->setAccountLoginToken(kDemoToken);
    }

    // Accounts the service knows, each with a face of his own.
    std::vector<int> players(int first, int count) {
        std::vector<int> ids;
        const std::string media = service.mediaUrl();
        service.changeState([&](Json::Value& state) {
            Json::Value& list = state["accounts"]["players"];
            for (int i = 0; i < count; ++i) {
                Json::Value player(Json::objectValue);
                player["user"]["id"] = first + i;
                player["user"]["nickname"] = "玩家" + std::to_string(first + i);
                player["user"]["avatar"] = media + "/pictures/avatars/p" + std::to_string(first + i) + ".png";
                list.append(player);
                ids.push_back(first + i);
            }
            return 0;
        });
        return ids;
    }

    // Of the requests of the action so far (from `from` on), how often each
    // account was named, and the most any one request named.
    struct Asked {
        std::map<int, int> times;
        size_t most = 0;
    };
    Asked askedIn(const std::string& module, const std::string& action, size_t from) {
        Asked asked;
        std::vector<webapitest::WebApiRequest> requests;
        for (const auto& request : service.webApi().requests()) {
            if (request.module() == module && request.action() == action) requests.push_back(request);
        }
        for (size_t i = from; i < requests.size(); ++i) {
            const std::vector<int> ids = IdQueue::parseList(requests[i].param("account_ids"));
            asked.most = std::max(asked.most, ids.size());
            for (const int id : ids) ++asked.times[id];
        }
        return asked;
    }
    // Each of the ids asked once, none other, and no request over the bound.
    static void expectEachOnce(const Asked& asked, const std::vector<int>& ids) {
        EXPECT_LE(asked.most, ChatStore::kIdsPerRequest);
        ASSERT_EQ(asked.times.size(), ids.size());
        for (const int id : ids) {
            const auto times = asked.times.find(id);
            ASSERT_TRUE(times != asked.times.end() && times->second == 1) << "account " << id;
        }
    }
    size_t askedCount(const std::string& module, const std::string& action) {
        size_t count = 0;
        for (const auto& request : service.webApi().requests()) {
            if (request.module() == module && request.action() == action) ++count;
        }
        return count;
    }
};

constexpr size_t kBatch = ChatStore::kIdsPerRequest;
const int kCounts[] = {1, static_cast<int>(kBatch), static_cast<int>(kBatch) + 1, 20000};

TEST_F(ChatAsks, UserRecordsOfAnyNumberOfAccountsComeInBatchesEachAccountOnce) {
    int first = 600000;
    for (const int count : kCounts) {
        SCOPED_TRACE(count);
        const std::vector<int> ids = players(first, count);
        first += count;
        const size_t before = askedCount("User", "get_users_info");
        // Asked for from two pages at once, one of them twice: each account
        // still goes out once.
        Utils::requestUsersInfo(ids);
        Utils::requestUsersInfo(IdQueue::joinList(ids));
        Utils::requestUsersInfo(std::vector<int>(ids.rbegin(), ids.rend()));
        ASSERT_TRUE(pumpUntil(chat_asks::recordsAnswered));
        expectEachOnce(askedIn("User", "get_users_info", before), ids);
        EXPECT_EQ(askedCount("User", "get_users_info") - before, (ids.size() + kBatch - 1) / kBatch);
        // Every face is kept for the rows, as the service has it.
        ASSERT_TRUE(pumpUntil([&] {
            return ChatStore::loadCachedUserInfo(ids.back()).avatar().find("/p" + std::to_string(ids.back())) !=
                   std::string::npos;
        }));
        for (const int id : ids) {
            ASSERT_NE(ChatStore::loadCachedUserInfo(id).avatar().find("/p" + std::to_string(id) + ".png"),
                      std::string::npos)
                << "account " << id;
        }
    }
    EXPECT_EQ(service.webApi().refusedForSize(), 0);
}

TEST_F(ChatAsks, OnlineStatesOfAnyNumberOfAccountsComeInBatchesEachAccountOnce) {
    int first = 700000;
    for (const int count : kCounts) {
        SCOPED_TRACE(count);
        std::vector<int> ids;
        // Of a relation unknown until the service says it.
        for (int i = 0; i < count; ++i) {
            ids.push_back(first + i);
            ChatStore::get().onlineStates[first + i].relation = -1;
        }
        first += count;
        const size_t before = askedCount("Friend", "online_status");
        Utils::requestFriendOnlineStatus(ids);
        Utils::requestFriendOnlineStatus(IdQueue::joinList(ids));
        ASSERT_TRUE(pumpUntil(chat_asks::onlineStatesAnswered));
        expectEachOnce(askedIn("Friend", "online_status", before), ids);
        for (const int id : ids) {
            ASSERT_EQ(ChatStore::get().onlineStates[id].relation, 0) << "account " << id;
        }
        // Asked again within the spacing: nothing goes out.
        const size_t after = askedCount("Friend", "online_status");
        Utils::requestFriendOnlineStatus(ids);
        pump.frames(2);
        EXPECT_EQ(askedCount("Friend", "online_status"), after);
    }
    EXPECT_EQ(service.webApi().refusedForSize(), 0);
}

// A batch the service refuses or never answers leaves its accounts to be
// asked again, and the batches behind it go on.
TEST_F(ChatAsks, ABatchThatFailsIsAskedAgainAndTheOthersGoOn) {
    const std::vector<int> ids = players(800000, static_cast<int>(kBatch) + 10);
    const std::vector<webapitest::WebApiReply> failures = {webapitest::WebApiReply::dropped(),
                                                           webapitest::WebApiReply::withStatus(503)};
    for (const webapitest::WebApiReply& failure : failures) {
        service.webApi().answerOnce("Friend", "online_status", failure);
        const size_t before = askedCount("Friend", "online_status");
        Utils::requestFriendOnlineStatus(ids);
        ASSERT_TRUE(pumpUntil(chat_asks::onlineStatesAnswered));
        EXPECT_EQ(askedCount("Friend", "online_status") - before, 2u) << "the second batch went on";
        // The first batch's accounts go out again; the second's stand.
        Utils::requestFriendOnlineStatus(ids);
        ASSERT_TRUE(pumpUntil([] { return !ChatStore::get().onlineRequestInFlight; }));
        const Asked again = askedIn("Friend", "online_status", before + 2);
        EXPECT_EQ(again.times.size(), kBatch);
        EXPECT_EQ(again.times.count(ids.front()), 1u);
        EXPECT_EQ(again.times.count(ids.back()), 0u);
        ChatStore::get().onlineRequestStamps.clear();
    }

    service.webApi().answerOnce("User", "get_users_info", webapitest::WebApiReply::dropped());
    Utils::requestUsersInfo(ids);
    ASSERT_TRUE(pumpUntil(chat_asks::recordsAnswered));
    EXPECT_FALSE(ChatStore::get().userRecordAsked(ids.front())) << "not answered: asked again when wanted";
    EXPECT_TRUE(ChatStore::get().userRecordAsked(ids.back()));
    ASSERT_TRUE(pumpUntil([&] { return !ChatStore::loadCachedUserInfo(ids.back()).avatar().empty(); }));
}

// The service's records are written out on the worker, which may come to
// them late (a long write on a slow disk): a record the user saves after
// the answer came stands over it, and one saved before it gives way.
TEST_F(ChatAsks, ARecordSavedAfterTheServicesAnswerStandsHoweverLateTheWorkerComesToIt) {
    const std::vector<int> ids = players(900000, 2);
    ChatStore::cacheUserInfo(user(ids[1], "早存", "http://127.0.0.1/before.png"));
    WorkerTurnHold busy;
    busy.hold();
    Utils::requestUsersInfo(ids);
    ASSERT_TRUE(pumpUntil(chat_asks::recordsAnswered));
    // Answered, and the records wait behind the held turn.
    ChatStore::cacheUserInfo(user(ids[0], "备注名", "http://127.0.0.1/mine.png"));
    busy.release();
    ASSERT_TRUE(DatabaseWriterHold::workerTurnPassed());
    ASSERT_TRUE(DatabaseWriterHold::workerTurnPassed());
    EXPECT_EQ(ChatStore::loadCachedUserInfo(ids[0]).avatar(), "http://127.0.0.1/mine.png");
    EXPECT_NE(ChatStore::loadCachedUserInfo(ids[1]).avatar().find("/p" + std::to_string(ids[1]) + ".png"),
              std::string::npos);
    // And so the file keeps them.
    DBUtils::close();
    ChatStore::loadCachedUserInfo(ids[0]);
    ASSERT_TRUE(DatabaseWriterHold::workerTurnPassed());
    ASSERT_TRUE(DBUtils::fileRead());
    EXPECT_EQ(ChatStore::loadCachedUserInfo(ids[0]).avatar(), "http://127.0.0.1/mine.png");
    EXPECT_NE(ChatStore::loadCachedUserInfo(ids[1]).avatar().find("/p" + std::to_string(ids[1]) + ".png"),
              std::string::npos);
}

} // namespace
