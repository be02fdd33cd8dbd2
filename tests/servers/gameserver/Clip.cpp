/*
 * Turns media files into byte ranges that can be sent one at a time, and decoded pictures into
 * digests that can be compared with stored ones. Both loaders read the whole file into memory and
 * record offsets into it, so units and frames have meaning only with the clip that made them, and
 * only until its next load. Video is cut at access-unit delimiters found by scanning for start
 * codes; audio is cut by following the length in each ADTS header.
 */
#include "Clip.h"

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/md5.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zerva_test {

namespace {

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Offsets of the first byte after every start code (00 00 01 or 00 00 00 01),
// with the offset of the start code itself.
struct Nal {
    std::size_t start;    // start code
    std::size_t payload;  // NAL header
};

// For 00 00 00 01 09 the match is at i = 1; the zero before it moves start to 0, and payload is 4.
std::vector<Nal> findNals(const std::uint8_t* b, std::size_t size) {
    std::vector<Nal> nals;
    // Adding to i avoids size - 3, which would wrap round for a buffer shorter than three bytes.
    for (std::size_t i = 0; i + 3 <= size; ++i) {
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1) {
            std::size_t start = (i > 0 && b[i - 1] == 0) ? i - 1 : i;
            nals.push_back({start, i + 3});
            i += 2;
        }
    }
    return nals;
}

// H.264 keeps the type in the low five bits, H.265 in the six bits above the lowest: 0x65 gives 5,
// and 0x46 gives 35.
int nalType(VideoCodec codec, std::uint8_t header) {
    return codec == VideoCodec::H264 ? (header & 0x1f) : ((header >> 1) & 0x3f);
}

// Slices of a picture, as against delimiters, parameter sets and SEI.
bool isSlice(VideoCodec codec, int type) { return codec == VideoCodec::H264 ? type >= 1 && type <= 5 : type < 32; }

// Width and height from the clip's file name ("h264_1280x720.es").
void sizeFromName(const std::string& path, int& width, int& height) {
    // The last underscore is the one before the size, so h264_444_17x33.es gives 17 and 33.
    // Without one, both values stay as they were.
    auto underscore = path.rfind('_');
    if (underscore == std::string::npos) return;
    std::sscanf(path.c_str() + underscore + 1, "%dx%d", &width, &height);
}

}  // namespace

bool VideoClip::load(const std::string& path, VideoCodec codec, std::string* error) {
    codec_ = codec;
    units_.clear();
    if (!readFile(path, bytes_, error)) return false;
    sizeFromName(path, width, height);
    const int delimiter = codec == VideoCodec::H264 ? 9 : 35;
    const auto nals = findNals(bytes_.data(), bytes_.size());
    AccessUnit current;
    bool open = false;
    for (std::size_t n = 0; n < nals.size(); ++n) {
        const int type = nalType(codec, bytes_[nals[n].payload]);
        if (type == delimiter) {
            if (open) {
                current.size = nals[n].start - current.offset;
                units_.push_back(current);
            }
            // Whatever precedes the first delimiter is dropped here, a key mark included.
            current = AccessUnit{nals[n].start, 0, false};
            open = true;
        }
        // IDR slices in H.264; in H.265 the random-access picture types, 16 to 21.
        const bool key = codec == VideoCodec::H264 ? type == 5 : (type >= 16 && type <= 21);
        if (key) current.key = true;
    }
    if (open) {
        current.size = bytes_.size() - current.offset;
        units_.push_back(current);
    }
    if (units_.empty() && error) *error = "no access units in " + path;
    return !units_.empty();
}

std::vector<std::uint8_t> VideoClip::withoutPicture(const AccessUnit& unit) const {
    const std::uint8_t* b = data(unit);
    const auto nals = findNals(b, unit.size);
    std::vector<std::uint8_t> kept;
    for (std::size_t n = 0; n < nals.size(); ++n) {
        // The bounds check comes first: a start code at the very end of the unit has no header
        // byte to read.
        if (nals[n].payload >= unit.size || isSlice(codec_, nalType(codec_, b[nals[n].payload]))) continue;
        const std::size_t end = n + 1 < nals.size() ? nals[n + 1].start : unit.size;
        kept.insert(kept.end(), b + nals[n].start, b + end);
    }
    return kept;
}

