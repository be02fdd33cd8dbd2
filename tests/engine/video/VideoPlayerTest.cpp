// The video player widget on local files, headless: its pictures against
// ffmpeg's own digests, its events, seeking, replay and the clock.
#include "VideoTestSupport.h"
#include "testing/Patience.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "renderer/CCTexture2D.h"
#include "../widgets/TestFolder.h"

using namespace videotest;

namespace {

constexpr int kRate = 30;          // pictures a second of the 640 x 360 clip
// The length of 150 pictures at 30 a second. It is also the position at the end and the limit for
// a seek past it.
constexpr int kClipMs = 5000;

// Holds the digests that the pictures of the local clip are compared with. The list is indexed by
// picture number, so its order is that of the clip.
class VideoPlayerFile : public PlayerPage {
protected:
    void SetUp() override {
        PlayerPage::SetUp();
        digests = frameDigests(clip("video_640x360.mp4.rgba.md5"));
        // One digest for each picture, indices 0 to 149. A missing or short list stops the test
        // here instead of showing up as wrong pictures.
        ASSERT_EQ(digests.size(), 150u);
    }

    // Plays the clip and waits for its first picture.
    void start() {
        player->setFileName(clip("video_640x360.mp4"));
        player->play();
        ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
    }

    // The digest ffmpeg gives the picture the player shows.
    std::string expectedDigest() const {
        const int index = pictureIndex(player->getPictureTimeMs(), kRate);
        // The index is checked before the list is read: 4967 ms gives 149, the last entry, while
        // 5000 ms would give 150, one past it.
        return index >= 0 && index < static_cast<int>(digests.size()) ? digests[static_cast<size_t>(index)] : "";
    }

    std::vector<std::string> digests;
};

}  // namespace

TEST_F(VideoPlayerFile, EveryPictureShownEqualsFfmpegsAndTheClipPlaysToItsEnd) {
    start();
    std::set<int> shown;
    int mismatches = 0;
    // No picture has this time, so the first one, at 0 ms, counts as new.
    int last = -1;
    // The check runs inside the condition because that is evaluated between frames. pumpUntil also
    // evaluates it before its first frame, so the picture start() left on show is compared too. A
    // picture that stays for several frames is hashed once.
    ASSERT_TRUE(pumpUntil([&] {
        const int ms = player->getPictureTimeMs();
        if (ms != last) {
            last = ms;
            shown.insert(pictureIndex(ms, kRate));
            if (pictureDigest(player) != expectedDigest()) ++mismatches;
        }
        return count(Event::COMPLETED) > 0;
    }));
    EXPECT_EQ(mismatches, 0);
    // The frames follow the frame pump one by one: hardly any is skipped.
    EXPECT_GE(shown.size(), 140u);
    // Picture 0 must still be showing when start() returns, and the last picture must appear
    // before COMPLETED ends the loop.
    EXPECT_TRUE(shown.count(0) && shown.count(149));
    EXPECT_EQ(player->getPictureTexture()->getPixelsWide(), 640);
    EXPECT_EQ(player->getPictureTexture()->getPixelsHigh(), 360);
    EXPECT_EQ(player->getDurationMs(), kClipMs);
    // The position runs to the full length, although the last picture begins about 33 ms earlier.
    EXPECT_EQ(player->getCurrentPositionMs(), kClipMs);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(eventNames(events), "PLAYING COMPLETED");
}

