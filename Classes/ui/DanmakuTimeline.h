// The bullet comments of a video's timeline, as the service sends it: a
// JSON array of comments, each with its text ("msg") and the second of play
// it belongs to ("time"). The readers also take the names the comment list
// uses ("danmu_msg", "show_time") and the short ones ("m", "t"), and times
// as numbers or digit texts.
#pragma once

#include <string>
#include <vector>

struct DanmakuComment {
    int ms = 0;         // when it enters, in milliseconds of play
    std::string text;
    bool own = false;   // sent by the viewer while the video was up
};

namespace danmaku_timeline {

// At most this many comments are read of one timeline, and of each text at
// most this many bytes (cut at a character's start): a timeline is outside
// input drawn every frame.
constexpr size_t kMaxComments = 2000;
constexpr size_t kMaxTextBytes = 192;

// The comments in the order of their times (equal times keep the server's
// order). Text that is not such an array, entries without a text, and
// times that are not numbers give nothing (a missing or negative time is
// the start).
std::vector<DanmakuComment> parse(const std::string& timeline);

}  // namespace danmaku_timeline
