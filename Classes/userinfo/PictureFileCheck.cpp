/*
 * Turns a path picked by the user into a private temporary copy whose size and header have been
 * checked, or into an empty string. The file is read into memory once, the header parsers measure
 * those bytes, the kind's limits judge the result, and the same bytes are then written to a newly
 * named file. Whoever receives that path owns the file and ends its life with removeCopy. Only
 * headers are parsed here; no pixel data is decoded.
 */
#include "userinfo/PictureFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <glog/logging.h>

#include "core/NodeUtils.h"
#include "platform/CCFileUtils.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;

// Callers check the bounds first: the bytes at `at` to `at + 3` must exist. Each byte is widened
// before its shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t bigEndian32(const std::vector<unsigned char>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]);
}

uint16_t bigEndian16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

// Assembled unsigned and converted last, so the top bit becomes the sign: FF FF FF FF gives -1.
// bmpSize needs this for heights stored negative.
int32_t littleEndian32(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<int32_t>(uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
                                (uint32_t(b[at + 3]) << 24));
}

bool pngSize(const std::vector<unsigned char>& b, int* width, int* height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0) {
        return false;
    }
    // The signature takes 8 bytes, the chunk length 4 and "IHDR" 4, so the width starts at 16 and
    // the height at 20, ending at the 24 bytes required above.
    const uint32_t w = bigEndian32(b, 16);
    const uint32_t h = bigEndian32(b, 20);
    // A larger value would turn negative in the casts to int.
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool jpegSize(const std::vector<unsigned char>& b, int* width, int* height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF) return false;
    size_t at = 2;
    // `at` stands on the 0xFF of a marker, and four bytes cover the marker and its length. Each
    // pass moves forward by at least one byte, so the walk ends on any input.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // the picture data before any frame header
        const size_t length = bigEndian16(b, at + 2);
        // The length counts its own two bytes, hence the minimum of 2, and the whole segment must
        // lie inside the buffer.
        if (length < 2 || at + 2 + length > b.size()) return false;
        // C4, C8 and CC lie in the range of the frame markers but carry no picture size.
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            // Two bytes of length, one of precision, two of height and two of width make 7; with
            // the check above, the reads up to `at + 8` stay in bounds.
            if (length < 7) return false;
            *height = bigEndian16(b, at + 5);
            *width = bigEndian16(b, at + 7);
            return true;
        }
        // The 2 is the marker, which the length leaves out: a segment at 2 with length 16 puts the
        // next marker at 20.
        at += 2 + length;
    }
    return false;
}

bool bmpSize(const std::vector<unsigned char>& b, int* width, int* height) {
    // File header (14 bytes), then the info header's size, width and height.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
    const int32_t w = littleEndian32(b, 18);
    const int32_t h = littleEndian32(b, 22);  // negative: stored top down
    // INT32_MIN has no positive counterpart, so negating it would overflow. A height of 0 gets
    // through here and fails on the minimum side in accepts.
    if (w <= 0 || h == INT32_MIN) return false;
    *width = w;
    *height = h < 0 ? -h : h;
    return true;
}

std::string copyFolder() { return NodeUtils::getTempPath(); }

// Reads the whole file through one descriptor, so what is checked is what
// was opened; false for anything but a regular file within `maxBytes`.
bool readRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>* out) {
    // O_NONBLOCK keeps the open from hanging on a named pipe without a writer; the fstat check
    // then refuses whatever is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              static_cast<unsigned long long>(st.st_size) <= maxBytes;
    if (ok) {
        out->resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        // read may deliver less than asked for, so it repeats until the buffer is full, the file
        // ends or an error comes.
        while (got < out->size()) {
            const ssize_t n = ::read(fd, out->data() + got, out->size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // A file that shrank while read is refused rather than sent short.
        ok = got == out->size();
    }
    ::close(fd);
    return ok;
}

}  // namespace

PictureFileCheck::Limits PictureFileCheck::limitsOf(Kind kind) {
    if (kind == Kind::Background) return Limits{10 * kMiB, 16, 8192};
    if (kind == Kind::Feedback) return Limits{5 * kMiB, 16, 8192};
    return Limits{5 * kMiB, 16, 4096};
}

bool PictureFileCheck::readPictureSize(const std::vector<unsigned char>& bytes, int* width, int* height) {
    // Each parser tests its own signature first and sets the sizes only on success, so a refusal
    // leaves both outputs as they were.
    return pngSize(bytes, width, height) || jpegSize(bytes, width, height) || bmpSize(bytes, width, height);
}

bool PictureFileCheck::accepts(const std::vector<unsigned char>& bytes, Kind kind) {
    const Limits limits = limitsOf(kind);
    if (bytes.empty() || bytes.size() > limits.maxBytes) return false;
    int width = 0;
    int height = 0;
    if (!readPictureSize(bytes, &width, &height)) return false;
    // Both bounds are inclusive: an avatar of 16 x 4096 passes, one of 16 x 4097 does not.
    return width >= limits.minSide && width <= limits.maxSide && height >= limits.minSide &&
           height <= limits.maxSide;
}

std::string PictureFileCheck::checkedCopy(const std::string& path, Kind kind) {
    std::vector<unsigned char> bytes;
    if (path.empty() || !readRegularFile(path, limitsOf(kind).maxBytes, &bytes) || !accepts(bytes, kind)) {
        LOG(INFO) << "picture refused: " << path;
        return {};
    }
    const std::string folder = copyFolder();
    cocos2d::FileUtils::getInstance()->createDirectory(folder);
    std::string name = folder + kCopyPrefix + "XXXXXX.img";
    // mkstemps replaces the six X in place, so `name` holds the real path afterwards. The 4 is the
    // length of ".img", and must change with that suffix.
    const int fd = ::mkstemps(name.data(), 4);  // owner-only, 0600
    if (fd < 0) {
        LOG(WARNING) << "cannot make the picture's private copy in " << folder;
        return {};
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // fsync brings out write errors the system had put off; without it a copy could count as
    // complete and still be missing data.
    const bool complete = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!complete) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

// Judges the form of the path only, not whether the file exists. A slash after the prefix is
// refused, so "picture-x/../other" cannot lead removeCopy out of the folder.
bool PictureFileCheck::isPrivateCopy(const std::string& path) {
    const std::string prefix = copyFolder() + kCopyPrefix;
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
           path.find('/', prefix.size()) == std::string::npos;
}

void PictureFileCheck::removeCopy(const std::string& path) {
    if (isPrivateCopy(path)) ::unlink(path.c_str());
}
