/*
 * Builds the canned answers and records the player's cases feed in, and the fixture steps that
 * drive the player over them. SetUp goes on from GlueFixture's own, then serves the clips from the
 * media server and gives the web API its usual answers; TearDown undoes this and ends with the
 * base. A case puts a videoUrl address into a record, pushes a player made from it and pumps
 * frames until the awaited state shows. Afterwards callsOf and actions read back the queries the
 * API recorded.
 */
#include "PlayerTestSupport.h"

#include <fstream>
#include <sstream>

#include "base/CCController.h"
#include "core/UserProfile.h"
#include "core/WorkThread.h"
#include "net/NetImageCache.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "video/PlayGameShortVideoScene.h"

namespace video_test {

namespace {

// Connecting, key events and disconnecting must all give this name and id, or they would not
// concern the same controller.
constexpr const char* kPad = "video test pad";
constexpr int kPadId = 9;

// A clip that cannot be opened comes back as an empty string, not as an error; SetUp checks for
// that.
std::string readClip(const std::string& name) {
    std::ifstream in(std::string(ZERVA_CLIP_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

std::string lookAnswer(int thumbedToday, int complained) {
    return webapitest::WebApiTestServer::success(
        "\"data\":{\"is_thumb_today\":" + std::to_string(thumbedToday) + ",\"is_complain\":" +
        std::to_string(complained) + ",\"default_danma\":[\"666\",\"好玩\"],\"download_url\":\"\"}");
}

std::string timelineAnswer(const std::string& danmaJson) {
    return webapitest::WebApiTestServer::success("\"danma_json\":" + danmaJson);
}

// Other fields follow from the id: 3 gives account 103, "author 3" and, with no name passed,
// "video 3".
ptc::short_video_entity shortVideo(int id, const std::string& url, const std::string& name) {
    ptc::short_video_entity video;
    video.set_id(id);
    video.set_account_id(100 + id);
    video.set_game_id(7);
    video.set_video_url(url);
    video.set_video_name(name.empty() ? "video " + std::to_string(id) : name);
    video.set_inner_thumb_up(5);
    video.set_inner_played_time(10);
    video.set_nickname("author " + std::to_string(id));
    return video;
}

ptc::arena_video_entity fightVideo(int id, const std::string& url, int gameId) {
    ptc::arena_video_entity video;
    video.set_fight_video_id(id);
    video.set_game_id(gameId);
    video.set_video_url(url);
    video.set_video_name("fight " + std::to_string(id));
    video.set_game_name("game");
    ptc::fight_account_entity one;
    one.set_account_id(11);
    one.set_nickname("one");
    one.set_score(1200);
    ptc::fight_account_entity two;
    two.set_account_id(22);
    two.set_nickname("two");
    two.set_score(1100);
    video.set_p1_account_info(one);
    video.set_p2_account_info(two);
    // Matches the first account's id, so the first player is the winner.
    video.set_win_id(11);
    return video;
}

std::vector<std::string> takeToasts() {
    std::vector<std::string> texts;
    cocos2d::Node* scene = cocos2d::Director::getInstance()->getRunningScene();
    for (Toast* toast : glue_test::childrenOf<Toast>(scene)) {
        // The text is read first, since removal may free the toast.
        texts.push_back(glue_test::textOf(toast));
        toast->removeFromParent();
    }
    ToastManager::destroyInstance();
    return texts;
}

void PlayerFixture::SetUp() {
    glue_test::GlueFixture::SetUp();
    // A fatal failure in the base returns only from the base's SetUp, so it has to be asked for
    // here.
    if (HasFatalFailure()) return;
    VideoPlayer::setSoundEnabled(false);
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "video-test-pad");
    UserProfile::getInstance()->setCustomIsFirestEnterPlayVideoSceneDialog(false);
    UserProfile::getInstance()->setDanmuSwitch(0);
    ASSERT_TRUE(media.start());
    for (const char* clip : {"video_640x360.mp4", "video_160x90_60s.mp4", "video_64x36_6000s.mp4"}) {
        auto bytes = std::make_shared<const std::string>(readClip(clip));
        ASSERT_FALSE(bytes->empty()) << clip;
        files.push_back(bytes);
        // The lambda holds its own share of the bytes, so they last as long as the handler.
        media.setHandler(std::string("/") + clip, [bytes](const testserver::HttpTestRequest& request) {
            return testserver::HttpTestReply::fileBytes(request, *bytes, "video/mp4");
        });
    }
    api.answer("video", "get_all_complain_reason",
               webapitest::WebApiTestServer::success(R"("data":[{"id":1,"content":"spam"}])"));
    api.answer("video", "look_a_video", lookAnswer(0, 0));
    // Here danma_json is a JSON string whose text is itself an array, hence the inner escaped
    // quotes.
    api.answer("video", "danmaku", timelineAnswer(R"("[{\"t\":1,\"m\":\"hi\"}]")"));
}

void PlayerFixture::TearDown() {
    takeToasts();
    cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, "video-test-pad");
    auto* director = cocos2d::Director::getInstance();
    // The director changes scenes on a following frame, so frames run before the services the
    // player used are taken down.
    director->popToRootScene();
    pump.frames(3);
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    media.stop();
    VideoPlayer::setSoundEnabled(true);
    glue_test::GlueFixture::TearDown();
}

std::string PlayerFixture::videoUrl(const std::string& clip) const { return media.url("/" + clip); }

PlayGameShortVideoScene* PlayerFixture::push(PlayGameShortVideoScene* player) {
    // ASSERT_NE needs a void function, so a null player is reported here and then returned as
    // null.
    EXPECT_NE(player, nullptr);
    if (!player) return nullptr;
    cocos2d::Director::getInstance()->pushScene(player);
    pump.frames(2);
    EXPECT_TRUE(pumpUntilNoWaiting());
    return player;
}

bool PlayerFixture::pumpUntilPlaying(PlayGameShortVideoScene* player) {
    return pumpUntil([player] {
        // Playing alone is not enough: a picture must have been reached too, and time 0 already
        // counts as one.
        return player->getVideoPlayer()->isPlaying() && !player->getPlayIcon()->isVisible() &&
               !player->getLoadingPanel()->isVisible() && player->getVideoPlayer()->getPictureTimeMs() >= 0;
    });
}

void PlayerFixture::standAt(PlayGameShortVideoScene* player, float seconds) {
    VideoPlayer* video = player->getVideoPlayer();
    video->pause();
    // On a timeout this leaves only standAt, without seeking; the calling case runs on.
    ASSERT_TRUE(pumpUntil([player] { return player->getPlayIcon()->isVisible(); }));
    video->seekTo(seconds);
    pump.frames(1);
}

std::vector<testserver::HttpTestRequest> PlayerFixture::callsOf(const std::string& action) const {
    std::vector<testserver::HttpTestRequest> calls;
    for (const auto& query : api.queries()) {
        testserver::HttpTestRequest request;
        // Only the query is filled in, enough for queryValue; the request's other fields tell
        // nothing about the call.
        request.query = query;
        if (request.queryValue("a") == action) calls.push_back(request);
    }
    return calls;
}

std::vector<std::string> PlayerFixture::actions() const {
    std::vector<std::string> names;
    for (const auto& query : api.queries()) {
        testserver::HttpTestRequest request;
        request.query = query;
        names.push_back(request.queryValue("a"));
    }
    return names;
}

void PlayerFixture::padUp(int key) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "video-test-pad");
    // A frame between press and release lets per-frame code see the key held down.
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "video-test-pad");
    pump.frames(1);
}

}  // namespace video_test
