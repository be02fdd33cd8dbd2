#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCData.h"
#include "base/CCValue.h"

namespace cocos2d {

// Lookups, reads and writes are safe from any thread; change the search
// paths only from the UI thread.
//
// Finds resources along the search paths (each tried with every resolution
// folder in order, then without one) and reads and writes files.
class FileUtils {
public:
    enum class Status { OK = 0, NotExists, OpenFailed, ReadFailed, NotInitialized, TooLarge, ObtainSizeFailed };

    static FileUtils* getInstance();
    static void destroyInstance();

    // Search paths are kept with a trailing '/'; relative ones are taken from
    // the default resource root (the working folder unless set; setting it
    // replaces the working folder in the search paths too).
    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchResolutionsOrder(const std::vector<std::string>& resolutions);
    void addSearchResolutionsOrder(const std::string& order, bool front = false);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return resolutions_; }
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return defaultRoot_; }

    // An absolute path is returned as it is; "" when nothing is found.
    std::string fullPathForFilename(const std::string& filename) const;
    std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;
    void purgeCachedEntries();

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;
    bool createDirectory(const std::string& dirPath) const;
    bool removeDirectory(const std::string& dirPath) const;
    bool removeFile(const std::string& filepath) const;
    bool renameFile(const std::string& path, const std::string& oldname, const std::string& name) const;
    bool renameFile(const std::string& oldfullpath, const std::string& newfullpath) const;
    long getFileSize(const std::string& filepath) const;
    std::vector<std::string> listFiles(const std::string& dirPath) const;
    std::string getFileExtension(const std::string& filePath) const;

    std::string getStringFromFile(const std::string& filename) const;
    Data getDataFromFile(const std::string& filename) const;
    Status getContents(const std::string& filename, std::string* buffer) const;
    // The one reader of whole files: the contents of the plain file at
    // `path` (no search). Only a file proven missing is NotExists; a
    // folder, a device or a pipe in its place, or a file that is there but
    // cannot be opened or read (another user's, no descriptor left, a disk
    // error) is OpenFailed or ReadFailed, with a log line saying why: such
    // a file may hold what the user has, so a caller that writes it back
    // must not take it for an empty one. An open or read cut by a signal,
    // and a file another process holds a lease on, are waited through.
    // Never throws; the buffer is empty unless the status is OK.
    static Status readFile(const std::string& path, std::string* buffer);
    ValueMap getValueMapFromFile(const std::string& filename) const;
    // Both write the user's own files: see writePrivateFile.
    bool writeStringToFile(const std::string& dataStr, const std::string& fullPath) const;
    bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    // Every file the program writes is the user's alone, whatever the umask:
    // opens `path` for writing from its start, made 0600 when new and
    // narrowed to 0600 when others could read it. The descriptor (close-on-
    // exec), or -1 with errno set.
    static int openPrivateFile(const std::string& path);
    // `size` bytes as the whole content of a private file (openPrivateFile);
    // false when it cannot be opened or written.
    static bool writePrivateFile(const std::string& path, const void* data, size_t size);

    // $XDG_DATA_HOME/ZervaClient/ or ~/.local/share/ZervaClient/, created
    // (0700) when missing, with a trailing '/'; empty when the user has no
    // home folder (never a shared one).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& writablePath);
    // The writable folder as getWritablePath() names it, without creating it.
    std::string getWritablePathWithoutCreating() const {
        return writablePath_.empty() ? getDefaultWritablePath() : writablePath_;
    }
    static std::string getDefaultWritablePath();

    // $HOME when it is an absolute path, else the home folder of the user's
    // entry in the password database; empty when neither names one.
    static std::string getHomeFolder();
    // True for a real folder (not a link) owned by the user that runs us;
    // one that others may read or write is made private (0700). Otherwise
    // false with the reason.
    static bool checkPrivateFolder(const std::string& path, std::string* reason = nullptr);
    // Every file (0600) and folder (0700) of the user's under `folder` that
    // others may read or write is made the user's alone; links and what
    // they point to are left alone. For what others wrote there (WebKit's
    // processes) with a looser mask.
    static void narrowTreeToUser(const std::string& folder);

private:
    FileUtils();
    std::string resolve(const std::string& filename) const;

    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolutions_;
    std::string defaultRoot_;
    std::string writablePath_;
    // Workers look files up too; the search paths themselves are set at start-up.
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

} // namespace cocos2d
