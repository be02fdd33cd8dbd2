#pragma once

// The folder a restarted service keeps what its clients rely on:
// `zerva-local-service --state DIR` (or ServiceOptions::stateFolder).
//
//   DIR/ports.json     the ports of the last run, taken again by the next one
//                      (the servers.json line the service prints)
//   DIR/ca.pem         the test authority the client trusts ("tls_ca_file"),
//   DIR/ca-key.pem     kept for a year and never removed by the service
//   DIR/state.json     what the demo's users changed (tokens, balances, chat
//                      messages, purchases, favourites, ...), saved while the
//                      service runs and read by the next run in place of the
//                      demo data
//   DIR/state.journal  what was appended to the state's lists since state.json
//                      was last written (the chat's messages), a JSON line an
//                      entry, folded into state.json from time to time and at
//                      the end
//
// The folder holds login tokens and chats: it is the user's alone (0700, its
// files 0600), as the client's own files are. An entry of what the last run
// left that does not read, or is of another kind than the demo data has
// there, is set aside with a line saying which, and the files as they were
// stay beside them (state.json.set-aside-TIME); the service starts on the
// rest. Delete the folder (or state.json) to start again from the demo data.

#include "StateSalvage.h"

#include <json/value.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace localservice {

class StateFolder {
public:
    explicit StateFolder(std::string path = {});
    ~StateFolder();
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    bool used() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // Makes the folder, keeps the process's test authority in it and reads
    // what the last run left. False with the reason when the folder cannot
    // be used; what does not read of its files is set aside instead.
    bool open(std::string* error);
    // The port the last run had for that server ("web_api", "lobby", ...);
    // 0 (any free port) when there was none.
    int port(const char* server) const;
    // The state the last run saved in state.json; null when there is none.
    const Json::Value* savedState() const { return saved_.isObject() ? &saved_ : nullptr; }
    // The objects of state.json that did not read whole (StateSalvage.h).
    const std::set<std::string>& takenApart() const { return takenApart_; }
    // Appends what the journal holds past state.json to the lists of
    // `state`, the saved state taken into the demo data; a line that does
    // not read (one cut short by a crash) is set aside.
    void replayJournal(Json::Value& state);

    // Names an entry of the saved state that is not taken, on standard
    // error. The first one keeps the files as they were beside them, so
    // nothing the last run saved is lost; call it before the saving starts.
    void setAside(const SetAsideEntry& entry);
    // Every entry set aside since open().
    std::vector<SetAsideEntry> setAsideEntries() const;

    bool writePorts(const Json::Value& ports, std::string* error);
    // From now on the state is saved after changed(), at most twice a
    // second, with what `snapshot` returns (called on the saving thread),
    // and the journal's lines are written as they come.
    void startSaving(std::function<Json::Value()> snapshot);
    // The state as `snapshot` returns it: a copy of `state` with the
    // journal's place in it. Called under the lock journal() is called
    // under, so that the copy holds every entry journaled until then.
    Json::Value snapshotOf(const Json::Value& state) const;
    void changed();
    // An entry appended to the list state[subsystem][list] (the chat's
    // history): kept by a line of the journal rather than by a new copy of
    // the whole state. Called with the state locked.
    void journal(const std::string& subsystem, const std::string& list, const Json::Value& entry);
    // Saves what has changed one last time, the journal folded in, and
    // stops saving.
    void stop();

private:
    enum class Fold { WhenDue, Always };
    struct Line {
        uint64_t seq = 0;
        std::string text;
    };

    void readPorts();
    bool readState(std::string* error);
    bool replayLine(const std::string& text, Json::Value& state, std::string* reason);
    void saveLoop();
    bool save(Fold fold);
    bool appendToJournal(const std::deque<Line>& lines);
    void keepFilesAside();

    std::string path_;
    Json::Value ports_;
    Json::Value saved_;
    std::set<std::string> takenApart_;
    std::function<Json::Value()> snapshot_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool dirty_ = false;
    bool stopping_ = false;
    std::deque<Line> pending_;
    // The journal's place: the last entry journaled, and the last one the
    // written state.json holds (the entries after it are in the journal).
    uint64_t lastSeq_ = 0;
    uint64_t foldedSeq_ = 0;
    // Lines in the journal file; on the saving thread.
    size_t journalLines_ = 0;
    int journalFd_ = -1;
    std::vector<SetAsideEntry> setAside_;
    bool filesKeptAside_ = false;
    std::thread saver_;
};

// Reads a JSON file whole; false with the reason when it does not read.
// Never throws.
bool readJsonFile(const std::string& path, Json::Value* value, std::string* error);
// Writes a JSON value whole as a file of the user's alone (0600), through a
// temporary file and a rename, so a reader never meets half a file.
bool writeJsonFile(const std::string& path, const Json::Value& value, std::string* error);

}  // namespace localservice
