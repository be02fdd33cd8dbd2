#pragma once

#include <string>
#include <vector>

// Keeps a second copy of the client from starting on the same home: an
// advisory lock on a file in each folder that holds what the user has (the
// data folder with the database, the configuration folder with the
// preferences), held for the life of the process. The locks live beside what
// they guard, so every start that would reach the same files meets them,
// whatever else its environment says (a runtime folder or none, another
// spelling of the same path). The kernel lets a lock go when the process
// ends, however it ends, so a crashed client never blocks the next start.
// Other users, and other homes of the same user, have folders and locks of
// their own and never refuse each other.
class SingleInstance {
public:
    // `lockFolders` empty: the engine's writable folder, then the
    // preferences' folder.
    explicit SingleInstance(std::string programName, std::vector<std::string> lockFolders = {});
    SingleInstance(std::string programName, std::string lockFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process may run; the locks are then held until
    // destruction. False when another process holds one of them, and then
    // none is kept. A lock file that cannot be made (a read-only folder, no
    // descriptors) is said in the log and does not keep the client from
    // starting: a client that cannot make a file there cannot write its
    // data there either, and refusing would only say the wrong thing.
    bool acquire();
    // Where the locks lie, in the order they are taken.
    const std::vector<std::string>& lockPaths() const { return lockPaths_; }

private:
    void releaseAll();

    std::vector<std::string> lockPaths_;
    std::vector<int> held_;
};
