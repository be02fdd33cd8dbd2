#include "StateFolder.h"

#include "ServiceText.h"
#include "StateShape.h"
#include "http/TestCertificates.h"


#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace localservice {

namespace {

constexpr auto kSavePause = std::chrono::milliseconds(500);
// Past this many lines the journal is folded into state.json: a partner who
// sends without end rewrites the state once in so many messages, and a
// restart replays no more than that.
constexpr size_t kJournalBound = 10000;
// Where in state.json the journal's place is kept: the last entry it holds.
constexpr char kJournalSeq[] = "state_journal_seq";
// How deep a state that does not parse whole is taken apart: a subsystem,
// its member, a record of that member's list.
constexpr int kSalvageLevels = 3;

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

bool readWhole(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *text = bytes.str();
    return !in.bad();
}

bool endsMidLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

bool readJsonFile(const std::string& path, Json::Value* value, std::string* error) {
    std::string text, reason;
    if (!readWhole(path, &text)) return fail(error, "cannot read " + path);
    if (!parseJson(text, value, &reason)) return fail(error, path + ": " + reason);
    return true;
}

bool writeJsonFile(const std::string& path, const Json::Value& value, std::string* error) {
    const std::string temporary = path + ".tmp";
    const int fd = openPrivately(temporary, O_TRUNC);
    if (fd < 0) return fail(error, "cannot write " + temporary + ": " + std::strerror(errno));
    // Synced before the rename: after a crash the name holds the old state
    // or the new one, never an empty file.
    std::string reason;
    if (!writeAll(fd, compact(value) + "\n") || ::fsync(fd) != 0) reason = std::strerror(errno);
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
    readPorts();
    return readState(error);
}

void StateFolder::readPorts() {
    const std::string ports = path_ + "/ports.json";
    std::error_code ec;
    std::string error;
    if (!std::filesystem::exists(ports, ec) || readJsonFile(ports, &ports_, &error)) return;
    // Only a help for a client still running: new ports do instead.
    say(error + "; the servers take new ports");
    ports_ = Json::Value();
}

bool StateFolder::readState(std::string* error) {
    const std::string state = path_ + "/state.json";
    std::error_code ec;
    if (!std::filesystem::exists(state, ec)) return true;
    std::string text;
    if (!readWhole(state, &text)) return fail(error, "cannot read " + state);
    Salvaged salvaged;
    if (salvageJson(text, kSalvageLevels, &salvaged)) saved_ = std::move(salvaged.value);
    takenApart_ = std::move(salvaged.takenApart);
    for (const SetAsideEntry& entry : salvaged.setAside) setAside(entry);
    if (!saved_.isObject()) return true;
    const Json::Value& seq = saved_[kJournalSeq];
    if (seq.isUInt64()) foldedSeq_ = lastSeq_ = seq.asUInt64();
    saved_.removeMember(kJournalSeq);
    return true;
}

void StateFolder::replayJournal(Json::Value& state) {
    if (!used()) return;
    std::ifstream in(path_ + "/state.journal", std::ios::binary);
    std::string text, reason;
    for (size_t number = 1; std::getline(in, text); ++number) {
        ++journalLines_;
        // A line cut short by a crash while it was written reads as none.
        if (!replayLine(text, state, &reason)) setAside({"state.journal line " + std::to_string(number), reason});
    }
    // Folded into state.json at the first save.
    if (journalLines_ > 0) dirty_ = true;
}

bool StateFolder::replayLine(const std::string& text, Json::Value& state, std::string* reason) {
    Json::Value line;
    if (!parseJson(text, &line, reason)) return false;
    if (!line.isObject() || !line["seq"].isUInt64() || !line["subsystem"].isString() || !line["list"].isString()) {
        *reason = "no seq, subsystem and list";
        return false;
    }
    const uint64_t seq = line["seq"].asUInt64();
    lastSeq_ = std::max(lastSeq_, seq);
    // Already in state.json: the journal was not emptied after it was written.
    if (seq <= foldedSeq_) return true;
    Json::Value& part = state[line["subsystem"].asString()];
    Json::Value* list = part.isNull() || part.isObject() ? &part[line["list"].asString()] : nullptr;
    if (!list || !(list->isNull() || list->isArray())) {
        *reason = "its list is no list in the state";
        return false;
    }
    list->append(line["entry"]);
    return true;
}

void StateFolder::setAside(const SetAsideEntry& entry) {
    say("set aside " + entry.entry + " of the saved state in " + path_ + ": " + entry.reason);
    keepFilesAside();
    std::lock_guard<std::mutex> lock(mutex_);
    setAside_.push_back(entry);
    // The state without it is saved at once: the next start meets it no more.
    dirty_ = true;
}

std::vector<SetAsideEntry> StateFolder::setAsideEntries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return setAside_;
}

