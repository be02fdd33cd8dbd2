#pragma once
// Test media as the game server plays it: an Annex B elementary stream cut
// into access units (the clips carry an access-unit delimiter before every
// picture, so the cut is exact), ADTS AAC cut into frames, and ffmpeg's
// framemd5 digests of the same clips.

#include "tarnix/decoder/MediaTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zerva_test {

enum class VideoCodec { H264, H265 };

struct AccessUnit {
    std::size_t offset = 0;
    std::size_t size = 0;
    bool key = false;
};

class VideoClip {
public:
    bool load(const std::string& path, VideoCodec codec, std::string* error = nullptr);
    const std::vector<AccessUnit>& units() const { return units_; }
    const std::uint8_t* data(const AccessUnit& unit) const { return bytes_.data() + unit.offset; }
    VideoCodec codec() const { return codec_; }
    // The unit less its slices: its delimiter, parameter sets and SEI, a
    // unit that brings the decoder no picture.
    std::vector<std::uint8_t> withoutPicture(const AccessUnit& unit) const;
    int width = 0;
    int height = 0;

private:
    VideoCodec codec_ = VideoCodec::H264;
    std::vector<std::uint8_t> bytes_;
    std::vector<AccessUnit> units_;
};

class AudioClip {
public:
    bool load(const std::string& path, std::string* error = nullptr);
    const std::vector<AccessUnit>& frames() const { return frames_; }
    const std::uint8_t* data(const AccessUnit& frame) const { return bytes_.data() + frame.offset; }
    int sampleRate = 0;
    // Every AAC frame holds this many samples per channel.
    static constexpr int kSamplesPerFrame = 1024;

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<AccessUnit> frames_;
};

// The hash column of an ffmpeg framemd5 file, in frame order.
std::vector<std::string> readFrameDigests(const std::string& path);

// MD5 of a buffer as 32 lower-case hexadecimal digits.
std::string md5Hex(const std::uint8_t* data, std::size_t size);
// MD5 of a decoded picture as ffmpeg's framemd5 counts it: each row's
// pixels without what the decoder's row alignment adds, RGBA as its one
// plane, YUV420P as its Y, U and V planes.
std::string pictureDigest(const Tarnix::Video_DATA_OUT& picture);

// Folder of the generated clips (set by the build), or ZERVA_CLIP_DIR.
std::string clipDir();
std::string clipPath(VideoCodec codec, int width, int height);
// The odd and tiny H.264 clips, in 4:4:4 ("444") or 4:2:0 ("420").
std::string oddClipPath(const std::string& chroma, int width, int height);
std::string tonePath();

}  // namespace zerva_test
