// Voice messages on disk: a recorded tone survives the Ogg Opus round trip
// at its length and pitch; what is not a whole Ogg Opus file, or is too
// large, is refused; a failed write leaves nothing behind.
#include "voice/VoiceFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ToneShare.h"

namespace {

namespace vf = gcloud_voice::voice_file;
namespace fs = std::filesystem;

std::vector<std::int16_t> toneAt(double seconds, double frequency, int rate) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate));
    }
    return out;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class VoiceFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zerva-voice-file-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(VoiceFile, ARecordedToneComesBackAtItsLengthAndPitch) {
    const fs::path path = folder / "1700000000-0";
    ASSERT_TRUE(vf::write(path.string(), toneAt(2.0, 440, vf::kRecordRate)));
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
    const std::string bytes = bytesOf(path);
    EXPECT_EQ(bytes.compare(0, 4, "OggS"), 0);
    EXPECT_TRUE(vf::isAcceptableDownload(bytes));

    std::vector<std::int16_t> decoded;
    ASSERT_TRUE(vf::read(path.string(), &decoded));
    EXPECT_NEAR(static_cast<double>(decoded.size()) / vf::kDecodeRate, 2.0, 0.05);
    // The middle second, clear of the codec's start and end.
    const std::vector<std::int16_t> middle(decoded.begin() + vf::kDecodeRate / 2,
                                           decoded.begin() + vf::kDecodeRate * 3 / 2);
    EXPECT_GT(voice_test::toneShare(middle, 440, vf::kDecodeRate), 0.8);
    EXPECT_LT(voice_test::toneShare(middle, 1000, vf::kDecodeRate), 0.05);
}

TEST_F(VoiceFile, WhatIsNotAWholeSmallOggOpusFileIsRefused) {
    const fs::path good = folder / "good";
    ASSERT_TRUE(vf::write(good.string(), toneAt(1.0, 440, vf::kRecordRate)));
    const std::string bytes = bytesOf(good);
    std::string oversized = bytes;
    oversized.resize(vf::kMaxDownloadBytes + 1, '\0');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"an error page", "<html><body>404</body></html>"},
        {"the first page only", bytes.substr(0, 20)},
        {"over one MiB", oversized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(vf::isAcceptableDownload(c.bytes));
        const fs::path file = folder / "bad";
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::vector<std::int16_t> decoded;
        if (c.bytes.size() <= vf::kMaxDownloadBytes) {
            EXPECT_FALSE(vf::read(file.string(), &decoded));
        }
    }
    std::vector<std::int16_t> decoded;
    EXPECT_FALSE(vf::read((folder / "missing").string(), &decoded));
}

TEST_F(VoiceFile, AWriteThatCannotLandLeavesNothing) {
    const fs::path path = folder / "no-such-folder" / "1700000000-1";
    EXPECT_FALSE(vf::write(path.string(), toneAt(0.5, 440, vf::kRecordRate)));
    EXPECT_FALSE(vf::write("", toneAt(0.5, 440, vf::kRecordRate)));
    EXPECT_FALSE(vf::writeWhole(path.string(), "bytes"));
    EXPECT_TRUE(fs::is_empty(folder));
}

// A recording that caught no sound is no file: the encoder is never asked to
// finish a stream it was given nothing for (libopusenc may abort on that, at
// the decode rate always). A single sample is a recording all the same.
TEST_F(VoiceFile, NoSamplesWriteNothingWhileOneSampleIsARecording) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
        int rate;
        bool written;
    };
    const Case cases[] = {
        {"nothing at the recording rate", {}, vf::kRecordRate, false},
        {"nothing at the decode rate", {}, vf::kDecodeRate, false},
        {"one sample", {1200}, vf::kRecordRate, true},
        {"one sample at the decode rate", {1200}, vf::kDecodeRate, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / ("1700000000-" + std::to_string(++n));
        EXPECT_EQ(vf::write(path.string(), c.samples, c.rate), c.written);
        EXPECT_EQ(fs::exists(path), c.written);
        EXPECT_FALSE(fs::exists(path.string() + ".part"));
        std::vector<std::int16_t> decoded;
        EXPECT_EQ(vf::read(path.string(), &decoded), c.written);
    }
}

// A recording and a fetched message hold the user's voice: his alone,
// whatever the umask, and whole.
TEST_F(VoiceFile, VoiceFilesAreTheUsersAloneWhateverTheUmask) {
    const fs::path recorded = folder / "1700000000-2";
    const fs::path fetched = folder / "0123456789abcdef";
    const mode_t umask = ::umask(0);
    const bool wrote = vf::write(recorded.string(), toneAt(0.5, 440, vf::kRecordRate));
    const bool stored = vf::writeWhole(fetched.string(), bytesOf(recorded));
    ::umask(umask);
    ASSERT_TRUE(wrote);
    ASSERT_TRUE(stored);
    for (const fs::path& path : {recorded, fetched}) {
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << path;
    }
    EXPECT_EQ(bytesOf(fetched), bytesOf(recorded));
    EXPECT_FALSE(fs::exists(fetched.string() + ".part"));
}

} // namespace
