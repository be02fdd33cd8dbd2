// Decoders against ffmpeg's own digests of the generated clips.
#include "tarnix/decoder/FFMpegAACDecoder.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"

#include "gameserver/Clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <memory>
#include <vector>

using namespace zerva_test;

namespace {

struct DecodeCase {
    VideoCodec codec;
    Tarnix::OutVideoType type;
    const char* digests;
};

std::unique_ptr<Tarnix::FFMpegVideoDecoder> makeDecoder(VideoCodec codec, Tarnix::OutVideoType type, unsigned threads,
                                                        int& error) {
    if (codec == VideoCodec::H265) return std::make_unique<Tarnix::FFMpegH265Decoder>(type, threads, error);
    return std::make_unique<Tarnix::FFMpegH264Decoder>(type, threads, error);
}

// Stable test names in ctest (the default printer shows the bytes, pointers included).
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.digests; }

class DecoderMatchesFfmpeg : public ::testing::TestWithParam<DecodeCase> {};

}  // namespace

TEST_P(DecoderMatchesFfmpeg, EveryFrameOfTheClipIsBitExact) {
    const DecodeCase& c = GetParam();
    VideoClip clip;
    std::string error;
    ASSERT_TRUE(clip.load(clipPath(c.codec, 1280, 720), c.codec, &error)) << error;
    const auto expected = readFrameDigests(clipPath(c.codec, 1280, 720) + c.digests);
    ASSERT_EQ(expected.size(), clip.units().size());

    int openError = -1;
    auto decoder = makeDecoder(c.codec, c.type, 4, openError);
    ASSERT_EQ(openError, 0);
    int fatal = 0;
    decoder->setDeocdeErrorCallback([&](int) { ++fatal; });
    std::size_t matched = 0;
    for (std::size_t i = 0; i < clip.units().size(); ++i) {
        const auto& unit = clip.units()[i];
        Tarnix::Video_DATA_IN in;
        in.pData = clip.data(unit);
        in.nDataLen = static_cast<int>(unit.size);
        in.pts = static_cast<std::int64_t>(i);
        in.keyFrame = unit.key;
        Tarnix::Video_DATA_OUT out;
        // Low delay: every unit gives its own picture at once.
        ASSERT_EQ(decoder->DecodeVideo(&in, &out), 0) << "unit " << i;
        ASSERT_EQ(out.pts, static_cast<std::int64_t>(i));
        ASSERT_EQ(out.width, 1280);
        ASSERT_EQ(out.height, 720);
        if (c.type == Tarnix::OutVideoType_RGBA) {
            ASSERT_EQ(out.nLineSize, 1280 * 4);
        }
        if (pictureDigest(out) == expected[i]) ++matched;
    }
    EXPECT_EQ(matched, expected.size());
    EXPECT_EQ(fatal, 0);
}

INSTANTIATE_TEST_SUITE_P(Clips, DecoderMatchesFfmpeg,
                         ::testing::Values(DecodeCase{VideoCodec::H264, Tarnix::OutVideoType_RGBA, ".rgba.md5"},
                                           DecodeCase{VideoCodec::H264, Tarnix::OutVideoType_YUV420P, ".yuv.md5"},
                                           DecodeCase{VideoCodec::H265, Tarnix::OutVideoType_RGBA, ".rgba.md5"}),
                         [](const auto& info) {
                             return std::string(info.param.codec == VideoCodec::H265 ? "H265" : "H264") +
                                    (info.param.type == Tarnix::OutVideoType_RGBA ? "Rgba" : "Yuv");
                         });

namespace {

class DecoderCodec : public ::testing::TestWithParam<VideoCodec> {};


}  // namespace