TEST_F(VideoPlayerFile, SeekingWhilePausedShowsThePictureAtTheTarget) {
    start();
    player->pause();
    // The targets go forwards and backwards and lie at least a second apart, so the picture of the
    // round before can never pass for the new one. The last lies beyond the end and is held to
    // 5000 ms.
    const struct {
        float seconds;
        int positionMs;
    } targets[] = {{3.0f, 3000}, {1.0f, 1000}, {4.9f, 4900}, {0.0f, 0}, {9.0f, kClipMs}};
    for (const auto& target : targets) {
        player->seekTo(target.seconds);
        // The position reports the target at once, before a frame has run or the picture has
        // arrived.
        EXPECT_EQ(player->getCurrentPositionMs(), target.positionMs) << target.seconds;
        // The picture that covers the target shows though the video stands.
        ASSERT_TRUE(pumpUntil([&] {
            const int ms = player->getPictureTimeMs();
            // 1000 / 30 + 1 is 34 in whole numbers, so for 3000 ms a picture stamped 2967 to 3000
            // passes. A later picture does not, even if it is nearer.
            return ms <= target.positionMs && target.positionMs - ms < 1000 / kRate + 1;
        })) << target.seconds << " s shows " << player->getPictureTimeMs();
        EXPECT_EQ(pictureDigest(player), expectedDigest()) << target.seconds;
        // The arrival of the picture must not pull the position back to the picture's own time.
        EXPECT_EQ(player->getCurrentPositionMs(), target.positionMs);
    }
    // Five seeks leave no event behind, and the one past the end does not complete a paused video.
    EXPECT_EQ(eventNames(events), "PLAYING PAUSED");
}

TEST_F(VideoPlayerFile, EventsComeInTheOrderOfWhatHappened) {
    start();
    player->pause();
    player->pause();  // already paused: nothing more
    // Runs a frame between the calls so that the event of one is delivered before the next is
    // made.
    pump.frames(1);
    EXPECT_FALSE(player->isPlaying());
    player->resume();
    EXPECT_TRUE(player->isPlaying());
    pump.frames(1);
    player->stop();
    // The state changes inside stop(); the STOPPED event follows with the next frame.
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->getCurrentPositionMs(), 0);
    pump.frames(1);
    player->stop();  // nothing loaded: no second STOPPED
    player->play();
    ASSERT_TRUE(pumpUntilEvent(Event::COMPLETED));
    pump.frames(2);
    EXPECT_EQ(eventNames(events), "PLAYING PAUSED PLAYING STOPPED PLAYING COMPLETED");
}

// A playing video needs every frame; paused, stopped or at its end with its
// picture shown it lets the loop rest, and what the caller does next wakes it.
TEST_F(VideoPlayerFile, OnlyAPlayingOrLoadingVideoKeepsTheLoopAwake) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // The loop may rest when the scheduler has nothing due right now. The lambda asks anew at each
    // call, so it serves both as a check and as a condition for pumpUntil.
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    start();
    EXPECT_FALSE(rests()) << "playing";
    player->pause();
    EXPECT_FALSE(rests()) << "the PAUSED event waits for the next frame";
    ASSERT_TRUE(pumpUntil(rests)) << "paused, the player rests";
    const int standing = player->getPictureTimeMs();
    pump.advance(1);
    // Time passes while the loop rests, yet the picture stays.
    EXPECT_EQ(player->getPictureTimeMs(), standing);

    player->seekTo(3.0f);
    EXPECT_FALSE(rests()) << "the target's picture is still to come";
    ASSERT_TRUE(pumpUntil(rests));
    // 3000 - 33 is 2967, so the picture that covers the target passes and the one before it does
    // not.
    EXPECT_GE(player->getPictureTimeMs(), 3000 - 1000 / kRate);

    player->resume();
    EXPECT_FALSE(rests());
    ASSERT_TRUE(pumpUntilEvent(Event::COMPLETED));
    ASSERT_TRUE(pumpUntil(rests)) << "at its end";
    // A video at its end is still loaded, so this stop() reports STOPPED, unlike a stop() with
    // nothing loaded.
    player->stop();
    EXPECT_FALSE(rests()) << "STOPPED is due";
    ASSERT_TRUE(pumpUntil(rests)) << "stopped";
    EXPECT_EQ(eventNames(events), "PLAYING PAUSED PLAYING COMPLETED STOPPED");
}

TEST_F(VideoPlayerFile, EventsArriveInTheNextFrameAndANewAddressDropsTheOldOnes) {
    start();
    player->pause();
    EXPECT_EQ(count(Event::PAUSED), 0) << "delivered with the next frame, not inside pause()";
    // Replaces the video while PAUSED is still waiting for its frame. play() is not called, so the
    // test does not depend on anything answering at this address.
    player->setURL("http://127.0.0.1:9/other.mp4");
    pump.frames(2);
    EXPECT_EQ(count(Event::PAUSED), 0);
    EXPECT_EQ(player->getDurationMs(), 0);
    EXPECT_EQ(player->getCurrentPositionMs(), 0);
}

