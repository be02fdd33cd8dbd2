// Sound without a sound card: SDL's dummy driver and the effect mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/AudioOutput.h"
#include "audio/SimpleAudioEngine.h"

using CocosDenshion::SimpleAudioEngine;

namespace {

// A mono 16-bit WAV of a constant level.
std::string writeWav(const std::filesystem::path& path, int rate, int frames, int16_t level) {
    // The stream is closed, and so flushed, when it goes out of scope at the return, so a caller
    // can open the finished file at once.
    std::ofstream out(path, std::ios::binary);
    // Both helpers copy the value's bytes in the host's order. WAV fields are little-endian, so
    // the header comes out right on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus 2 per mono
    // frame. For 22050 frames that is 36 + 44100 = 44136.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: one channel of 2 bytes a frame, so 22050 Hz gives 44100. It has to agree
    // with the block size of 2 and the 16 bits written next.
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(static_cast<uint32_t>(frames * 2));
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(level));
    return path.string();
}

// Gives each test the dummy driver and a folder of its own for sound files, and ends the effect
// engine afterwards so that no playing effect reaches the next test.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before a test opens
        // an output or plays an effect. The last argument replaces a value already in the
        // environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test programs running side by side out of each other's files.
        folder_ = std::filesystem::temp_directory_path() / ("engine-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        SimpleAudioEngine::end();
        // With an error code the removal reports a failure instead of throwing, so a leftover
        // folder does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
};

// The device is paused, so only the test calls the ring's consumer.
class PausedOutput : public Audio {
protected:
    void SetUp() override {
        // The base comes first because it chooses the dummy driver, which must be in place before
        // the open below.
        Audio::SetUp();
        ASSERT_TRUE(out.open(48000, 2));
        out.setPaused(true);
        // The device may have called back once before the pause.
        underrunsBefore = out.underruns();
    }
    // Stands in for the device's callback on the test's own thread. The buffer starts as 0xAA,
    // which is neither silence nor a value the tests push, so bytes that fill leaves unwritten
    // would show up in the comparison.
    std::vector<uint8_t> play(std::size_t bytes) {
        std::vector<uint8_t> sound(bytes, 0xAA);
        out.fill(sound.data(), sound.size());
        return sound;
    }
    static std::vector<uint8_t> block(uint8_t value, std::size_t bytes = cocos2d::AudioOutput::kBlockBytes) {
        return std::vector<uint8_t>(bytes, value);
    }
    cocos2d::AudioOutput out;
    // Tests compare against this baseline rather than zero, since a callback before the pause may
    // already have counted an underrun.
    uint64_t underrunsBefore = 0;
};

TEST_F(Audio, OutputRefusesBadFormatsAndBlocksWhileClosed) {
    cocos2d::AudioOutput out;
    EXPECT_FALSE(out.open(0, 2));
    EXPECT_FALSE(out.open(48000, 6));
    std::vector<int16_t> samples(480 * 2, 1000);
    EXPECT_FALSE(out.write(samples.data(), 480)) << "not open";
    ASSERT_TRUE(out.open(48000, 2));
    // Paused before the write, so the device cannot take the sound before its bytes are counted:
    // 480 frames of two 16-bit samples, 1920 bytes.
    out.setPaused(true);
    EXPECT_TRUE(out.write(samples.data(), 480));
    EXPECT_EQ(out.queuedBytes(), samples.size() * 2);
    EXPECT_FALSE(out.write(nullptr, 10));
    // push takes at most one block and refuses a longer one whole. write is the call that spreads
    // a longer sound over several blocks.
    std::vector<uint8_t> tooLong(cocos2d::AudioOutput::kBlockBytes + 1);
    EXPECT_EQ(out.push(tooLong.data(), tooLong.size()), cocos2d::AudioOutput::Push::Dropped);
    out.close();
    EXPECT_FALSE(out.write(samples.data(), 480));
}