// Units that bring no picture (a delimiter with parameter sets and SEI, as
// a server sends them between pictures) in runs longer than the decoder once
// took for a dead stream: before the first picture, within a picture group
// and before the next key picture. The stream plays on: every picture of the
// clip comes out once, in its order and bit for bit as ffmpeg decodes the
// clip alone, a unit without a picture gives none and no error, and the
// decoder never gives up.
TEST_P(DecoderCodec, UnitsWithoutAPictureAreAWaitAndEveryPictureIsShown) {
    const VideoCodec codec = GetParam();
    VideoClip clip;
    std::string error;
    ASSERT_TRUE(clip.load(clipPath(codec, 320, 180), codec, &error)) << error;
    const auto expected = readFrameDigests(clipPath(codec, 320, 180) + ".rgba.md5");
    ASSERT_EQ(expected.size(), clip.units().size());
    ASSERT_GT(clip.units().size(), 70u);
    ASSERT_TRUE(clip.units()[60].key) << "a key picture every 2 s";
    // Of a key picture (parameter sets and the encoder's SEI) and of another
    // (its delimiter, and what else the encoder repeats).
    const std::vector<std::uint8_t> pictureless[] = {clip.withoutPicture(clip.units()[0]),
                                                     clip.withoutPicture(clip.units()[7])};
    ASSERT_FALSE(pictureless[0].empty());
    const std::map<std::size_t, int> runBefore = {{0, 20}, {7, 25}, {60, 40}};
    std::vector<std::vector<std::uint8_t>> stream;
    for (std::size_t i = 0; i < clip.units().size(); ++i) {
        const auto run = runBefore.find(i);
        for (int n = 0; run != runBefore.end() && n < run->second; ++n) stream.push_back(pictureless[n % 2]);
        const auto& unit = clip.units()[i];
        stream.emplace_back(clip.data(unit), clip.data(unit) + unit.size);
    }

    int openError = -1;
    auto decoder = makeDecoder(codec, Tarnix::OutVideoType_RGBA, 2, openError);
    ASSERT_EQ(openError, 0);
    int fatal = 0;
    decoder->setDeocdeErrorCallback([&](int) { ++fatal; });
    std::size_t shown = 0;
    std::size_t matched = 0;
    std::size_t refused = 0;
    for (std::size_t u = 0; u < stream.size(); ++u) {
        Tarnix::Video_DATA_IN in;
        in.pData = stream[u].data();
        in.nDataLen = static_cast<int>(stream[u].size());
        Tarnix::Video_DATA_OUT out;
        const int result = decoder->DecodeVideo(&in, &out);
        if (result < 0) ++refused;
        if (result != 0) continue;
        ASSERT_LT(shown, expected.size()) << "unit " << u;
        if (pictureDigest(out) == expected[shown]) ++matched;
        ++shown;
    }
    EXPECT_EQ(refused, 0u) << "units the decoder took for failures";
    EXPECT_EQ(fatal, 0) << "the decoder gave up";
    EXPECT_EQ(shown, expected.size()) << "pictures out against pictures in";
    EXPECT_EQ(matched, expected.size()) << "each picture once, in its order";
}

INSTANTIATE_TEST_SUITE_P(Clips, DecoderCodec, ::testing::Values(VideoCodec::H264, VideoCodec::H265),
                         [](const auto& info) { return std::string(info.param == VideoCodec::H265 ? "H265" : "H264"); });

TEST(FFMpegVideoDecoder, CorruptedStreamReportsOneFatalErrorAndSingleBadUnitsNone) {
    VideoClip clip;
    ASSERT_TRUE(clip.load(clipPath(VideoCodec::H265, 848, 480), VideoCodec::H265));
    int error = -1;
    Tarnix::FFMpegH265Decoder decoder(Tarnix::OutVideoType_RGBA, 2, error);
    ASSERT_EQ(error, 0);
    std::vector<int> codes;
    decoder.setDeocdeErrorCallback([&](int code) { codes.push_back(code); });
    std::vector<std::uint8_t> unit;
    for (std::size_t i = 0; i < clip.units().size(); ++i) {
        const auto& au = clip.units()[i];
        unit.assign(clip.data(au), clip.data(au) + au.size);
        // One damaged picture early on heals; from frame 30 on everything is garbage.
        if (i == 3 || i >= 30) {
            for (std::size_t b = 4; b < unit.size(); ++b) unit[b] = static_cast<std::uint8_t>(unit[b] * 31 + 7);
        }
        Tarnix::Video_DATA_IN in;
        in.pData = unit.data();
        in.nDataLen = static_cast<int>(unit.size());
        Tarnix::Video_DATA_OUT out;
        decoder.DecodeVideo(&in, &out);
        if (i < 30) {
            EXPECT_TRUE(codes.empty()) << "unit " << i;
        }
    }
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_NE(codes[0], 0);
}