void StateFolder::keepFilesAside() {
    if (filesKeptAside_) return;
    filesKeptAside_ = true;
    const std::string stamp = utcStamp();
    for (const char* name : {"/state.json", "/state.journal"}) {
        const std::string file = path_ + name;
        const std::string kept = file + ".set-aside-" + stamp;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        std::filesystem::copy_file(file, kept, std::filesystem::copy_options::skip_existing, ec);
        say(ec ? "cannot keep " + file + " as it was: " + ec.message() : file + " as it was is kept as " + kept);
    }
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

Json::Value StateFolder::snapshotOf(const Json::Value& state) const {
    Json::Value copy = state;
    std::lock_guard<std::mutex> lock(mutex_);
    copy[kJournalSeq] = Json::UInt64(lastSeq_);
    return copy;
}

void StateFolder::changed() {
    if (!saver_.joinable()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    dirty_ = true;
    wake_.notify_all();
}

void StateFolder::journal(const std::string& subsystem, const std::string& list, const Json::Value& entry) {
    if (!used()) return;
    Json::Value line(Json::objectValue);
    std::lock_guard<std::mutex> lock(mutex_);
    line["seq"] = Json::UInt64(++lastSeq_);
    line["subsystem"] = subsystem;
    line["list"] = list;
    line["entry"] = entry;
    pending_.push_back({lastSeq_, compact(line) + "\n"});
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
    save(Fold::Always);
    if (journalFd_ >= 0) ::close(journalFd_);
    journalFd_ = -1;
}

void StateFolder::saveLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        wake_.wait(lock, [this] { return dirty_ || !pending_.empty() || stopping_; });
        if (stopping_) break;
        lock.unlock();
        save(Fold::WhenDue);
        lock.lock();
        // Changes that come meanwhile are saved together after the pause.
        wake_.wait_for(lock, kSavePause, [this] { return stopping_; });
    }
}

bool StateFolder::save(Fold fold) {
    std::deque<Line> lines;
    bool whole = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines.swap(pending_);
        whole = dirty_;
        dirty_ = false;
    }
    // A journal that cannot be written leaves its entries to the whole state.
    if (!appendToJournal(lines)) whole = true;
    if (!whole && journalLines_ < kJournalBound && (fold == Fold::WhenDue || journalLines_ == 0)) return true;
    const Json::Value state = snapshot_();
    std::string error;
    if (!writeJsonFile(path_ + "/state.json", state, &error)) {
        say(error);
        std::lock_guard<std::mutex> lock(mutex_);
        dirty_ = true;  // tried again after the pause
        return false;
    }
    // Every line in the file is in state.json now; so are those still
    // waiting up to the snapshot's place.
    const uint64_t folded = state[kJournalSeq].asUInt64();
    if (journalFd_ >= 0) ::close(journalFd_);
    journalFd_ = -1;
    ::unlink((path_ + "/state.journal").c_str());
    journalLines_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    while (!pending_.empty() && pending_.front().seq <= folded) pending_.pop_front();
    return true;
}

bool StateFolder::appendToJournal(const std::deque<Line>& lines) {
    if (lines.empty()) return true;
    if (journalFd_ < 0) {
        const std::string path = path_ + "/state.journal";
        journalFd_ = openPrivately(path, O_APPEND);
        // A line cut short by a crash ends here, so that the next starts a line of its own.
        if (journalFd_ >= 0 && endsMidLine(path)) writeAll(journalFd_, "\n");
    }
    std::string bytes;
    for (const Line& line : lines) bytes += line.text;
    if (journalFd_ < 0 || !writeAll(journalFd_, bytes)) {
        say("cannot write " + path_ + "/state.journal: " + std::strerror(errno));
        return false;
    }
    journalLines_ += lines.size();
    return true;
}

}  // namespace localservice
