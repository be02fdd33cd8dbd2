// Sound without a sound card: SDL's dummy driver and the effect mixer.
#include <gtest/gtest.h>

#include <cstdlib>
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
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(static_cast<uint32_t>(frames * 2));
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(level));
    return path.string();
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = std::filesystem::temp_directory_path() / ("engine-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        SimpleAudioEngine::end();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
};

TEST_F(Audio, OutputQueuesBlocksAndDropsABacklog) {
    cocos2d::AudioOutput out;
    EXPECT_FALSE(out.open(0, 2));
    EXPECT_FALSE(out.open(48000, 6));
    ASSERT_TRUE(out.open(48000, 2));
    out.setPaused(true);
    std::vector<int16_t> block(480 * 2, 1000); // 10 ms
    EXPECT_TRUE(out.write(block.data(), 480));
    EXPECT_EQ(out.queuedBytes(), block.size() * 2);
    out.setMaxLatencyMs(50);
    for (int i = 0; i < 20; ++i) out.write(block.data(), 480);
    EXPECT_LE(out.queuedBytes(), 48000u * 4 * 60 / 1000) << "a backlog over the latency budget is dropped";
    EXPECT_FALSE(out.write(nullptr, 10));
    out.close();
    EXPECT_FALSE(out.write(block.data(), 480));
}

TEST_F(Audio, EffectsDecodeToStereoAtTheMixRateAndMix) {
    const std::string half = writeWav(folder_ / "half.wav", 22050, 22050, 8000); // one second
    std::vector<int16_t> samples = SimpleAudioEngine::decodeFile(half);
    ASSERT_NEAR(static_cast<double>(samples.size()), 44100.0 * 2, 2000);
    EXPECT_NEAR(samples[samples.size() / 2], 8000, 50);
    EXPECT_TRUE(SimpleAudioEngine::decodeFile((folder_ / "missing.wav").string()).empty());
    std::ofstream(folder_ / "junk.mp3") << "not a sound";
    EXPECT_TRUE(SimpleAudioEngine::decodeFile((folder_ / "junk.mp3").string()).empty());

    auto* engine = SimpleAudioEngine::getInstance();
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
    EXPECT_NEAR(out[0], 8000 + 4000, 200) << "left: both";
    EXPECT_NEAR(out[1], 8000, 200) << "right: the first only, the second is panned left";
    engine->stopEffect(a);
    EXPECT_FALSE(engine->isEffectPlaying(a));
    EXPECT_TRUE(engine->isEffectPlaying(b));
    std::vector<int16_t> rest(2 * 44100);
    engine->mix(rest.data(), 44100);
    EXPECT_FALSE(engine->isEffectPlaying(b)) << "an effect that ran out is gone";
}

} // namespace