TEST_F(PausedOutput, BlocksPlayInOrderAcrossAnyLengthThenSilence) {
    // The vector behind each pointer dies with its statement, so the plays further down depend on
    // the ring holding the bytes itself.
    for (uint8_t value : {1, 2, 3}) ASSERT_EQ(out.push(block(value).data(), 4096), cocos2d::AudioOutput::Push::Queued);
    EXPECT_EQ(out.queuedBlocks(), 3u);
    const auto first = play(1000); // shorter than a block
    EXPECT_EQ(first, block(1, 1000));
    // 1000 bytes of the first block are gone, so this takes its last 3096 and then 1000 of the
    // second.
    const auto across = play(4096); // the rest of the first and most of the second
    EXPECT_EQ(std::vector<uint8_t>(across.begin(), across.begin() + 3096), block(1, 3096));
    EXPECT_EQ(std::vector<uint8_t>(across.begin() + 3096, across.end()), block(2, 1000));
    EXPECT_EQ(out.underruns(), underrunsBefore);
    // 8192 bytes are asked for and 7192 are left: 3096 of the second block and 4096 of the third.
    // The last 1000 must be written as zeros.
    const auto dry = play(4096 * 2); // the end of the second, the third, then nothing
    EXPECT_EQ(dry[0], 2);
    EXPECT_EQ(dry[3096], 3);
    EXPECT_EQ(std::vector<uint8_t>(dry.begin() + 3096 + 4096, dry.end()), block(0, 1000)) << "silence, not stale bytes";
    // A fill that runs dry counts as one underrun, however many bytes it lacked.
    EXPECT_EQ(out.underruns(), underrunsBefore + 1);
    EXPECT_EQ(out.blocksPlayed(), 3u);
    EXPECT_EQ(play(64), block(0, 64));
}

TEST_F(PausedOutput, AFullRingDropsTheNewBlockAndEveryWaitingOneBeforeTheNextIsPlayed) {
    using Push = cocos2d::AudioOutput::Push;
    for (std::size_t i = 0; i < cocos2d::AudioOutput::kMaxWaitingBlocks; ++i) {
        ASSERT_EQ(out.push(block(7).data(), 4096), Push::Queued) << i;
    }
    EXPECT_EQ(out.push(block(8).data(), 4096), Push::Overflow) << "the thirteenth block";
    EXPECT_EQ(out.push(block(9).data(), 4096), Push::Dropped) << "the burst goes on until the flush";
    // The consumer's next fill does the flush. Three blocks are asked for while twelve were
    // waiting, so silence throughout shows that the old ones were discarded rather than played
    // late.
    EXPECT_EQ(play(4096 * 3), block(0, 4096 * 3)) << "none of the dropped blocks is heard";
    EXPECT_EQ(out.queuedBlocks(), 0u);
    ASSERT_EQ(out.push(block(5).data(), 4096), Push::Queued) << "after the flush blocks queue again";
    EXPECT_EQ(play(4096), block(5));
}

TEST_F(PausedOutput, ClearDropsWhatWaitsAndKeepsWhatComesAfter) {
    for (uint8_t value : {1, 1, 1}) ASSERT_EQ(out.push(block(value).data(), 4096), cocos2d::AudioOutput::Push::Queued);
    out.clear(); // a video's seek
    EXPECT_EQ(out.queuedBlocks(), 0u) << "what the flush drops no longer counts";
    EXPECT_EQ(out.queuedBytes(), 0u);
    // Pushed after the clear but before any fill. The flush must stop at the blocks that waited
    // when clear was called, or this one would be lost too.
    ASSERT_EQ(out.push(block(2).data(), 4096), cocos2d::AudioOutput::Push::Queued);
    EXPECT_EQ(out.queuedBytes(), 4096u);
    EXPECT_EQ(play(4096), block(2));
    EXPECT_EQ(play(64), block(0, 64));
}

TEST_F(Audio, ALargerLatencyBudgetGivesALargerRing) {
    cocos2d::AudioOutput stream;
    ASSERT_TRUE(stream.open(48000, 2));
    EXPECT_EQ(stream.capacityBlocks(), cocos2d::AudioOutput::kMaxWaitingBlocks);
    stream.close(); // the dummy driver opens one device at a time
    cocos2d::AudioOutput video;
    // The budget is set before open, where the ring gets its size. A second is 48000 * 4 = 192000
    // bytes, or 46.9 blocks of 4096, rounded up to 47.
    video.setMaxLatencyMs(1000); // a second of 48 kHz stereo: 47 blocks
    ASSERT_TRUE(video.open(48000, 2));
    EXPECT_EQ(video.capacityBlocks(), 47u);
    video.setPaused(true);
    std::vector<int16_t> second(48000 * 2, 100);
    EXPECT_TRUE(video.write(second.data(), 48000)) << "a second queues whole";
    EXPECT_EQ(video.queuedBytes(), second.size() * 2);
}