bool AudioClip::load(const std::string& path, std::string* error) {
    frames_.clear();
    if (!readFile(path, bytes_, error)) return false;
    // Indexed by a four-bit header field; the zeros fill the table to 16 entries, so every index
    // stays inside it.
    static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                16000, 12000, 11025, 8000, 7350, 0, 0, 0};
    std::size_t at = 0;
    while (at + 7 <= bytes_.size()) {
        const std::uint8_t* h = bytes_.data() + at;
        if (h[0] != 0xff || (h[1] & 0xf0) != 0xf0) break;
        // A 13-bit length spread over three bytes, header included: with the low two bits of h[3]
        // at 0, 0x2e and 0xbf give 368 + 5 = 373.
        const std::size_t length = ((h[3] & 0x03u) << 11) | (h[4] << 3) | (h[5] >> 5);
        // A length of 0 would keep the loop from advancing, and a frame cut off by the end of the
        // file is left out.
        if (length < 7 || at + length > bytes_.size()) break;
        sampleRate = rates[(h[2] >> 2) & 0x0f];
        frames_.push_back({at, length, true});
        at += length;
    }
    if (frames_.empty() && error) *error = "no ADTS frames in " + path;
    return !frames_.empty();
}

std::vector<std::string> readFrameDigests(const std::string& path) {
    std::vector<std::string> digests;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto comma = line.rfind(',');
        if (comma == std::string::npos) continue;
        std::string hash = line.substr(comma + 1);
        hash.erase(0, hash.find_first_not_of(' '));
        digests.push_back(hash);
    }
    return digests;
}

namespace {
std::string hexOf(const std::uint8_t (&digest)[16]) {
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}
}  // namespace

std::string md5Hex(const std::uint8_t* data, std::size_t size) {
    std::uint8_t digest[16];
    av_md5_sum(digest, data, size);
    return hexOf(digest);
}

std::string pictureDigest(const Tarnix::Video_DATA_OUT& picture) {
    struct Plane {
        const std::uint8_t* data;
        int stride;
        std::size_t row;
        int rows;
    };
    // A negative size becomes 0 before the cast, which would otherwise make it huge.
    const std::size_t width = static_cast<std::size_t>(std::max(picture.width, 0));
    const int height = std::max(picture.height, 0);
    const bool yuv = picture.type == Tarnix::OutVideoType_YUV420P;
    // Rounded up, so a picture 17 pixels wide has 9 chroma samples a row.
    const std::size_t chromaRow = (width + 1) / 2;
    const int chromaRows = (height + 1) / 2;
    // RGBA takes everything from the first entry: the other two get 0 rows.
    const Plane planes[3] = {
        yuv ? Plane{picture.planes[0], picture.lineSizes[0], width, height}
            : Plane{picture.pData, picture.nLineSize, width * 4, height},
        {picture.planes[1], picture.lineSizes[1], chromaRow, yuv ? chromaRows : 0},
        {picture.planes[2], picture.lineSizes[2], chromaRow, yuv ? chromaRows : 0}};
    AVMD5* md5 = av_md5_alloc();
    if (!md5) return std::string();
    av_md5_init(md5);
    for (const Plane& plane : planes) {
        // A plane without data, or with a stride shorter than its row, adds nothing to the digest.
        if (!plane.data || plane.stride < static_cast<int>(plane.row)) continue;
        for (int y = 0; y < plane.rows; ++y) {
            av_md5_update(md5, plane.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.stride),
                          plane.row);
        }
    }
    std::uint8_t digest[16];
    av_md5_final(md5, digest);
    av_free(md5);
    return hexOf(digest);
}

// The environment comes before the build's default; a folder relative to the working directory is
// the last resort.
std::string clipDir() {
    if (const char* env = std::getenv("ZERVA_CLIP_DIR")) return env;
#ifdef ZERVA_CLIP_DIR_DEFAULT
    return ZERVA_CLIP_DIR_DEFAULT;
#else
    return "clips";
#endif
}

std::string clipPath(VideoCodec codec, int width, int height) {
    std::ostringstream name;
    name << clipDir() << '/' << (codec == VideoCodec::H264 ? "h264_" : "h265_") << width << 'x' << height << ".es";
    return name.str();
}

std::string oddClipPath(const std::string& chroma, int width, int height) {
    return clipDir() + "/h264_" + chroma + '_' + std::to_string(width) + 'x' + std::to_string(height) + ".es";
}

std::string tonePath() { return clipDir() + "/tone_440.aac"; }

}  // namespace zerva_test
