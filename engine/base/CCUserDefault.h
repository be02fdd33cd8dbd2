#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "base/CCData.h"

namespace cocos2d {

// The key-value store of user preferences. Values live in memory and are
// written by flush(), atomically (a temporary file renamed over the old one)
// and readable only by the user, to "UserDefault.txt" in the user's
// configuration folder: $XDG_CONFIG_HOME/ZervaClient/ or ~/.config/ZervaClient/.
//
// A file that is there but cannot be read is never written over: the run
// keeps what it sets in memory only (flush() answers false), and the next
// start that can read the file finds it as it was. Only a file proven
// missing starts empty and is made.
//
// File format: one "key=value" per line, with backslash, '=', newline and
// carriage return escaped as \\, \=, \n and \r. All values are stored as text
// and read back by the typed getters.
class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();
    // Folder of the store, created when missing.
    static std::string getConfigFolder();
    static const std::string& getXMLFilePath();

    bool getBoolForKey(const char* key);
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key);
    float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key);
    double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key);
    std::string getStringForKey(const char* key, const std::string& defaultValue);
    Data getDataForKey(const char* key);
    Data getDataForKey(const char* key, const Data& defaultValue);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void setDataForKey(const char* key, const Data& value);

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);
    // Writes the store; false when the file could not be written. Writes
    // from several threads go one after the other, each of all the values
    // set before it began.
    bool flush();
    // Asks for a write without making it, for a caller that hands the write
    // to another thread (a worker) and goes on: flushAsked() there writes the
    // store once for every ask before it. What is still asked when the store
    // ends (destroyInstance) is written then.
    void askFlush() { ++asked_; }
    // The write asked for, when one was asked and not made since; false when
    // the file could not be written (the ask stands). Any thread, and safe
    // after the store ended (nothing is asked then).
    static bool flushAsked();
    // Tests: runs in every write of the file, on the thread that writes it.
    static void setFlushObserverForTesting(std::function<void()> observer);

private:
    UserDefault();
    void load();
    bool lookup(const char* key, std::string* value);
    void store(const char* key, const std::string& value);

    std::recursive_mutex mutex_;
    std::map<std::string, std::string> values_;
    std::string filePath_;
    // One write of the file at a time, and the asks it answered.
    std::mutex writeMutex_;
    std::atomic<uint64_t> asked_{0};
    uint64_t written_ = 0; // under writeMutex_
    // The file is there but could not be read (another user's, no
    // descriptor left, a disk error): never written over in this run.
    // Set by the load, before the store is handed out.
    bool unread_ = false;
    bool refusalSaid_ = false; // under writeMutex_
};

} // namespace cocos2d
