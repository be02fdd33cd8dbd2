// The lobby records: defaults, their JSON form and copies.

#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "tarnix/lobby/RecordJson.h"
#include "tarnix/transport/Json.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Tarnix;

TEST(GlsRecords, DefaultsAreThoseThePlayerRelies) {
    const GlsConnectGSInfo gs;
    EXPECT_EQ(gs.regionId, -1);
    EXPECT_EQ(gs.roomId, -1);
    EXPECT_EQ(gs.tcpPort, -1);
    EXPECT_EQ(gs.svipConfirmSeconds, -1);
    EXPECT_EQ(gs.gameId, -1);
    EXPECT_EQ(gs.gameMode, 1);
    EXPECT_EQ(gs.playKind, 0);
    EXPECT_EQ(gs.lobbyValue6, 0);
    EXPECT_EQ(gs.chargepointId, -1);
    EXPECT_FALSE(gs.flagA);
    const GlsRunningGames running;
    EXPECT_EQ(running.result, -1);
    EXPECT_EQ(running.watching.gameMode, 1);
    EXPECT_EQ(running.watching.inputDevice, 0);
    EXPECT_EQ(running.queue.request.gameMode, 2);
    EXPECT_EQ(running.queue.request.gameId, -1);
    EXPECT_EQ(running.starting, -1);
    EXPECT_EQ(running.moveResult, -1);
    EXPECT_EQ(running.watchServer.tcpPort, -1);
    const GlsRoomRecord room;
    EXPECT_EQ(room.roomId, -1);
    EXPECT_EQ(room.playSeconds, -1);
    EXPECT_FALSE(room.hasPassword);
    const GlsScoreReportResult score;
    EXPECT_EQ(score.result, -1);
    EXPECT_EQ(score.h265.value7, -1);
}

TEST(GlsRecords, JsonKeepsDefaultsForMissingOrMistypedFields) {
    Json::Value in;
    ASSERT_TRUE(transport::parseJson(
        R"({"regionId":4,"roomId":"12","gsAddress":7,"gameMode":5,"flagA":1,"unknown":[1,2],
            "roomName":"R","tcpPort":99999999999})",
        in));
    const auto gs = record::fromJson<GlsConnectGSInfo>(in);
    EXPECT_EQ(gs.regionId, 4);
    EXPECT_EQ(gs.roomId, -1) << "a text is not an int";
    EXPECT_EQ(gs.gsAddress, "") << "an int is not a text";
    EXPECT_EQ(gs.gameMode, 5);
    EXPECT_TRUE(gs.flagA);
    EXPECT_EQ(gs.roomName, "R");
    EXPECT_EQ(gs.tcpPort, -1) << "out of the int range";
    EXPECT_EQ(gs.udpPort, -1);
    // Whole wrong kinds leave the record as it was.
    for (const char* text : {"[]", "3", "null", "\"x\""}) {
        Json::Value v;
        ASSERT_TRUE(transport::parseJson(text, v));
        const auto r = record::fromJson<GlsRunningGames>(v);
        EXPECT_EQ(r.result, -1) << text;
        EXPECT_EQ(r.playing.gameMode, 1) << text;
    }
}

TEST(GlsRecords, NestedRecordsRoundTripThroughJson) {
    GlsRunningGames r;
    r.result = 0;
    r.playing.roomId = 8;
    r.playing.lobbyText2 = "zwei";
    r.watching.players.resize(2);
    r.watching.players[1].nickname = "watcher";
    GlsQueueEntry q;
    q.regionId = 3;
    q.position = 17;
    r.queue.otherQueues.push_back(q);
    r.queue.request.regionIds = {3, 4};
    r.moved = true;
    const auto text = transport::writeJson(record::toJson(r));
    Json::Value back;
    ASSERT_TRUE(transport::parseJson(text, back));
    const auto copy = record::fromJson<GlsRunningGames>(back);
    EXPECT_EQ(transport::writeJson(record::toJson(copy)), text);
    EXPECT_EQ(copy.queue.otherQueues.at(0).position, 17);
    EXPECT_EQ(copy.watching.players.at(1).nickname, "watcher");
    EXPECT_EQ(copy.playing.gameMode, 1);
}

TEST(GlsRecords, PayloadCopiesOutliveTheOriginal) {
    std::shared_ptr<void> copy;
    {
        GlsRunningGames original;
        original.queue.queues.resize(3);
        original.queue.queues[2].name = "East";
        copy = copyGlsPayload(GlsEvent_RunningGames, &original);
        original.queue.queues.clear();
    }
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<GlsRunningGames*>(copy.get())->queue.queues.at(2).name, "East");
    int value = 7;
    EXPECT_EQ(*static_cast<int*>(copyGlsPayload(GlsEvent_BattleGroup, &value).get()), 7);
    EXPECT_FALSE(copyGlsPayload(999, &value));
    EXPECT_FALSE(copyGlsPayload(GlsEvent_Push, nullptr));
}

TEST(GlsRecords, StreamOutputListsFieldsInOrder) {
    GlsConnectGSInfo gs;
    gs.gsAddress = "10.0.0.1";
    std::ostringstream out;
    out << gs;
    const std::string s = out.str();
    EXPECT_EQ(s.rfind("{regionId=-1, lobbyValue=-1, lobbyText=\"\", roomId=-1, gsAddress=\"10.0.0.1\"", 0), 0u) << s;
    EXPECT_LT(s.find("lobbyText2"), s.find("chargepointId"));
    std::ostringstream out2;
    GlsObserveGameResult observe;
    out2 << observe;
    EXPECT_EQ(out2.str(), "{result=-1, message=\"\", gsInfo={id=-1, gsAddress=\"\", tcpPort=-1, udpPort=-1}}");
}