TEST_F(VideoPlayerFile, PositionFollowsTheFramesAndStandsWhilePaused) {
    start();
    player->pause();
    player->seekTo(2.5f);
    pump.frames(5);
    // Five frames are about 167 ms of frame time, none of which may be added while paused.
    EXPECT_EQ(player->getCurrentPositionMs(), 2500);
    player->resume();
    ASSERT_TRUE(pumpUntil([&] { return player->getCurrentPositionMs() >= 2900; }));
    // Frames of 1/30 s should end the wait within about 33 ms of 2900. The bound leaves room for
    // more, but a clock that leapt ahead would fail.
    EXPECT_LT(player->getCurrentPositionMs(), 3200);
    EXPECT_EQ(player->getDurationMs(), kClipMs);
}

TEST_F(VideoPlayerFile, ReplayAndContinueTakeUpTheLoadedVideo) {
    start();
    ASSERT_TRUE(pumpUntilEvent(Event::COMPLETED));
    // After the end play, replay and continuePlay all start from the beginning.
    for (auto restart : {+[](VideoPlayer* p) { p->replay(); }, +[](VideoPlayer* p) { p->continuePlay(); },
                         +[](VideoPlayer* p) { p->play(); }}) {
        // The unary plus in the list turns each lambda into a plain function pointer, which gives
        // the three entries the one type the list needs. Each round starts with the video at its
        // end, left there by the wait for COMPLETED.
        restart(player);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(player->getCurrentPositionMs(), 0);
        // Events are delivered by frames, and none has run since the restart, so this wait cannot
        // miss the new PLAYING. The earlier ones stay in the record but do not satisfy it.
        ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
        EXPECT_LT(player->getPictureTimeMs(), 200);
        EXPECT_EQ(pictureDigest(player), expectedDigest());
        // Skips to the last 200 ms, so the round ends soon and leaves the video completed for the
        // next way of restarting.
        player->seekTo(4.8f);
        ASSERT_TRUE(pumpUntilEvent(Event::COMPLETED));
    }
    // continuePlay goes on with a paused video from where it stood.
    player->replay();
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
    player->pause();
    player->seekTo(2.0f);
    player->continuePlay();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
    // A restart from the beginning would report a position near 0 here.
    EXPECT_GE(player->getCurrentPositionMs(), 2000);
    // With nothing loaded it starts the address, and resume does the same.
    player->stop();
    player->continuePlay();
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
    player->stop();
    player->resume();
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
    // The video was stopped, so resume() begins at the start and not at an earlier position.
    EXPECT_LT(player->getCurrentPositionMs(), 1000);
}

TEST_F(VideoPlayerFile, ASeekBeforePlayIsWherePlayStarts) {
    player->setFileName(clip("video_640x360.mp4"));
    player->seekTo(2.0f);
    EXPECT_EQ(player->getCurrentPositionMs(), 2000);
    player->play();
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
    // 2000 ms is picture 60. The range admits picture 59, at about 1967 ms, and a few later ones,
    // as frames may have run before PLAYING was seen.
    EXPECT_GE(player->getPictureTimeMs(), 1960);
    EXPECT_LE(player->getPictureTimeMs(), 2100);
    EXPECT_EQ(pictureDigest(player), expectedDigest());
}

TEST_F(VideoPlayerFile, PausedWhileLoadingItShowsThePictureAndWaits) {
    player->setFileName(clip("video_640x360.mp4"));
    player->play();
    player->pause();
    // A negative time stands for no picture yet. The wait ends when the first one shows, although
    // the video is already paused.
    ASSERT_TRUE(pumpUntil([&] { return player->getPictureTimeMs() >= 0; }));
    pump.frames(10);
    EXPECT_EQ(player->getCurrentPositionMs(), 0);
    // PLAYING is absent because the video was paused before it began; it comes after resume().
    EXPECT_EQ(eventNames(events), "PAUSED");
    player->resume();
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
}

