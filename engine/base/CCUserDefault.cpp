#include "base/CCUserDefault.h"

#include "base/ccBase64.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

namespace {
// Read without a lock by every getter; made, ended and written from the
// worker under the lifetime lock, so a write never meets a store that ends.
std::atomic<UserDefault*> s_userDefault{nullptr};
std::mutex& lifetimeMutex() {
    static std::mutex mutex;
    return mutex;
}
std::function<void()>& flushObserver() {
    static std::function<void()> observer;
    return observer;
}
const char* kFileName = "UserDefault.txt";

std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '=': out += "\\="; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Splits one stored line at its first unescaped '='. False for a damaged line.
bool parseLine(const std::string& line, std::string* key, std::string* value) {
    std::string* target = key;
    key->clear();
    value->clear();
    bool sawSeparator = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            char next = line[++i];
            *target += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else if (c == '=' && !sawSeparator) {
            sawSeparator = true;
            target = value;
        } else {
            *target += c;
        }
    }
    return sawSeparator && !key->empty();
}

// Stored data has always been read leniently: a character outside the
// alphabet (a line break put in by hand) is passed over and a missing
// padding is made up, so a value edited by hand keeps what still decodes.
std::vector<unsigned char> decodeStoredData(const std::string& text) {
    std::string clean;
    clean.reserve(text.size() + 3);
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/') {
            clean += c;
        }
    }
    if (clean.size() % 4 == 1) clean.pop_back(); // six bits make no byte
    clean.append((4 - clean.size() % 4) % 4, '=');
    std::string bytes;
    if (!base64Decode(clean, bytes)) return {};
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}
} // namespace

UserDefault* UserDefault::getInstance() {
    if (UserDefault* store = s_userDefault.load(std::memory_order_acquire)) return store;
    std::lock_guard<std::mutex> lifetime(lifetimeMutex());
    if (!s_userDefault.load()) {
        auto* store = new UserDefault();
        store->load();
        s_userDefault.store(store, std::memory_order_release);
    }
    return s_userDefault.load();
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lifetime(lifetimeMutex());
    UserDefault* store = s_userDefault.exchange(nullptr);
    if (!store) return;
    // A write asked for and not made yet (its worker gone first) is made
    // now: a value set must reach the file before the store ends.
    bool asked = false;
    {
        std::lock_guard<std::mutex> writing(store->writeMutex_);
        asked = store->asked_.load() != store->written_;
    }
    if (asked) store->flush();
    delete store;
}

bool UserDefault::flushAsked() {
    std::lock_guard<std::mutex> lifetime(lifetimeMutex());
    UserDefault* store = s_userDefault.load();
    if (!store) return true;
    {
        std::lock_guard<std::mutex> writing(store->writeMutex_);
        if (store->asked_.load() == store->written_) return true;
    }
    return store->flush();
}

void UserDefault::setFlushObserverForTesting(std::function<void()> observer) {
    std::lock_guard<std::mutex> lifetime(lifetimeMutex());
    flushObserver() = std::move(observer);
}

std::string UserDefault::getConfigFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (configHome && *configHome == '/') {
        base = configHome;
    } else {
        const std::string home = FileUtils::getHomeFolder();
        if (home.empty()) return ""; // no private place for preferences
        base = home + "/.config";
    }
    std::string folder = base + "/ZervaClient/";
    FileUtils::getInstance()->createDirectory(folder);
    return folder;
}

const std::string& UserDefault::getXMLFilePath() { return getInstance()->filePath_; }

UserDefault::UserDefault() {
    // Without a private folder the preferences live in memory only: never a
    // file relative to wherever we were started.
    const std::string folder = getConfigFolder();
    if (!folder.empty()) filePath_ = folder + kFileName;
}

void UserDefault::load() {
    if (filePath_.empty()) return;
    std::string contents;
    const FileUtils::Status status = FileUtils::readFile(filePath_, &contents);
    if (status == FileUtils::Status::NotExists) return; // a first start
    if (status != FileUtils::Status::OK) {
        // The file is there and may hold everything the user has (his
        // sign-in among it): what this run sets stays in memory, and the
        // file stays as it is for the next start to read.
        unread_ = true;
        log("The preferences in %s could not be read: this run starts without them and leaves the file as it is",
            filePath_.c_str());
        return;
    }
    std::istringstream in(contents);
    std::string line, key, value;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (parseLine(line, &key, &value)) values_[key] = value;
    }
}

bool UserDefault::lookup(const char* key, std::string* value) {
    if (!key) return false;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    *value = it->second;
    return true;
}

void UserDefault::store(const char* key, const std::string& value) {
    if (!key || !*key) return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_[key] = value;
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    if (!lookup(key, &text)) return defaultValue;
    return text == "true" || text == "1";
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!lookup(key, &text)) return defaultValue;
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

float UserDefault::getFloatForKey(const char* key) { return getFloatForKey(key, 0.0f); }

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string text;
    if (!lookup(key, &text)) return defaultValue;
    return std::strtof(text.c_str(), nullptr);
}

double UserDefault::getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string text;
    if (!lookup(key, &text)) return defaultValue;
    return std::strtod(text.c_str(), nullptr);
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, ""); }

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    return lookup(key, &text) ? text : defaultValue;
}

Data UserDefault::getDataForKey(const char* key) { return getDataForKey(key, Data::Null); }

Data UserDefault::getDataForKey(const char* key, const Data& defaultValue) {
    std::string text;
    if (!lookup(key, &text)) return defaultValue;
    std::vector<unsigned char> bytes = decodeStoredData(text);
    Data data;
    if (!bytes.empty()) data.copy(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return data;
}

void UserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const char* key, int value) { store(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    store(key, buffer);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    store(key, buffer);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

void UserDefault::setDataForKey(const char* key, const Data& value) {
    store(key, base64Encode(value.getBytes(), static_cast<size_t>(value.getSize())));
}

bool UserDefault::hasKey(const char* key) {
    std::string ignored;
    return lookup(key, &ignored);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_.erase(key);
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> writing(writeMutex_);
    // Every ask made before the values are taken is answered by this write.
    const uint64_t asked = asked_.load();
    std::string text;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        for (const auto& entry : values_) text += escape(entry.first) + "=" + escape(entry.second) + "\n";
    }
    // Write beside the store and rename over it, so a crash mid-write leaves
    // the previous preferences intact.
    if (filePath_.empty()) return false;
    if (unread_) {
        if (!refusalSaid_) {
            refusalSaid_ = true;
            log("The preferences are not written over %s, which this run could not read", filePath_.c_str());
        }
        return false;
    }
    if (flushObserver()) flushObserver()();
    std::string temp = filePath_ + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written <= 0) {
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok || std::rename(temp.c_str(), filePath_.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with its folder: a crash after
    // this write finds the new preferences, never an older file.
    const std::string folder = filePath_.substr(0, filePath_.rfind('/') + 1);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    written_ = asked;
    return true;
}

} // namespace cocos2d
