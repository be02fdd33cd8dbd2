/*
 * Turns video records into the web API's list answer and opens the user's short videos page on it.
 * Records from quickVideo() and selectionVideo() go into a ListAnswer, json() writes them as the
 * reply text, and open() registers that text before it creates and pushes the page. SetUp() and
 * TearDown() put the static user flags to the same values on both sides of a test, and tap() and
 * the cell lookups then work on the opened page.
 */
#include "MyShortVideoTestSupport.h"

#include <json/json.h>

#include "arena/ArenaPages.h"
#include "core/MyUser.h"
#include "extension/CCTableView.h"
#include "net/NetVideoCache.h"
#include "video/MyShortVideoScene.h"
#include "video/ShortVideoListItem.h"
#include "video/ShortVideoListLayer.h"

namespace my_videos_test {

namespace {

// The four thumb and play fields go out as a group, decided by the presence of inner_thumb_up
// alone. A value of 0 that was set is still written; a record that sets only one of the other
// three loses it here.
Json::Value videoJson(const ptc::MyShortGameVideo& video) {
    Json::Value entry;
    entry["id"] = video.id();
    entry["account_id"] = video.account_id();
    entry["game_id"] = video.game_id();
    entry["game_name"] = video.game_name();
    entry["video_name"] = video.video_name();
    entry["video_url"] = video.video_url();
    entry["short_pic"] = video.short_pic();
    // The casts pick one Json::Value constructor, whatever integer type the record's getter
    // returns.
    entry["record_start_time"] = static_cast<Json::Int64>(video.record_start_time());
    entry["convert_time"] = static_cast<Json::Int64>(video.convert_time());
    entry["expire_time"] = static_cast<Json::Int64>(video.expire_time());
    entry["job_id"] = video.job_id();
    entry["share_url"] = video.share_url();
    if (video.has_inner_thumb_up()) {
        entry["inner_thumb_up"] = video.inner_thumb_up();
        entry["outer_thumb_up"] = video.outer_thumb_up();
        entry["inner_played_time"] = video.inner_played_time();
        entry["outer_played_time"] = video.outer_played_time();
    }
    return entry;
}

}  // namespace

std::string ListAnswer::json() const {
    Json::Value list;
    list["vs_video_count"] = vsVideoCount;
    // Set to an empty array first, so that an empty vector gives [] and not a missing key.
    list["my_video"] = Json::Value(Json::arrayValue);
    for (const auto& video : quick) list["my_video"].append(videoJson(video));
    list["select_dedio"] = Json::Value(Json::arrayValue);
    for (const auto& video : selection) list["select_dedio"].append(videoJson(video));
    // Counted from the records, while select_video_num is the caller's own number: one selection
    // entry with selectVideoNum left at 0 is sent just so.
    list["my_video_num"] = static_cast<int>(quick.size());
    list["my_limit_num"] = 20;
    list["select_video_num"] = selectVideoNum;
    list["select_limit_num"] = selectLimitNum;
    list["today_remained_convert_num"] = convertsLeft;
    list["normal"] = normal;
    list["vip"] = vip;
    list["svip"] = svip;
    Json::Value point;
    point["chargepoint_id"] = chargepointId;
    point["name"] = "精选位置";
    point["gold"] = gold;
    list["chargepoint"] = point;
    Json::Value body;
    body["ret"] = 0;
    body["msg"] = "";
    body["video_list"] = list;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, body);
}

// The times move with the id: id 2 starts at 1798000002 and expires at 1798600002, 600000 seconds
// later.
ptc::MyShortGameVideo quickVideo(int id, const std::string& url, const std::string& jobId) {
    ptc::MyShortGameVideo video;
    video.set_id(id);
    video.set_account_id(10001);
    video.set_game_id(7);
    video.set_game_name("拳皇 " + std::to_string(id));
    video.set_video_url(url);
    video.set_record_start_time(1798000000 + id);
    video.set_expire_time(1798600000 + id);
    video.set_job_id(jobId);
    return video;
}

ptc::MyShortGameVideo selectionVideo(int id, const std::string& url, const std::string& shareUrl) {
    ptc::MyShortGameVideo video = quickVideo(id, url);
    video.set_video_name("精选 " + std::to_string(id));
    video.set_convert_time(1798100000 + id);
    video.set_inner_thumb_up(3);
    video.set_outer_thumb_up(4);
    video.set_inner_played_time(20);
    video.set_outer_played_time(22);
    video.set_share_url(shareUrl);
    return video;
}

void MyVideosFixture::SetUp() {
    video_test::PlayerFixture::SetUp();
    // A fatal failure in the base's SetUp() only returns from that function, so it has to be asked
    // for here.
    if (HasFatalFailure()) return;
    // The arena videos the user's short videos open.
    registerArenaPages();
    MyUser::setVip(false);
    MyUser::setSvip(false);
    MyUser::setVipLevel(0);
    api.answer("video", "share_video", glue_test::answer(0, ""));
}

void MyVideosFixture::TearDown() {
    page = nullptr;
    video_test::PlayerFixture::TearDown();
    NetVideoCache::getInstance()->clear();
    MyUser::setVip(false);
    MyUser::setSvip(false);
    MyUser::setVipLevel(0);
}

// Returns null when no page could be created. The checks are EXPECT because gtest's ASSERT needs a
// function returning void.
MyShortVideoScene* MyVideosFixture::open(const ListAnswer& answer) {
    api.answer("video", "get_my_video", answer.json());
    page = MyShortVideoScene::create();
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    cocos2d::Director::getInstance()->pushScene(page);
    pump.frames(2);
    // The request is awaited before the waiting dialog: with nothing sent yet, there might be no
    // dialog to wait for and the page would come back unanswered.
    EXPECT_TRUE(pumpUntil([this] { return !callsOf("get_my_video").empty(); }));
    EXPECT_TRUE(pumpUntilNoWaiting());
    pump.frames(1);
    return page;
}

// A failed ASSERT leaves only this function; the calling test runs on.
void MyVideosFixture::tap(cocos2d::Node* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    webapi_test::touchCentre(pump, widget);
    EXPECT_TRUE(pumpUntilNoWaiting());
}

ShortVideoListItem* MyVideosFixture::cell(ShortVideoListLayer* list, int index) { return list->itemAt(index); }

// Asks the list in its role as the table's data source, so cells scrolled out of view count too.
int MyVideosFixture::cellCount(ShortVideoListLayer* list) {
    return static_cast<int>(list->numberOfCellsInTableView(list->getTableView()));
}

}  // namespace my_videos_test