TEST(FFMpegAACDecoder, ToneComesOutAsWholeStereoBlocksAt440Hz) {
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(clip.load(tonePath(), &error)) << error;
    ASSERT_EQ(clip.sampleRate, 48000);
    int openError = -1;
    Tarnix::FFMpegAACDecoder decoder(Tarnix::OutAudioType_PCM16, openError);
    ASSERT_EQ(openError, 0);
    std::vector<std::int16_t> left;
    std::size_t blocks = 0;
    for (const auto& frame : clip.frames()) {
        Tarnix::Audio_DATA_IN in;
        in.pData = clip.data(frame);
        in.nDataLen = static_cast<int>(frame.size);
        ASSERT_EQ(decoder.DecodeAudio(&in), 0);
        Tarnix::Audio_DATA_OUT out;
        while (decoder.ReadBlock(&out)) {
            ASSERT_EQ(out.nDataLen, Tarnix::kAudioBlockBytes);
            ASSERT_EQ(out.nChannels, 2);
            ASSERT_EQ(out.nSampleRate, 48000);
            const auto* samples = reinterpret_cast<const std::int16_t*>(out.pData);
            for (int s = 0; s < out.nDataLen / 4; ++s) left.push_back(samples[2 * s]);
            ++blocks;
        }
    }
    // Nearly every coded frame of 1024 samples gives one block of 1024 stereo samples.
    EXPECT_GE(blocks + 2, clip.frames().size());
    // Count rising zero crossings over the steady part (skip the encoder's ramp).
    const std::size_t begin = 4800, end = left.size() - 4800;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (left[i - 1] < 0 && left[i] >= 0) ++crossings;
    }
    const double hz = crossings * 48000.0 / static_cast<double>(end - begin);
    EXPECT_NEAR(hz, 440.0, 2.0);
}

TEST(FFMpegVideoDecoder, TheSameKeyFrameDecodesAgainAndAgain) {
    // The CPU score decodes one stored H.265 picture in a loop; every call
    // must give a picture, with a record cleared to zero apart from the data.
    VideoClip clip;
    ASSERT_TRUE(clip.load(clipPath(VideoCodec::H265, 1024, 576), VideoCodec::H265));
    const auto& key = clip.units().front();
    ASSERT_TRUE(key.key);
    int error = -1;
    Tarnix::FFMpegH265Decoder decoder(Tarnix::OutVideoType_RGBA, 2, error);
    ASSERT_EQ(error, 0);
    int fatal = 0;
    decoder.setDeocdeErrorCallback([&](int) { ++fatal; });
    for (int i = 0; i < 40; ++i) {
        Tarnix::Video_DATA_IN in{};
        in.pData = clip.data(key);
        in.nDataLen = static_cast<int>(key.size);
        Tarnix::Video_DATA_OUT out{};
        ASSERT_EQ(decoder.DecodeVideo(&in, &out), 0) << "call " << i;
        EXPECT_EQ(out.width, 1024);
        EXPECT_EQ(out.height, 576);
    }
    EXPECT_EQ(fatal, 0);
}

TEST(FFMpegVideoDecoder, ScalesToTheAskedSizeAndRejectsEmptyInput) {
    VideoClip clip;
    ASSERT_TRUE(clip.load(clipPath(VideoCodec::H264, 1280, 720), VideoCodec::H264));
    int error = -1;
    Tarnix::FFMpegH264Decoder decoder(Tarnix::OutVideoType_RGBA, 1, error);
    ASSERT_EQ(error, 0);
    decoder.SetOutputSize(848, 480);
    const auto& key = clip.units().front();
    Tarnix::Video_DATA_IN in;
    in.pData = clip.data(key);
    in.nDataLen = static_cast<int>(key.size);
    Tarnix::Video_DATA_OUT out;
    ASSERT_EQ(decoder.DecodeVideo(&in, &out), 0);
    EXPECT_EQ(out.width, 848);
    EXPECT_EQ(out.height, 480);
    EXPECT_EQ(out.nLineSize, 848 * 4);
    EXPECT_EQ(out.nDataLen, 848 * 480 * 4);
    Tarnix::Video_DATA_IN empty;
    EXPECT_LT(decoder.DecodeVideo(&empty, &out), 0);
    EXPECT_LT(decoder.DecodeVideo(nullptr, &out), 0);
}