TEST_F(PausedOutput, APrimedOutputWaitsForItsCushionAfterTheStartAndAfterEveryGap) {
    out.setPrimeBlocks(2);
    ASSERT_EQ(out.push(block(1).data(), 4096), cocos2d::AudioOutput::Push::Queued);
    // The fill gives silence but leaves block 1 in the ring, and it is the first heard once block
    // 2 completes the cushion.
    EXPECT_EQ(play(4096), block(0)) << "one block is no cushion yet";
    ASSERT_EQ(out.push(block(2).data(), 4096), cocos2d::AudioOutput::Push::Queued);
    EXPECT_EQ(play(4096), block(1));
    // Only one block waits here and it still plays: the cushion is needed to start, not to go on.
    EXPECT_EQ(play(4096), block(2));
    // Running dry sets the wait again, so block 3 alone stays silent until block 4 joins it.
    const auto dry = play(4096);
    EXPECT_EQ(dry, block(0));
    ASSERT_EQ(out.push(block(3).data(), 4096), cocos2d::AudioOutput::Push::Queued);
    EXPECT_EQ(play(4096), block(0)) << "after the gap the cushion is built again";
    ASSERT_EQ(out.push(block(4).data(), 4096), cocos2d::AudioOutput::Push::Queued);
    EXPECT_EQ(play(4096), block(3));
}

TEST_F(PausedOutput, VolumeScalesTheSamplesAsTheyArePlayed) {
    std::vector<int16_t> samples(1024 * 2, 10000);
    ASSERT_TRUE(out.write(samples.data(), 1024));
    // Set after the write, so the samples already wait at full level. Reading 5000 from 10000
    // shows that the scaling happens in fill.
    out.setVolume(0.5f);
    const auto sound = play(4096);
    int16_t first;
    std::memcpy(&first, sound.data(), sizeof first);
    EXPECT_EQ(first, 5000);
    EXPECT_FLOAT_EQ(out.getVolume(), 0.5f);
}

TEST_F(Audio, EffectsDecodeToStereoAtTheMixRateAndMix) {
    const std::string half = writeWav(folder_ / "half.wav", 22050, 22050, 8000); // one second
    std::vector<int16_t> samples = SimpleAudioEngine::decodeFile(half);
    // One second at 22050 Hz mono becomes about 44100 stereo frames, or 88200 samples. The margin
    // leaves room for what resampling adds or loses at the ends.
    ASSERT_NEAR(static_cast<double>(samples.size()), 44100.0 * 2, 2000);
    EXPECT_NEAR(samples[samples.size() / 2], 8000, 50);
    EXPECT_TRUE(SimpleAudioEngine::decodeFile((folder_ / "missing.wav").string()).empty());
    std::ofstream(folder_ / "junk.mp3") << "not a sound";
    EXPECT_TRUE(SimpleAudioEngine::decodeFile((folder_ / "junk.mp3").string()).empty());

    auto* engine = SimpleAudioEngine::getInstance();
    // An id of 0 means that nothing was started.
    EXPECT_EQ(engine->playEffect((folder_ / "junk.mp3").string()), 0u);
    unsigned int a = engine->playEffect(half, false, 1.0f, 0.0f, 1.0f);
    unsigned int b = engine->playEffect(half, false, 1.0f, -1.0f, 0.5f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    // Mixing here, not on the device's thread: stop the device's own pulls.
    engine->pauseAllEffects();
    engine->resumeEffect(a);
    engine->resumeEffect(b);
    std::vector<int16_t> out(2 * 256);
    engine->mix(out.data(), 256);
    // The centred effect gives its full 8000 to both sides. The second, at half gain and panned
    // fully left, adds 4000 to the left and nothing to the right.
    EXPECT_NEAR(out[0], 8000 + 4000, 200) << "left: both";
    EXPECT_NEAR(out[1], 8000, 200) << "right: the first only, the second is panned left";
    engine->stopEffect(a);
    EXPECT_FALSE(engine->isEffectPlaying(a));
    EXPECT_TRUE(engine->isEffectPlaying(b));
    // A full second of frames on top of the 256 already mixed is more than the second effect has
    // left, so it ends inside this call.
    std::vector<int16_t> rest(2 * 44100);
    engine->mix(rest.data(), 44100);
    EXPECT_FALSE(engine->isEffectPlaying(b)) << "an effect that ran out is gone";
}

} // namespace
