// The decode benchmark: its arithmetic on a fake clock, a failing decoder,
// the built-in sample, and a real run with the stream's H.265 decoder.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "lobby/CPUScoreTest.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"
#include "tarnix/decoder/MediaTypes.h"

namespace {

class CountingDecoder : public Tarnix::I_VideoDecoder {
public:
    CountingDecoder(int* calls, int answer) : calls_(calls), answer_(answer) {}
    int DecodeVideo(const Tarnix::Video_DATA_IN* in, Tarnix::Video_DATA_OUT*) override {
        ++*calls_;
        EXPECT_EQ(in->pData, cpuScoreSample());
        EXPECT_EQ(static_cast<std::size_t>(in->nDataLen), cpuScoreSampleLength());
        return answer_;
    }
    void setDeocdeErrorCallback(std::function<void(int)>) override {}
    void SetOutputSize(int, int) override {}
    void Flush() override {}

private:
    int* calls_;
    int answer_;
};

// Ticks read in turn; the last one repeats.
std::function<std::int64_t()> ticksOf(std::deque<std::int64_t> readings) {
    auto left = std::make_shared<std::deque<std::int64_t>>(std::move(readings));
    return [left] {
        const std::int64_t now = left->front();
        if (left->size() > 1) left->pop_front();
        return now;
    };
}

TEST(CPUScoreTestTest, ScoresAHundredTimesTheDecodesPerSecondOfTheWindow) {
    struct Case {
        const char* what;
        int answer;  // what the decoder says
        std::deque<std::int64_t> ticks;
        int decodes;
        int score;
    };
    // 250 decodes: the start, 249 readings within the window, the 250th past it, then the end.
    std::deque<std::int64_t> quarterSecondSteps{0};
    for (int i = 1; i < 250; ++i) quarterSecondSteps.push_back(4 * i);
    quarterSecondSteps.push_back(1001);
    quarterSecondSteps.push_back(1003);
    const Case cases[] = {
        {"250 decodes in 1003 ms", 0, quarterSecondSteps, 250, 24925},
        {"a decoder that fails every call still counts", -1, quarterSecondSteps, 250, 24925},
        {"one long decode", 0, {100, 1300, 1300}, 1, 83},
        {"no time measured", 0, {500, 1600, 500}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        CPUScoreTestEnvironment environment;
        environment.makeDecoder = [&] { return std::make_unique<CountingDecoder>(&calls, c.answer); };
        environment.ticks = ticksOf(c.ticks);
        EXPECT_EQ(CPUScoreTest(environment), c.score);
        EXPECT_EQ(calls, c.decodes);
    }
}

TEST(CPUScoreTestTest, TheSampleIsOneKeyPictureOfTheStreamsSize) {
    const unsigned char* data = cpuScoreSample();
    const std::size_t length = cpuScoreSampleLength();
    ASSERT_GT(length, 16000u);
    ASSERT_LT(length, 64000u);
    // NAL unit types after each start code: parameter sets, then one IDR slice.
    std::vector<int> types;
    for (std::size_t i = 0; i + 3 < length; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            types.push_back((data[i + 3] >> 1) & 0x3f);
            i += 3;
        }
    }
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0], 32);
    EXPECT_EQ(types[1], 33);
    EXPECT_EQ(types[2], 34);
    EXPECT_TRUE(types[3] == 19 || types[3] == 20) << types[3];

    int error = 0;
    Tarnix::FFMpegH265Decoder decoder(Tarnix::OutVideoType_RGBA, 2, error);
    ASSERT_EQ(error, 0);
    Tarnix::Video_DATA_IN in;
    in.pData = data;
    in.nDataLen = static_cast<int>(length);
    Tarnix::Video_DATA_OUT out;
    ASSERT_EQ(decoder.DecodeVideo(&in, &out), 0);
    EXPECT_EQ(out.width, 1024);
    EXPECT_EQ(out.height, 576);
}

TEST(CPUScoreTestTest, TheRealDecoderGivesAPositiveScoreInAboutASecond) {
    const auto start = std::chrono::steady_clock::now();
    const int score = CPUScoreTest();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GT(score, 0);
    EXPECT_GE(took, std::chrono::milliseconds(1000)) << "the window is just over a second";
}

}  // namespace