namespace {

// An odd or tiny clip: H.264 in 4:4:4, which no road takes as planes, or in
// 4:2:0 where its size is even.
struct OddClip {
    const char* chroma;
    int width;
    int height;
};

void PrintTo(const OddClip& c, std::ostream* os) { *os << c.chroma << '_' << c.width << 'x' << c.height; }

class OddPictures : public ::testing::TestWithParam<OddClip> {};

}  // namespace

// The scaler writes whole blocks of pixels; every road out of the decoder
// (RGBA, YUV 4:2:0, planes, planes scaled to another size) still gives
// ffmpeg's own pictures row for row, and writes nothing past its buffers,
// which the sanitizer build watches.
TEST_P(OddPictures, EveryRoadGivesFfmpegsPicturesRowForRow) {
    const OddClip& c = GetParam();
    const std::string path = oddClipPath(c.chroma, c.width, c.height);
    VideoClip clip;
    std::string error;
    ASSERT_TRUE(clip.load(path, VideoCodec::H264, &error)) << error;
    const bool planar = std::string(c.chroma) == "420";
    const struct {
        const char* name;
        Tarnix::OutVideoType asked;
        int outWidth, outHeight;
        Tarnix::OutVideoType given;
        const char* digests;
    } roads[] = {
        {"rgba", Tarnix::OutVideoType_RGBA, 0, 0, Tarnix::OutVideoType_RGBA, ".rgba.md5"},
        {"yuv", Tarnix::OutVideoType_YUV420P, 0, 0, Tarnix::OutVideoType_YUV420P, ".yuv.md5"},
        {"planes", Tarnix::OutVideoType_Planes, 0, 0, planar ? Tarnix::OutVideoType_Planes : Tarnix::OutVideoType_RGBA,
         planar ? ".yuv.md5" : ".rgba.md5"},
        {"planes scaled", Tarnix::OutVideoType_Planes, 31, 17, Tarnix::OutVideoType_RGBA, ".rgba_31x17.md5"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const auto expected = readFrameDigests(path + road.digests);
        ASSERT_EQ(expected.size(), clip.units().size());
        int openError = -1;
        Tarnix::FFMpegH264Decoder decoder(road.asked, 1, openError);
        ASSERT_EQ(openError, 0);
        decoder.SetOutputSize(road.outWidth, road.outHeight);
        const int width = road.outWidth > 0 ? road.outWidth : c.width;
        const int height = road.outHeight > 0 ? road.outHeight : c.height;
        for (std::size_t i = 0; i < clip.units().size(); ++i) {
            const auto& unit = clip.units()[i];
            Tarnix::Video_DATA_IN in;
            in.pData = clip.data(unit);
            in.nDataLen = static_cast<int>(unit.size);
            in.keyFrame = unit.key;
            Tarnix::Video_DATA_OUT out;
            ASSERT_EQ(decoder.DecodeVideo(&in, &out), 0) << "unit " << i;
            ASSERT_EQ(out.type, road.given);
            ASSERT_EQ(out.width, width);
            ASSERT_EQ(out.height, height);
            ASSERT_GE(out.nLineSize, road.given == Tarnix::OutVideoType_RGBA ? width * 4 : width);
            // A planes picture is the decoder's own frame: read as I420.
            Tarnix::Video_DATA_OUT read = out;
            if (read.type == Tarnix::OutVideoType_Planes) read.type = Tarnix::OutVideoType_YUV420P;
            EXPECT_EQ(pictureDigest(read), expected[i]) << "unit " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, OddPictures,
                         ::testing::Values(OddClip{"444", 1, 1}, OddClip{"444", 2, 2}, OddClip{"444", 10, 6},
                                           OddClip{"444", 318, 180}, OddClip{"444", 1921, 1081},
                                           OddClip{"420", 2, 2}, OddClip{"420", 10, 6}, OddClip{"420", 318, 180}),
                         [](const auto& info) {
                             return std::string("H264_") + info.param.chroma + "_" + std::to_string(info.param.width) +
                                    "x" + std::to_string(info.param.height);
                         });
