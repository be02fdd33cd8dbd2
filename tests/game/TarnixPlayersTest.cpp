// The stream's outputs on their own: the picture sprite fed from another
// thread, and the sound through SDL's disk driver, whose file is what a
// speaker would have played.
#include "api_support/WebApiTestSupport.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "game/TarnixAudioPlayer.h"
#include "platform/System.h"
#include "game/TarnixVideoPlayer.h"
#include "gameserver/Clip.h"

#include "platform/CCFrameWake.h"
#include "renderer/CCTexture2D.h"
#include "tarnix/decoder/FFMpegAACDecoder.h"
#include "testing/FramePump.h"
#include "ui/Toast.h"
#include "ui/ZervaScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The frame only borrows the vector's memory, so the vector must outlive every use of the frame.
// nDataLen counts the whole buffer, row padding included, while lineSize is the bytes from one row
// to the next: 16 for four tightly packed RGBA pixels.
Tarnix::Video_DATA_OUT frameOf(std::vector<std::uint8_t>& pixels, int width, int height, int lineSize) {
    Tarnix::Video_DATA_OUT frame;
    frame.width = width;
    frame.height = height;
    frame.type = Tarnix::OutVideoType_RGBA;
    frame.pData = pixels.data();
    frame.nDataLen = static_cast<int>(pixels.size());
    frame.nLineSize = lineSize;
    return frame;
}

// render() only hands a picture over, from whichever thread; update() moves it to the texture. The
// texture's generation serves as a count of uploads, which tells a skipped update from one that
// uploaded equal pixels.
TEST(TarnixVideoPlayer, ShowsTheNewestFrameOfItsSizeAtTheNextUpdateAndWakesTheLoop) {
    cocos2d::testing::FramePump pump;
    TarnixVideoPlayer* player = TarnixVideoPlayer::create(4, 2);
    ASSERT_NE(player, nullptr);
    // This player never joins a scene, so the test holds its own reference until the end and calls
    // update() by hand.
    player->retain();
    EXPECT_EQ(TarnixVideoPlayer::create(0, 2), nullptr);
    const auto& shown = player->getTexture()->getPixels();
    EXPECT_EQ(shown, std::vector<unsigned char>(4 * 2 * 4, 0)) << "transparent black before the first frame";
    EXPECT_EQ(player->getContentSize(), cocos2d::Size(4, 2));

    // Uses up any wake already pending, so that the one checked after the join can only come from
    // the two renders.
    cocos2d::FrameWake::take();
    std::vector<std::uint8_t> first(4 * 2 * 4, 1), second(4 * 2 * 4, 2);
    // Rows padded to 24 bytes: only 16 of each are the picture.
    std::vector<std::uint8_t> padded(24 * 2, 9);
    // Bytes 16 to 23 of each row stay 9. A copy that ignored the stride would take bytes 16 to 31
    // as the second row and show eight of those nines.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x) padded[static_cast<std::size_t>(y * 24 + x)] = 3;
    std::thread decoder([&] {
        auto a = frameOf(first, 4, 2, 16);
        auto b = frameOf(second, 4, 2, 16);
        player->render(&a);
        player->render(&b); // before the next engine frame: only the newest counts
    });
    // Once joined, both pictures have been handed over and none is still on its way when the
    // checks below run.
    decoder.join();
    EXPECT_TRUE(cocos2d::FrameWake::take()) << "a new picture asks for a frame at once";
    // Two pictures were rendered, yet the single update below raises this by one, not two: the
    // first was replaced before it reached the texture.
    const auto generation = player->getTexture()->getGeneration();
    player->update(0);
    EXPECT_EQ(player->getTexture()->getPixels(), second);
    EXPECT_EQ(player->getTexture()->getGeneration(), generation + 1);
    player->update(0);
    EXPECT_EQ(player->getTexture()->getGeneration(), generation + 1) << "no new frame, no upload";

    auto rows = frameOf(padded, 4, 2, 24);
    player->render(&rows);
    player->update(0);
    EXPECT_EQ(player->getTexture()->getPixels(), std::vector<unsigned char>(4 * 2 * 4, 3));

    // Each of these breaks one condition for a 4 x 2 player: a picture 8 wide, a type other than
    // RGBA, and 20 bytes where two rows of 16 need 32.
    std::vector<std::uint8_t> big(8 * 2 * 4, 5);
    auto wrongSize = frameOf(big, 8, 2, 32);
    auto wrongKind = frameOf(first, 4, 2, 16);
    wrongKind.type = Tarnix::OutVideoType_YUV420P;
    auto shortData = frameOf(first, 4, 2, 16);
    shortData.nDataLen = 20;
    for (auto* bad : {&wrongSize, &wrongKind, &shortData}) player->render(bad);
    player->render(nullptr);
    // The three bad frames and the null make four. The rendered count is three because it includes
    // the picture that was replaced before any update took it.
    EXPECT_EQ(player->getFramesRefused(), 4u);
    EXPECT_EQ(player->getFramesRendered(), 3u);
    // An unchanged generation after another update shows that a refused frame leaves nothing
    // waiting and the last good picture stays.
    const auto kept = player->getTexture()->getGeneration();
    player->update(0);
    EXPECT_EQ(player->getTexture()->getGeneration(), kept);
    player->release();
}

