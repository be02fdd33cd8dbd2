/*
 * Locates clips, reads ffmpeg's digest lists, hashes the texture a player shows and runs frames
 * until a condition holds. PlayerPage::SetUp puts a player on a running scene with a listener that
 * appends to events; pumpUntil runs the frames that deliver them, and pumpUntilEvent and count
 * read that record. pictureIndex links the time of a shown picture to its entry in the list from
 * frameDigests.
 */
#include "VideoTestSupport.h"

extern "C" {
#include <libavutil/md5.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/CCDirector.h"
#include "renderer/CCTexture2D.h"

namespace videotest {

std::string clip(const std::string& name) {
    const char* folder = std::getenv("ZERVA_CLIP_DIR");
    // An empty variable counts as unset, so the folder built into the program is used.
    return std::string(folder && *folder ? folder : ZERVA_CLIP_DIR) + "/" + name;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> frameDigests(const std::string& path) {
    std::vector<std::string> digests;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto comma = line.find_last_of(',');
        if (comma == std::string::npos) continue;
        // The hash follows the last comma: "0, 5, 5, 1, 400, ab12" gives "ab12" once the spaces
        // are gone.
        std::string hash = line.substr(comma + 1);
        hash.erase(std::remove(hash.begin(), hash.end(), ' '), hash.end());
        digests.push_back(hash);
    }
    return digests;
}

std::string md5Hex(const uint8_t* data, size_t size) {
    uint8_t sum[16];
    av_md5_sum(sum, data, size);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : sum) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string pictureDigest(VideoPlayer* player) {
    // Needs a picture on show, as the texture is used without a check.
    const auto& pixels = player->getPictureTexture()->getPixels();
    return md5Hex(pixels.data(), pixels.size());
}

// Rounds because the times are whole milliseconds: 33 ms at 30 a second is 0.99, which cutting off
// would make picture 0 instead of 1.
int pictureIndex(int ms, int rate) { return static_cast<int>(std::lround(ms * rate / 1000.0)); }

const char* eventName(Event event) {
    switch (event) {
    case Event::PLAYING: return "PLAYING";
    case Event::PAUSED: return "PAUSED";
    case Event::STOPPED: return "STOPPED";
    case Event::COMPLETED: return "COMPLETED";
    }
    return "?";
}

std::string eventNames(const std::vector<Event>& list) {
    std::string text;
    for (Event event : list) text += std::string(text.empty() ? "" : " ") + eventName(event);
    return text;
}

void PlayerPage::SetUp() {
    VideoPlayer::setSoundEnabled(false);
    page = cocos2d::ZervaVirtualScene::create();
    cocos2d::Director::getInstance()->runWithScene(page);
    pump.frames(1);
    player = VideoPlayer::create();
    ASSERT_NE(player, nullptr);
    player->setAnchorPoint(cocos2d::Vec2(0, 0));
    player->setContentSize(cocos2d::Size(640, 360));
    player->addEventListener([this](cocos2d::Ref*, Event event) { events.push_back(event); });
    page->addChild(player);
    pump.frames(1);
}

void PlayerPage::TearDown() {
    // Both settings belong to the class and would carry over into the next test.
    VideoPlayer::setCaFileProvider(nullptr);
    VideoPlayer::setSoundEnabled(true);
}

bool PlayerPage::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds succeeds without
    // running a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump.frames(1);
        // Leaves the decoder a moment on a busy machine.
        std::this_thread::yield();
    }
    return true;
}

bool PlayerPage::pumpUntilEvent(Event event, std::chrono::milliseconds timeout) {
    // Counts from here, so an event already recorded does not end the wait.
    const int before = count(event);
    return pumpUntil([&] { return count(event) > before; }, timeout);
}

int PlayerPage::count(Event event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

}  // namespace videotest