TEST_F(VideoPlayerFile, OffTheStageTheClockStandsWithoutAnEvent) {
    start();
    // Leaving the page gives up the page's reference, so the test holds its own until addChild has
    // taken a new one. Releasing earlier could destroy the player.
    player->retain();
    player->removeFromParentAndCleanup(false);
    const int at = player->getCurrentPositionMs();
    // Thirty frames are a second of frame time, enough to show a clock that went on running.
    pump.frames(30);
    EXPECT_EQ(player->getCurrentPositionMs(), at);
    EXPECT_TRUE(player->isPlaying());
    page->addChild(player);
    player->release();
    ASSERT_TRUE(pumpUntil([&] { return player->getCurrentPositionMs() > at + 300; }));
    EXPECT_EQ(eventNames(events), "PLAYING");
}

TEST_F(VideoPlayerFile, ThePictureFillsTheRectangleOrKeepsItsShape) {
    // The 640 x 360 picture would need 1440 x 810 to keep its shape; the extra 90 in height makes
    // the two modes differ. Filled, the scales are 2.25 across and 2.5 down.
    player->setContentSize(cocos2d::Size(1440, 810 + 90));
    start();
    cocos2d::Sprite* picture = player->getPictureSprite();
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1440.0f / 640);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 900.0f / 360);
    // Both scales become the smaller one, 2.25, without a frame in between. The picture is then
    // 810 high and centred, with 45 free above and below.
    player->setKeepAspectRatioEnabled(true);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1440.0f / 640);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1440.0f / 640);
    EXPECT_FLOAT_EQ(picture->getPositionX(), 720);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 450);
}

namespace {

// One kind of broken file: how to produce it and whether a picture can still come out of it.
struct BrokenFileCase {
    const char* name;
    // Called in the test body, since the folder it writes to belongs to the running test.
    std::function<std::string(const TestFolder&)> make;  // the file's path
    bool playsFirst;  // a picture comes before the end
};

// GoogleTest finds this function by its name and shows the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.name; }

class VideoPlayerBrokenFile : public PlayerPage, public ::testing::WithParamInterface<BrokenFileCase> {
protected:
    TestFolder folder;
};

}  // namespace

