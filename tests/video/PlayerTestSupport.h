// The video pages' suites: a signed-in session against the test web API
// with a pumped director (the glue suites' fixture), the test videos on the
// HTTP test server, the player's usual answers, and the records and
// lookups the cases need.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GlueTestSupport.h"
#include "api/records/media.h"
#include "http/HttpTestServer.h"
#include "ui/UIVideoPlayer.h"

class PlayGameShortVideoScene;
class Toast;

namespace video_test {

using cocos2d::experimental::ui::VideoPlayer;

// The look answer: thumbed today or not, reported or not.
std::string lookAnswer(int thumbedToday, int complained);
// The timeline answer with danma_json as given (JSON: "[]", "\"[]\"", ...).
std::string timelineAnswer(const std::string& danmaJson);

ptc::short_video_entity shortVideo(int id, const std::string& url, const std::string& name = "");
ptc::arena_video_entity fightVideo(int id, const std::string& url, int gameId = 9);

// The texts of the toasts over the running scene, which are taken away
// (and the toast queue emptied) so the next toast shows at once.
std::vector<std::string> takeToasts();

class PlayerFixture : public glue_test::GlueFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The address of a test video: "video_640x360.mp4" (5 s), "video_160x90_60s.mp4", ...
    std::string videoUrl(const std::string& clip) const;
    // Pushes the player and runs frames until no waiting dialog is left.
    PlayGameShortVideoScene* push(PlayGameShortVideoScene* player);
    // Runs frames until the player's video plays (PLAYING seen: the play
    // icon and the loading panel hidden).
    bool pumpUntilPlaying(PlayGameShortVideoScene* player);
    // Pauses the video and stands it at the position (waits for PAUSED).
    void standAt(PlayGameShortVideoScene* player, float seconds);
    // The queries of one action, in order (queryValue() reads a key).
    std::vector<testserver::HttpTestRequest> callsOf(const std::string& action) const;
    // The actions of every web API call so far, in order.
    std::vector<std::string> actions() const;
    void padUp(int key);

    testserver::HttpTestServer media;
    std::vector<std::shared_ptr<const std::string>> files;
};

}  // namespace video_test
