#include "StateFolder.h"

#include "http/TestCertificates.h"

#include <json/reader.h>
#include <json/writer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace localservice {

namespace {

constexpr auto kSavePause = std::chrono::milliseconds(500);

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Opens a file of the user's alone, 0600 whatever the umask and whatever
// mode an older file had.
int openPrivately(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) ::fchmod(fd, 0600);
    return fd;
}

// The folder is the user's alone: one that others may read is narrowed,
// and so is every file of ours in it (the authority's certificate, and
// what older runs wrote 0644).
bool makePrivateFolder(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return fail(error, "cannot make the state folder " + path);
    }
    if (st.st_uid != ::geteuid()) return fail(error, "the state folder " + path + " belongs to another user");
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), st.st_mode & 07700) != 0) {
        return fail(error, "cannot make the state folder " + path + " private");
    }
    return true;
}

void narrowFilesToUser(const std::string& folder) {
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        struct stat st;
        const std::string name = item.path().string();
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 077) != 0) {
            ::chmod(name.c_str(), (st.st_mode & 0700) | 0600);
        }
    }
}

} // namespace

bool readJsonFile(const std::string& path, Json::Value* value, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    Json::CharReaderBuilder builder;
    std::string reason;
    if (!Json::parseFromStream(builder, in, value, &reason)) return fail(error, path + ": " + reason);
    return true;
}

bool writeJsonFile(const std::string& path, const Json::Value& value, std::string* error) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    const std::string temporary = path + ".tmp";
    const int fd = openPrivately(temporary, O_TRUNC);
    if (fd < 0) return fail(error, "cannot write " + temporary + ": " + std::strerror(errno));
    // Synced before the rename: after a crash the name holds the old state
    // or the new one, never an empty file.
    std::string reason;
    if (!writeAll(fd, Json::writeString(builder, value) + "\n") || ::fsync(fd) != 0) reason = std::strerror(errno);
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
    if (reason.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) reason = std::strerror(errno);
    if (reason.empty()) return true;
    ::unlink(temporary.c_str());
    return fail(error, "cannot write " + path + ": " + reason);
}

StateFolder::StateFolder(std::string path) : path_(std::move(path)) {}

StateFolder::~StateFolder() { stop(); }

bool StateFolder::open(std::string* error) {
    if (!used()) return true;
    if (!makePrivateFolder(path_, error)) return false;
    if (!testserver::keepSharedTestAuthorityIn(path_, error)) return false;
    narrowFilesToUser(path_);
    std::error_code ec;
    const std::string ports = path_ + "/ports.json";
    if (std::filesystem::exists(ports, ec) && !readJsonFile(ports, &ports_, error)) return false;
    const std::string state = path_ + "/state.json";
    if (std::filesystem::exists(state, ec) && !readJsonFile(state, &saved_, error)) return false;
    if (!saved_.isNull() && !saved_.isObject()) return fail(error, state + " holds no object");
    return true;
}

int StateFolder::port(const char* server) const {
    const Json::Value& port = ports_.isObject() ? ports_[server] : Json::Value::nullSingleton();
    return port.isInt() && port.asInt() > 0 && port.asInt() < 65536 ? port.asInt() : 0;
}

bool StateFolder::writePorts(const Json::Value& ports, std::string* error) {
    if (!used()) return true;
    ports_ = ports;
    return writeJsonFile(path_ + "/ports.json", ports, error);
}

void StateFolder::startSaving(std::function<Json::Value()> snapshot) {
    if (!used() || saver_.joinable()) return;
    snapshot_ = std::move(snapshot);
    stopping_ = false;
    saver_ = std::thread([this] { saveLoop(); });
}

void StateFolder::changed() {
    if (!saver_.joinable()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    dirty_ = true;
    wake_.notify_all();
}

void StateFolder::stop() {
    if (!saver_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    saver_.join();
    save();
}

void StateFolder::saveLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        wake_.wait(lock, [this] { return dirty_ || stopping_; });
        if (stopping_) break;
        lock.unlock();
        save();
        lock.lock();
        // Changes that come meanwhile are saved together after the pause.
        wake_.wait_for(lock, kSavePause, [this] { return stopping_; });
    }
}

bool StateFolder::save() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!dirty_) return true;
        dirty_ = false;
    }
    std::string error;
    if (writeJsonFile(path_ + "/state.json", snapshot_(), &error)) return true;
    std::cerr << "zerva-local-service: " << error << std::endl;
    return false;
}

}  // namespace localservice
