/*
 * Turns preference values into sealed text and back with one key shared by the whole process.
 * seal() and open() take the lock and call loadKey(), which reads the key file once, or makes it,
 * and then serves the copy in memory. The sealed form is the prefix followed by the base64 of the
 * AES-GCM box. Failures come back as an empty string or false, with key file trouble written to
 * the log.
 */
#include "core/ProfileSecret.h"

#include "core/AesGcm.h"

#include "base/CCUserDefault.h"
#include "base/ccBase64.h"

#include <glog/logging.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

namespace {

constexpr size_t kKeySize = AesGcm::kKeySize;

// Guards the two variables below. loadKey() does not lock by itself, so its callers must hold
// this.
std::mutex keyMutex;
bool keyLoaded = false;
std::array<unsigned char, kKeySize> keyBytes{};

bool readAll(int fd, unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        // read() may deliver less than asked, hence the loop. A file that ends early gives 0 here
        // and fails instead of leaving a partly filled key in use.
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads the key file, or makes it (readable by the user alone) on first use.
bool loadKey() {
    if (keyLoaded) {
        return true;
    }
    const std::string path = ProfileSecret::keyFilePath();
    if (path.empty()) {
        LOG(ERROR) << "No private folder for the preference key";
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        const bool ok = readAll(fd, keyBytes.data(), kKeySize);
        ::close(fd);
        // A short file is reported and left alone: a new key in its place could not open the
        // values already sealed.
        if (!ok) {
            LOG(ERROR) << "Preference key file is damaged: " << path;
            return false;
        }
        keyLoaded = true;
        return true;
    }
    // Reached when the file could not be opened, for whatever reason. If it does exist, link()
    // below reports EEXIST, so the file is not overwritten.
    if (RAND_bytes(keyBytes.data(), kKeySize) != 1) {
        LOG(ERROR) << "No random bytes for the preference key";
        return false;
    }
    const std::string temp = path + ".new";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        LOG(ERROR) << "Cannot create the preference key file " << path;
        return false;
    }
    ::fchmod(fd, 0600);
    // The bytes are flushed to disk before link() gives the file its final name.
    const bool written = writeAll(fd, keyBytes.data(), kKeySize) && ::fsync(fd) == 0;
    ::close(fd);
    // link() fails when another process made the key meanwhile: its key wins.
    if (!written || (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)) {
        ::unlink(temp.c_str());
        LOG(ERROR) << "Cannot write the preference key file " << path;
        return false;
    }
    ::unlink(temp.c_str());
    // Reads the key back, because the random bytes in memory are not the ones in the file when
    // another process won.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const bool ok = fd >= 0 && readAll(fd, keyBytes.data(), kKeySize);
    if (fd >= 0) {
        ::close(fd);
    }
    keyLoaded = ok;
    return ok;
}

} // namespace

namespace ProfileSecret {

const char* const kPrefix = "zsec1:";

std::string keyFilePath() {
    const std::string folder = cocos2d::UserDefault::getConfigFolder();
    return folder.empty() ? std::string() : folder + "profile.key";
}

void forgetKey() {
    std::lock_guard<std::mutex> lock(keyMutex);
    keyLoaded = false;
    keyBytes.fill(0);
}

// Searching backwards from position 0 tests the start of the text only.
bool isSealed(const std::string& stored) { return stored.rfind(kPrefix, 0) == 0; }

std::string seal(const std::string& name, const std::string& plain) {
    std::lock_guard<std::mutex> lock(keyMutex);
    if (!loadKey()) {
        return {};
    }
    const std::string box = AesGcm::seal(keyBytes.data(), name, plain);
    return box.empty() ? std::string() : kPrefix + cocos2d::base64Encode(box.data(), box.size());
}

bool open(const std::string& name, const std::string& sealed, std::string& plain) {
    if (!isSealed(sealed)) {
        return false;
    }
    std::string box;
    // Drops the six characters of the prefix, then requires room for the IV and the tag. A box of
    // exactly that size passes, as it holds an empty text.
    if (!cocos2d::base64Decode(sealed.substr(std::char_traits<char>::length(kPrefix)), box) ||
        box.size() < AesGcm::kIvSize + AesGcm::kTagSize) {
        return false;
    }
    std::lock_guard<std::mutex> lock(keyMutex);
    if (!loadKey()) {
        return false;
    }
    return AesGcm::open(keyBytes.data(), name, box, plain);
}

} // namespace ProfileSecret
