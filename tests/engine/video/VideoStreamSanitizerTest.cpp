// The video player's decoder thread on its own, built with ThreadSanitizer
// and with AddressSanitizer: taken, seeked and destroyed at every stage of
// its work, it neither races with the UI side nor touches freed memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "http/HttpTestServer.h"
#include "testing/Patience.h"
#include "ui/UIVideoStream.h"

using cocos2d::experimental::ui::VideoStream;

namespace {

std::string clip(const std::string& name) {
    const char* folder = std::getenv("ZERVA_CLIP_DIR");
    return std::string(folder && *folder ? folder : ZERVA_CLIP_DIR) + "/" + name;
}

VideoStream::Options fileOptions(int64_t startMs) {
    VideoStream::Options options;
    options.source = VideoStream::Source::LocalFile;
    options.address = clip("video_640x360.mp4");
    options.sound = false;
    options.startMs = startMs;
    return options;
}

// What the UI thread does with a stream for `steps` rounds: take the
// pictures, read the clocks, now and then seek.
void consume(VideoStream& stream, int steps, std::mt19937& random) {
    VideoStream::Picture picture;
    for (int i = 0; i < steps; ++i) {
        if (stream.peekPicture(picture)) {
            volatile uint8_t first = picture.pixels[0];
            volatile uint8_t last = picture.pixels[static_cast<size_t>(picture.stride) * (picture.height - 1) +
                                                   static_cast<size_t>(picture.width) * 4 - 1];
            (void)first;
            (void)last;
            stream.popPicture();
        }
        (void)stream.soundClockMs();
        (void)stream.newestPicturePtsMs();
        (void)stream.endOfStream();
        if (random() % 7 == 0) stream.seek(static_cast<int64_t>(random() % 5000));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    }
}

}  // namespace

TEST(VideoStreamUnderSanitizer, DestroyedAtAnyStageOfDecoding) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 16; ++round) {
        auto stream = std::make_unique<VideoStream>(fileOptions(static_cast<int64_t>(random() % 3000)));
        // Round 0 goes while the file is still opening.
        if (round > 0) consume(*stream, static_cast<int>(random() % 60), random);
        stream.reset();
    }
}

TEST(VideoStreamUnderSanitizer, DestroyedWhileTheDecoderWaitsForASlotOrAtTheEnd) {
    for (const int64_t start : {int64_t{0}, int64_t{4900}}) {
        auto stream = std::make_unique<VideoStream>(fileOptions(start));
        cocos2d::testing::waitFor([&] { return stream->status() != VideoStream::Status::Opening; });
        ASSERT_EQ(stream->status(), VideoStream::Status::Ready);
        // Nobody takes a picture: the slots fill (or the clip ends).
        const uint64_t filled = start ? 1u : static_cast<uint64_t>(VideoStream::kPictureSlots);
        cocos2d::testing::waitFor([&] { return stream->convertedPictures() >= filled; });
        stream.reset();
    }
}

TEST(VideoStreamUnderSanitizer, DestroyedWhileAServerStalls) {
    testserver::HttpTestServer server;
    ASSERT_TRUE(server.start());
    testserver::HttpTestReply stall = testserver::HttpTestReply::text(200, "never");
    stall.delayMs = 60000;
    server.setReply("/stall.mp4", stall);
    VideoStream::Options options;
    options.address = server.url("/stall.mp4");
    options.sound = false;
    auto stream = std::make_unique<VideoStream>(options);
    ASSERT_TRUE(server.waitForHits("/stall.mp4", 1, cocos2d::testing::kPatience));
    stream.reset();
    server.stop();
}

TEST(VideoStreamUnderSanitizer, OddAndTinyPicturesStayWithinTheirBuffers) {
    // The scaler stores whole blocks of pixels: converted pictures of these
    // sizes (4:4:4 is always converted, 4:2:0 only without planes) must
    // neither run past their rows' room nor be read past it.
    const char* const clips[] = {"video_444_1x1.mp4",     "video_444_2x2.mp4",     "video_444_10x6.mp4",
                                 "video_444_318x180.mp4", "video_444_1921x1081.mp4", "video_420_2x2.mp4",
                                 "video_420_10x6.mp4",    "video_420_318x180.mp4"};
    for (const bool planes : {false, true}) {
        for (const char* name : clips) {
            SCOPED_TRACE(std::string(name) + (planes ? " as planes" : " as RGBA"));
            VideoStream::Options options;
            options.source = VideoStream::Source::LocalFile;
            options.address = clip(name);
            options.sound = false;
            options.planes = planes;
            VideoStream stream(options);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            size_t pictures = 0;
            VideoStream::Picture picture;
            for (;;) {
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << pictures << " pictures";
                ASSERT_NE(stream.status(), VideoStream::Status::Failed) << stream.failure();
                if (stream.peekPicture(picture)) {
                    if (picture.pixels) {
                        // Every row, to its last byte, as the texture copies it.
                        unsigned sum = 0;
                        for (int y = 0; y < picture.height; ++y) {
                            const uint8_t* row = picture.pixels + static_cast<size_t>(picture.stride) * y;
                            sum += row[0] + row[static_cast<size_t>(picture.width) * 4 - 1];
                        }
                        volatile unsigned kept = sum;
                        (void)kept;
                    }
                    ++pictures;
                    stream.popPicture();
                } else if (stream.endOfStream()) {
                    break;
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            EXPECT_EQ(pictures, 9u);
        }
    }
}