TEST_P(VideoPlayerBrokenFile, EndsInOneStoppedAndALogLine) {
    const BrokenFileCase& c = GetParam();
    const std::string path = c.make(folder);
    ::testing::internal::CaptureStderr();
    player->setFileName(path);
    player->play();
    // The result is kept and asserted later: an ASSERT here could leave the test with stderr still
    // captured.
    const bool stopped = pumpUntilEvent(Event::STOPPED);
    pump.frames(10);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stopped) << eventNames(events);
    EXPECT_EQ(count(Event::STOPPED), 1);
    EXPECT_EQ(count(Event::COMPLETED), 0);
    // A file that breaks midway plays first; one that cannot be opened or is refused goes straight
    // to STOPPED.
    EXPECT_EQ(count(Event::PLAYING), c.playsFirst ? 1 : 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NE(log.find("VideoPlayer: "), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Files, VideoPlayerBrokenFile,
    ::testing::Values(
        BrokenFileCase{"Truncated",
                       [](const TestFolder& f) {
                           const std::string bytes = readFile(clip("video_640x360.mp4"));
                           // Multiplies before dividing, as 6 / 10 alone is 0 in whole numbers:
                           // 1001 bytes are cut to 600.
                           f.write("cut.mp4", bytes.substr(0, bytes.size() * 6 / 10));
                           return f.file("cut.mp4");
                       },
                       true},
        BrokenFileCase{"NotAVideo",
                       [](const TestFolder& f) {
                           f.write("junk.mp4", std::string(20000, 'x'));
                           return f.file("junk.mp4");
                       },
                       false},
        BrokenFileCase{"Empty",
                       [](const TestFolder& f) {
                           f.write("empty.mp4", std::string());
                           return f.file("empty.mp4");
                       },
                       false},
        BrokenFileCase{"Missing", [](const TestFolder& f) { return f.file("missing.mp4"); }, false},
        BrokenFileCase{"PictureTooLarge", [](const TestFolder&) { return clip("video_4112x64.mp4"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Pictures of odd and tiny sizes: converted into rows with room to spare
// (the scaler writes whole blocks of pixels) and taken by the texture row by
// row, each one shown is ffmpeg's own.
TEST_F(PlayerPage, OddAndTinyPicturesShowAsFfmpegsOwn) {
    for (const char* name : {"video_444_1x1.mp4", "video_444_2x2.mp4", "video_444_10x6.mp4", "video_444_318x180.mp4",
                             "video_444_1921x1081.mp4", "video_420_10x6.mp4", "video_420_318x180.mp4"}) {
        SCOPED_TRACE(name);
        const auto digests = frameDigests(clip(std::string(name) + ".rgba.md5"));
        ASSERT_EQ(digests.size(), 9u);
        // Without this the PLAYING of the clip before would open the check below too early.
        events.clear();
        player->setFileName(clip(name));
        player->play();
        std::set<int> shown;
        int mismatches = 0;
        int last = -1;
        ASSERT_TRUE(pumpUntil([&] {
            const int ms = player->getPictureTimeMs();
            // Waits for this clip's own PLAYING, so that a picture left from the clip before is
            // not held against the new digests.
            if (count(Event::PLAYING) > 0 && ms != last) {
                last = ms;
                const int index = pictureIndex(ms, kRate);
                shown.insert(index);
                // The range is tested first, so a wrong time counts as a mismatch and never reads
                // outside the nine digests.
                if (index < 0 || index >= 9 || pictureDigest(player) != digests[static_cast<size_t>(index)]) {
                    ++mismatches;
                }
            }
            return count(Event::COMPLETED) > 0;
        }));
        EXPECT_EQ(mismatches, 0);
        EXPECT_TRUE(shown.count(0) && shown.count(8));
    }
}

TEST_F(PlayerPage, OnlyHttpAndHttpsAddressesPlay) {
    const std::string local = clip("video_640x360.mp4");
    // The local forms name a clip that exists, so STOPPED shows the address being refused and not
    // a file being missing.
    const std::vector<std::string> addresses = {"file://" + local, "file:" + local, local,
                                                "ftp://127.0.0.1/v.mp4", "concat:" + local + "|" + local,
                                                "rtmp://127.0.0.1/v", ""};
    for (const std::string& address : addresses) {
        events.clear();
        player->setURL(address);
        player->play();
        // Two frames suffice because the refusal does not wait for a connection.
        pump.frames(2);
        EXPECT_EQ(eventNames(events), "STOPPED") << address;
        EXPECT_FALSE(player->isPlaying()) << address;
    }
}

// With a sound device (SDL's dummy one plays in real time) the sound is the
// clock: the position runs with the sound whatever the frame steps, and
// stands while the video is paused.
TEST_F(VideoPlayerFile, WithSoundThePositionFollowsTheSound) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SetUp turned the sound off, so it is turned on before the clip is loaded; TearDown leaves it
    // on.
    VideoPlayer::setSoundEnabled(true);
    player->setFileName(clip("video_640x360.mp4"));
    player->play();
    ASSERT_TRUE(pumpUntilEvent(Event::PLAYING));
    // Used in place of pumpUntil, whose frames of 1/30 s would move a frame-driven clock about as
    // fast as the sound. Here a step brings 1 ms of frame time but at least 2 ms of real time, so
    // the two clocks drift apart.
    const auto tinySteps = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            pump.step(0.001);  // a millisecond of frame time per step
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    int steps = 0;
    // ++steps > 0 is there to count the calls; the position decides when the wait ends.
    ASSERT_TRUE(tinySteps([&] { return ++steps > 0 && player->getCurrentPositionMs() >= 600; }));
    EXPECT_LT(steps, 600) << "the frame steps alone would need 600 of them";
    player->pause();
    pump.frames(1);
    const int at = player->getCurrentPositionMs();
    steps = 0;
    // Lets 100 steps pass, at least 200 ms of real time and 100 ms of frame time. Either clock
    // running on would exceed the 25 ms allowed below.
    tinySteps([&] { return ++steps > 100; });
    EXPECT_LE(player->getCurrentPositionMs(), at + 25);
    EXPECT_EQ(pictureDigest(player), expectedDigest());
}
