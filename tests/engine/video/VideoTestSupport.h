// The video player's suites: the generated clips, ffmpeg's digests of their
// pictures, and a page on a pumped director with a player on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "2d/ZervaVirtualScene.h"
#include "testing/FramePump.h"
#include "ui/UIVideoPlayer.h"

namespace videotest {

using cocos2d::experimental::ui::VideoPlayer;
using Event = VideoPlayer::EventType;

// A generated clip by file name ("video_640x360.mp4"); ZERVA_CLIP_DIR overrides the folder.
std::string clip(const std::string& name);
std::string readFile(const std::string& path);
// The hash column of an ffmpeg framemd5 file, in picture order.
std::vector<std::string> frameDigests(const std::string& path);
std::string md5Hex(const uint8_t* data, size_t size);
// The digest of what the player shows now.
std::string pictureDigest(VideoPlayer* player);
// The picture index of a time at a rate (30 pictures a second: 1000 ms is 30).
int pictureIndex(int ms, int rate);

const char* eventName(Event event);
std::string eventNames(const std::vector<Event>& events);

// A page with one 640 x 360 player at (0, 0), sound off so the pictures keep
// their own time, every event recorded.
class PlayerPage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of 1/30 s until done() or the deadline (real time: the
    // decoder runs on its own thread).
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = cocos2d::testing::kPatience);
    bool pumpUntilEvent(Event event, std::chrono::milliseconds timeout = cocos2d::testing::kPatience);
    int count(Event event) const;

    cocos2d::testing::FramePump pump;
    cocos2d::ZervaVirtualScene* page = nullptr;
    VideoPlayer* player = nullptr;
    std::vector<Event> events;
};

}  // namespace videotest