// Between pictures the player leaves a resting loop alone: a picture handed
// over asks for the frame that takes it.
TEST(TarnixVideoPlayer, BetweenPicturesItLetsTheLoopRestAndAPictureNeedsOneFrame) {
    cocos2d::testing::FramePump pump;
    auto* scene = cocos2d::Scene::create();
    cocos2d::Director::getInstance()->runWithScene(scene);
    TarnixVideoPlayer* player = TarnixVideoPlayer::create(4, 2);
    ASSERT_NE(player, nullptr);
    scene->addChild(player);
    // Lets the scene start and the player settle first, so that the scheduler's answer below is
    // that of an idle player.
    pump.frames(2);
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    EXPECT_GT(scheduler->secondsUntilDue(), 0);
    std::vector<std::uint8_t> pixels(4 * 2 * 4, 7);
    std::thread decoder([&] {
        auto frame = frameOf(pixels, 4, 2, 16);
        player->render(&frame);
    });
    decoder.join();
    // Zero means something is due now. The one frame that follows must both upload the picture and
    // bring the wait back above zero.
    EXPECT_EQ(scheduler->secondsUntilDue(), 0) << "a picture waits";
    pump.frames(1);
    EXPECT_EQ(player->getTexture()->getPixels(), pixels);
    EXPECT_GT(scheduler->secondsUntilDue(), 0);
}

TEST(TarnixVideoPlayer, ASharedPlayerIsKeptAliveUntilItsLastOwnerGoes) {
    cocos2d::testing::FramePump pump;
    std::shared_ptr<Tarnix::I_VideoRender> owner = TarnixVideoPlayer::createShared(16, 16);
    // A plain pointer beside the shared one, for reading the reference count after the owner has
    // been moved away.
    auto* node = dynamic_cast<TarnixVideoPlayer*>(owner.get());
    ASSERT_NE(node, nullptr);
    pump.frames(1); // the autorelease pool lets go of its share
    EXPECT_EQ(node->getReferenceCount(), 1u) << "the owner's retain";
    // Without this reference the owner's release would destroy the node, and the counts below
    // would read freed memory. It makes the count two: the owner's and the test's.
    node->retain();
    // The owner is moved into the thread, so its last reference ends there and not here. The
    // lambda is mutable because reset() changes the captured pointer.
    std::thread([moved = std::move(owner)]() mutable { moved.reset(); }).join();
    EXPECT_EQ(node->getReferenceCount(), 2u) << "a release from another thread waits for the UI thread";
    pump.frames(1);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
}

// Power of one frequency in the samples (Goertzel), relative to their energy.
double relativePower(const std::vector<std::int16_t>& samples, double frequency, int rate) {
    // The recurrence below keeps only two past values and resonates at the wanted frequency, so a
    // single pass gives that frequency's power without a full transform.
    const double k = 2.0 * std::cos(2.0 * M_PI * frequency / rate);
    double s1 = 0, s2 = 0, energy = 0;
    for (std::int16_t v : samples) {
        const double s0 = v + k * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += static_cast<double>(v) * v;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    // Dividing by energy times length removes loudness and duration. A pure tone of amplitude A
    // over N samples has power (AN/2)² and energy A²N/2, which gives 0.5; other frequencies come
    // out near 0. Silence has no energy and gives 0 instead of a division by zero.
    return energy > 0 ? power / (energy * static_cast<double>(samples.size())) : 0.0;
}

// SDL's disk driver writes what it plays to a file, at the speed of a
// sound card.
class DiskSound : public webapi_test::WebApiFixture {
protected:
    void SetUp() override {
        WebApiFixture::SetUp();
        // The process id keeps test processes running side by side from writing to the same file.
        file = std::filesystem::path(webapi_test::scratchRoot()) / ("sound-" + std::to_string(::getpid()) + ".raw");
        std::filesystem::remove(file);
        // Set before a test makes its player, because SDL reads these variables when it starts the
        // driver and opens the device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_DISKAUDIODELAY");
        // Later tests in this process get SDL's soundless driver, not the disk driver or a real
        // sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove(file);
        WebApiFixture::TearDown();
    }
    // Blocks of the test tone, as the stream's decoder makes them.
    static std::vector<std::vector<std::uint8_t>> toneBlocks(int& rate) {
        zerva_test::AudioClip clip;
        std::string error;
        EXPECT_TRUE(clip.load(zerva_test::tonePath(), &error)) << error;
        int openError = 0;
        Tarnix::FFMpegAACDecoder decoder(Tarnix::OutAudioType_PCM16, openError);
        std::vector<std::vector<std::uint8_t>> blocks;
        for (const auto& frame : clip.frames()) {
            Tarnix::Audio_DATA_IN in;
            in.pData = clip.data(frame);
            in.nDataLen = static_cast<int>(frame.size);
            decoder.DecodeAudio(&in);
            Tarnix::Audio_DATA_OUT out;
            // One packet may yield no block or several, so the decoder is drained before the next
            // goes in. The bytes are copied out, and rate keeps the caller's value if nothing is
            // decoded.
            while (decoder.ReadBlock(&out)) {
                blocks.emplace_back(out.pData, out.pData + out.nDataLen);
                rate = out.nSampleRate;
            }
        }
        return blocks;
    }
    static Tarnix::Audio_DATA_OUT blockOf(std::vector<std::uint8_t>& bytes, int rate) {
        Tarnix::Audio_DATA_OUT out;
        out.nSampleRate = rate;
        out.nChannels = 2;
        out.pData = bytes.data();
        out.nDataLen = static_cast<int>(bytes.size());
        return out;
    }
    // Plays blocks in time, keeping a few ahead of the device like a stream.
    static void playInTime(TarnixAudioPlayer& player, std::vector<std::vector<std::uint8_t>>& blocks, std::size_t from,
                           std::size_t count, int rate) {
        // Waiting until fewer than four blocks are queued stays far below the thirteen at which
        // the player drops everything. A paused player or one without a device is not waited for,
        // and after the deadline the block is handed over anyway. Indexes past the end wrap round
        // to the first block.
        for (std::size_t i = from; i < from + count; ++i) {
            auto block = blockOf(blocks[i % blocks.size()], rate);
            const auto deadline = Clock::now() + cocos2d::testing::kPatience;
            while (player.getDevicePlayer() && !player.isPaused() &&
                   player.getDevicePlayer()->getOutput().queuedBlocks() >= 4 && Clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            player.PlayAudio(&block);
        }
    }
    std::vector<std::int16_t> leftChannel() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> left;
        // A stereo sample takes four bytes, left in the first two and right in the last two. The
        // bound leaves out an incomplete sample at the end of the file.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            std::int16_t v;
            std::memcpy(&v, bytes.data() + i, 2);
            left.push_back(v);
        }
        return left;
    }
    // Sleeps between checks and runs no frames, so it suits conditions that the device's own
    // thread brings about, not those that need the UI thread.
    static bool waitFor(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + cocos2d::testing::kPatience;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::filesystem::path file;
};

TEST_F(DiskSound, TheToneIsHeardAndAPauseIsSilence) {
    int rate = 0;
    auto blocks = toneBlocks(rate);
    // Blocks 0 to 40 are used below, 1 + 30 + 10 of them, so with at least 41 the tone never wraps
    // round.
    ASSERT_GT(blocks.size(), 40u);
    ASSERT_EQ(rate, 48000);
    std::uint64_t silentCallbacks = 0;
    {
        // The player lives in an inner scope so that its device is gone before the file is read.
        TarnixAudioPlayer player;
        auto first = blockOf(blocks[0], rate);
        player.PlayAudio(&first); // makes the device; lost while it opens
        ASSERT_NE(player.getDevicePlayer(), nullptr);
        ASSERT_TRUE(waitFor([&] { return !player.getDevicePlayer()->isClosed(); }));
        playInTime(player, blocks, 1, 30, rate); // about 0.64 s
        player.PauseAudio();
        const auto& output = player.getDevicePlayer()->getOutput();
        playInTime(player, blocks, 31, 10, rate); // lost: paused
        const std::uint64_t before = output.underruns();
        // An underrun is a callback that found no block and wrote silence. Six or more of them
        // after the queue has emptied give a stretch of silence long enough to measure.
        ASSERT_TRUE(waitFor([&] { return output.queuedBlocks() == 0 && output.underruns() >= before + 6; }));
        silentCallbacks = output.underruns() - before;
    }
    const auto left = leftChannel();
    ASSERT_GT(left.size(), 48000u / 2) << "half a second of the tone at least";
    const std::vector<std::int16_t> played(left.begin(), left.begin() + 24000);
    std::vector<std::int16_t> heard;
    for (std::int16_t v : played)
        if (v != 0 || !heard.empty()) heard.push_back(v); // from the first sound on
    // 9600 samples are 0.2 s, which puts 300, 440 and 1000 Hz all on whole numbers of cycles (60,
    // 88 and 200), so the tone hardly leaks into the other two.
    ASSERT_GT(heard.size(), 9600u);
    heard.resize(9600);
    EXPECT_GT(relativePower(heard, 440, rate), 0.3);
    EXPECT_LT(relativePower(heard, 1000, rate), 0.01);
    EXPECT_LT(relativePower(heard, 300, rate), 0.01);
    // With six callbacks this is (6 - 2) * 1024 = 4096 samples. The wait above guarantees at least
    // six, so the unsigned subtraction cannot wrap.
    const std::size_t silentSamples = static_cast<std::size_t>(silentCallbacks - 2) * 1024; // the first may be partly sound, the last not yet written
    ASSERT_GT(left.size(), silentSamples);
    const std::vector<std::int16_t> tail(left.end() - static_cast<std::ptrdiff_t>(silentSamples), left.end());
    EXPECT_EQ(tail, std::vector<std::int16_t>(silentSamples, 0)) << "after the pause: silence";
}

TEST_F(DiskSound, TheGameVolumeAtZeroSilencesTheToneAndComesBack) {
    int rate = 0;
    auto blocks = toneBlocks(rate);
    ASSERT_GT(blocks.size(), 40u);
    System::setGameVolume(0);
    {
        TarnixAudioPlayer player;
        auto first = blockOf(blocks[0], rate);
        player.PlayAudio(&first);
        ASSERT_NE(player.getDevicePlayer(), nullptr);
        ASSERT_TRUE(waitFor([&] { return !player.getDevicePlayer()->isClosed(); }));
        playInTime(player, blocks, 1, 20, rate);
        const auto& output = player.getDevicePlayer()->getOutput();
        ASSERT_TRUE(waitFor([&] { return output.queuedBlocks() == 0; }));
    }
    // The volume is shared by the whole process, so it is put back for the tests that follow.
    System::setGameVolume(100);
    const auto left = leftChannel();
    // Without this an empty file would pass the next check, as zero silent samples out of zero.
    ASSERT_GT(left.size(), 9600u) << "the device played";
    EXPECT_EQ(std::count(left.begin(), left.end(), std::int16_t{0}), static_cast<std::ptrdiff_t>(left.size()))
        << "every sample silent at volume 0";
    EXPECT_EQ(System::getGameVolume(), 100);
}

TEST_F(DiskSound, ThirteenBlocksAtOnceAreAllDroppedWithOneWarningAndNoneIsHeard) {
    // The device takes a block only once a second, so the burst is not drained.
    setenv("SDL_DISKAUDIODELAY", "1000", 1);
    webapi_test::LogCapture log;
    {
        TarnixAudioPlayer player;
        // 4096 bytes are 1024 stereo samples, each 0x1234 in little-endian order on both channels,
        // a value that silence cannot be mistaken for.
        std::vector<std::uint8_t> marker(4096);
        for (std::size_t i = 0; i < marker.size(); i += 2) {
            marker[i] = 0x34;
            marker[i + 1] = 0x12;
        }
        auto block = blockOf(marker, 48000);
        player.PlayAudio(&block);
        ASSERT_TRUE(waitFor([&] { return !player.getDevicePlayer()->isClosed(); }));
        const auto& output = player.getDevicePlayer()->getOutput();
        // Each callback either plays a block or underruns, so the sum counts callbacks whichever
        // way they go. Once it has grown, the device has asked for sound after the burst and still
        // played none of it.
        const std::uint64_t callbacks = output.underruns() + output.blocksPlayed();
        for (int i = 0; i < 13; ++i) player.PlayAudio(&block);
        EXPECT_EQ(output.queuedBlocks(), 0u) << "all thirteen are gone, though the flush is still pending";
        ASSERT_TRUE(waitFor([&] { return output.underruns() + output.blocksPlayed() > callbacks; }));
        EXPECT_EQ(output.queuedBlocks(), 0u);
        EXPECT_EQ(output.blocksPlayed(), 0u);
        std::vector<std::uint8_t> wrong(100);
        auto small = blockOf(wrong, 48000);
        player.PlayAudio(&small);
    }
    int warnings = 0;
    bool sizeError = false;
    for (const auto& line : log.lines()) {
        if (line.find("WindowsAudioPlayer There is Many Block, Drop All") != std::string::npos) ++warnings;
        if (line.find("WindowsAudioPlayer AudioBufferSize Failure[100]") != std::string::npos) sizeError = true;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(sizeError);
    for (std::int16_t v : leftChannel()) ASSERT_NE(v, 0x1234) << "a dropped block was played";
}

TEST_F(DiskSound, ADeviceThatCannotOpenIsToldOnceAndLosesEveryLaterBlockSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    runPage(ZervaScene::create());
    webapi_test::LogCapture log;
    auto toasts = [] {
        std::vector<std::string> texts;
        for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* toast = dynamic_cast<Toast*>(child)) texts.push_back(webapi_test::textOf(toast));
        return texts;
    };
    {
        TarnixAudioPlayer player;
        std::vector<std::uint8_t> bytes(4096, 1);
        auto block = blockOf(bytes, 48000);
        player.PlayAudio(&block);
        // Pumps frames instead of sleeping, so that the UI thread's work, the toast included, gets
        // done while waiting.
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
        EXPECT_EQ(toasts(), (std::vector<std::string>{
                                "WindowsAudioPlayer SDL_OpenAudioDevice execute error, error code[-1]"}));
        EXPECT_TRUE(player.getDevicePlayer()->isClosed());
        // Twenty is more than the thirteen that set off the drop warning, so a player that still
        // queued blocks would show up in the log check below.
        for (int i = 0; i < 20; ++i) player.PlayAudio(&block);
        EXPECT_EQ(player.getDevicePlayer()->getOutput().queuedBlocks(), 0u);
    } // ends at once: the device's thread has already ended
    pump.frames(2);
    EXPECT_EQ(toasts().size(), 1u) << "no second attempt";
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("There is Many Block"), std::string::npos) << line;
    leavePage();
}

} // namespace
