/*
 * Turns resource names into full paths, and reads, writes, lists and removes files on a POSIX
 * system. A relative name to be read is tried against searchPaths_ and resolutions_ in order, and
 * a hit is kept in cache_ under cacheMutex_; each change to either list purges that cache. The
 * folder calls and removeFile() join relative paths to defaultRoot_ instead and do no search.
 * Reads end in readFile(), which accepts plain files only, and writes in writePrivateFile(), which
 * creates files for the user alone.
 */
#include "platform/CCFileUtils.h"

#include "base/CCConsole.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cocos2d {

namespace {
FileUtils* s_fileUtils = nullptr;

// An empty path stays empty, as a '/' added to it would name the root of the file system.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Follows links, so a link to a file or folder counts as what it points to.
bool statPath(const std::string& path, struct stat* st) { return !path.empty() && ::stat(path.c_str(), st) == 0; }

// A descriptor to read `path` from, or -1 with errno set. Not blocking at
// first: a pipe planted under a file's name must not hold the start up
// until something writes to it. A passing refusal is waited through: an
// open cut by a signal is made again, and a file whose lease another
// process holds (a file server's) is opened once that process has let go,
// which the kernel bounds by its lease-break time.
int openForReading(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    // Only a refusal that says "would block" goes on to the second open, which leaves out
    // O_NONBLOCK so that the kernel does the waiting.
    if (fd >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::string FileUtils::getHomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative HOME is passed over, since its meaning would change with the working folder.
    if (home && *home == '/') return home;
    // No usable HOME (a service manager, cron, a stripped environment): the
    // account's own entry says where its home is.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fallback size.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
    // checked. An account whose home is "/" counts as having none.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/' && std::strcmp(found->pw_dir, "/") != 0) {
        return found->pw_dir;
    }
    return "";
}

// Accepts a real folder of the effective user and narrows its mode where needed, so a successful
// check may change the folder. reason is written on refusal only and may be null.
bool FileUtils::checkPrivateFolder(const std::string& path, std::string* reason) {
    auto refuse = [&](const std::string& why) {
        if (reason) *reason = path + ": " + why;
        return false;
    };
    // Without the trailing '/', lstat would follow a link to a folder.
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    struct stat st;
    if (bare.empty() || ::lstat(bare.c_str(), &st) != 0) return refuse("missing");
    if (!S_ISDIR(st.st_mode)) return refuse("not a folder (or a link to one)");
    if (st.st_uid != ::geteuid()) return refuse("owned by another user");
    // Any group or other bit triggers the chmod: 0755 & 077 is 055, so the folder is set to 0755 &
    // 07700, which is 0700. A folder already at 0700 is left alone.
    if ((st.st_mode & 077) != 0 && ::chmod(bare.c_str(), st.st_mode & 07700) != 0) {
        return refuse("cannot be made private");
    }
    return true;
}

void FileUtils::narrowTreeToUser(const std::string& folder) {
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    // Physical walk: a link is an entry of its own, never followed.
    ::nftw(
        bare.c_str(),
        [](const char* path, const struct stat* st, int kind, FTW*) {
            const bool folder = kind == FTW_D || kind == FTW_DP;
            // Folders become 0700. Files lose the group and other bits but keep the owner's
            // execute bit: 0644 becomes 0600, 0755 becomes 0700. Entries of other users are left
            // as they are, and a chmod that fails does not stop the walk.
            if ((folder || kind == FTW_F) && st->st_uid == ::geteuid() && (st->st_mode & 077) != 0) {
                ::chmod(path, folder ? 0700 : (st->st_mode & 0700) | 0600);
            }
            // Any other value would make nftw end the walk here.
            return 0;
        },
        16, FTW_PHYS);
}

FileUtils* FileUtils::getInstance() {
    if (!s_fileUtils) s_fileUtils = new FileUtils();
    return s_fileUtils;
}

// Pointers from an earlier getInstance() dangle after this; the next call builds a new object with
// the default paths.
void FileUtils::destroyInstance() {
    delete s_fileUtils;
    s_fileUtils = nullptr;
}

// Both lists start with one entry because resolve() loops over each: with either one empty, no
// name would ever be found.
FileUtils::FileUtils() {
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer)) defaultRoot_ = withSlash(buffer);
    resolutions_.push_back("");
    searchPaths_.push_back(defaultRoot_);
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    const std::string old = defaultRoot_;
    defaultRoot_ = withSlash(path);
    // The old root (the working folder at first) is replaced, not kept in
    // front: files planted where the program is started from must never
    // stand in for its own.
    for (std::string& searchPath : searchPaths_) {
        // Only an entry equal to the old root is swapped. Paths that were joined to the old root
        // earlier keep it.
        if (searchPath == old) searchPath = defaultRoot_;
    }
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    searchPaths_.clear();
    bool hasRoot = false;
    for (const std::string& path : searchPaths) {
        // With the root "/opt/app/", the list {"res"} becomes {"/opt/app/res/", "/opt/app/"}. An
        // empty path yields the root itself, which then keeps the place the caller gave it.
        std::string full = isAbsolutePath(path) ? withSlash(path) : withSlash(defaultRoot_ + path);
        if (full == defaultRoot_) hasRoot = true;
        searchPaths_.push_back(full);
    }
    // The resource root stays the last resort, as it always was.
    if (!hasRoot) searchPaths_.push_back(defaultRoot_);
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string full = isAbsolutePath(path) ? withSlash(path) : withSlash(defaultRoot_ + path);
    for (const std::string& existing : searchPaths_) {
        // A path already listed keeps its place, even when the front is asked for.
        if (existing == full) return;
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), full);
    } else {
        // Before the resource root, which stays last.
        auto pos = searchPaths_.end();
        // With "/root/" as the resource root, adding "/b/" to {"/a/", "/root/"} gives {"/a/",
        // "/b/", "/root/"}. If the root is not last, the path goes to the very end.
        if (!searchPaths_.empty() && searchPaths_.back() == defaultRoot_) --pos;
        searchPaths_.insert(pos, full);
    }
    purgeCachedEntries();
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& resolutions) {
    resolutions_.clear();
    bool hasEmpty = false;
    for (const std::string& r : resolutions) {
        std::string folder = r.empty() ? r : withSlash(r);
        if (folder.empty()) hasEmpty = true;
        resolutions_.push_back(folder);
    }
    // The empty entry stands for the file directly in its folder, without a resolution folder. It
    // is added last unless the caller placed it.
    if (!hasEmpty) resolutions_.push_back("");
    purgeCachedEntries();
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    std::string folder = order.empty() ? order : withSlash(order);
    for (const std::string& existing : resolutions_) {
        if (existing == folder) return;
    }
    if (front) {
        resolutions_.insert(resolutions_.begin(), folder);
    } else {
        auto pos = resolutions_.end();
        // A closing empty entry stays last, so the plain file is tried after the new folder too.
        if (!resolutions_.empty() && resolutions_.back().empty()) --pos;
        resolutions_.insert(pos, folder);
    }
    purgeCachedEntries();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

// The resolution folder goes between the name's own folder and the file: "ui/button.png" with
// "/opt/app/" and "hd/" is tried as "/opt/app/ui/hd/button.png". Search paths form the outer loop,
// so a match in an earlier path wins over every resolution in a later one. Folders and devices are
// passed over.
std::string FileUtils::resolve(const std::string& filename) const {
    std::string dir, file = filename;
    size_t slash = filename.rfind('/');
    if (slash != std::string::npos) {
        dir = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    struct stat st;
    for (const std::string& searchPath : searchPaths_) {
        for (const std::string& resolution : resolutions_) {
            std::string candidate = searchPath + dir + resolution + file;
            if (statPath(candidate, &st) && S_ISREG(st.st_mode)) return candidate;
        }
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    // An absolute path comes back unchecked, so a result that is not empty does not prove that the
    // file exists.
    if (isAbsolutePath(filename)) return filename;
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto cached = cache_.find(filename);
        // A cached path is not checked on disk again; it holds until the cache is purged.
        if (cached != cache_.end()) return cached->second;
    }
    // The search runs without the lock, so slow disk access does not hold up other threads. Two
    // threads may search for the same name at once.
    std::string found = resolve(filename);
    // Misses are not kept, so a file created later is found by the next call.
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        cache_[filename] = found;
    }
    return found;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const {
    // "c.png" beside "a/b.plist" gives "a/c.png". Without a '/', rfind returns npos, npos + 1
    // wraps to 0, and the name comes back unchanged.
    return relativeFile.substr(0, relativeFile.rfind('/') + 1) + filename;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    cache_.clear();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    // fullPathForFilename() returns absolute paths unchecked, so these are examined here.
    if (isAbsolutePath(filename)) {
        struct stat st;
        return statPath(filename, &st) && S_ISREG(st.st_mode);
    }
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::string path = isAbsolutePath(dirPath) ? dirPath : defaultRoot_ + dirPath;
    struct stat st;
    return statPath(path, &st) && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::string path = isAbsolutePath(dirPath) ? dirPath : defaultRoot_ + dirPath;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading '/'. For "/a/b" the parts are "/a" and then, with
        // pos at npos, the whole "/a/b", which ends the loop.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        struct stat st;
        if (statPath(partial, &st)) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        // EEXIST is let through because someone else may create the folder between the stat and
        // the mkdir. The check at the end still fails if what appeared is not a folder.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return isDirectoryExist(path);
}

// Goes on after a failure and removes what it can; true means that every entry and the folder
// itself are gone.
bool FileUtils::removeDirectory(const std::string& dirPath) const {
    std::string path = isAbsolutePath(dirPath) ? dirPath : defaultRoot_ + dirPath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return false;
    bool ok = true;
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        std::string child = path + "/" + entry->d_name;
        struct stat st;
        // lstat: a link is removed itself, never followed out of the folder.
        if (::lstat(child.c_str(), &st) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // The recursive call stands before "&& ok" so that it still runs after an earlier
            // failure.
            ok = removeDirectory(child) && ok;
        } else if (::unlink(child.c_str()) != 0) {
            ok = false;
        }
    }
    ::closedir(dir);
    // rmdir comes first so that it is always tried; it fails by itself while anything is left
    // inside.
    return ::rmdir(path.c_str()) == 0 && ok;
}

bool FileUtils::removeFile(const std::string& filepath) const {
    std::string path = isAbsolutePath(filepath) ? filepath : defaultRoot_ + filepath;
    // unlink removes a link rather than its target, and it refuses folders.
    return ::unlink(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) const {
    return renameFile(withSlash(path) + oldname, withSlash(path) + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) const {
    // On POSIX an existing file at the new path is replaced in one step. A rename to another file
    // system fails.
    return std::rename(oldfullpath.c_str(), newfullpath.c_str()) == 0;
}

long FileUtils::getFileSize(const std::string& filepath) const {
    std::string path = fullPathForFilename(filepath);
    struct stat st;
    // A name that was not found arrives as an empty path, which statPath() refuses, so it gives -1
    // as well.
    if (!statPath(path, &st)) return -1;
    return static_cast<long>(st.st_size);
}

// Returns full paths in the order readdir gives them, unsorted. A folder that cannot be opened
// gives the same empty list as an empty one.
std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> files;
    std::string path = withSlash(isAbsolutePath(dirPath) ? dirPath : defaultRoot_ + dirPath);
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return files;
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        std::string child = path + entry->d_name;
        struct stat st;
        // Folders are marked by a closing '/', as are links to folders, since stat follows them.
        if (statPath(child, &st) && S_ISDIR(st.st_mode)) child += '/';
        files.push_back(child);
    }
    ::closedir(dir);
    return files;
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    size_t dot = filePath.rfind('.');
    size_t slash = filePath.rfind('/');
    // A dot before the last '/' belongs to a folder: "dir.v2/readme" has no extension, while
    // "a.tar.GZ" gives ".gz".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = filePath.substr(dot);
    // std::tolower is undefined for negative values, which a plain char above 127 can have, hence
    // the cast to unsigned char first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

FileUtils::Status FileUtils::getContents(const std::string& filename, std::string* buffer) const {
    buffer->clear();
    if (filename.empty()) return Status::NotExists;
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return Status::NotExists;
    return readFile(path, buffer);
}

FileUtils::Status FileUtils::readFile(const std::string& path, std::string* buffer) {
    buffer->clear();
    const int fd = openForReading(path);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is a file, so nothing can exist below it. Both
        // cases return without a log line, as a missing file is an ordinary answer.
        if (errno == ENOENT || errno == ENOTDIR) return Status::NotExists;
        log("cannot open %s (%s)", path.c_str(), std::strerror(errno));
        return Status::OpenFailed;
    }
    struct stat st;
    // fstat looks at the file already opened, so a path swapped after the open cannot change the
    // answer.
    const bool examined = ::fstat(fd, &st) == 0;
    if (!examined || !S_ISREG(st.st_mode)) {
        // A folder, a device or a pipe where a file belongs has no contents
        // of ours; a device could even have no end.
        const char* what = !examined ? "cannot be examined" : S_ISDIR(st.st_mode) ? "is a folder, not a file"
                                                                                   : "is not a plain file";
        ::close(fd);
        log("%s %s", path.c_str(), what);
        return Status::OpenFailed;
    }
    std::string contents;
    // The size only saves reallocations. The loop reads until read returns 0, so a file that has
    // grown since is still read to its end.
    if (st.st_size > 0) contents.reserve(static_cast<size_t>(st.st_size));
    char piece[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n > 0) {
            contents.append(piece, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        // Kept at once, because close may overwrite errno before it is logged. The pieces read so
        // far are dropped and buffer stays empty.
        const int error = errno;
        ::close(fd);
        log("cannot read %s (%s)", path.c_str(), std::strerror(error));
        return Status::ReadFailed;
    }
    ::close(fd);
    *buffer = std::move(contents);
    return Status::OK;
}

// A failed read and an empty file both give an empty string; callers that must tell them apart use
// getContents().
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    getContents(filename, &text);
    return text;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    std::string bytes;
    Data data;
    if (getContents(filename, &bytes) == Status::OK && !bytes.empty()) {
        data.copy(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<ssize_t>(bytes.size()));
    }
    return data;
}

ValueMap FileUtils::getValueMapFromFile(const std::string&) const { return ValueMap(); }

// Opens for writing and empties what was there. The caller owns the descriptor and must close it;
// -1 means it could not be opened.
int FileUtils::openPrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    // An older file keeps its mode through O_CREAT: narrow it (only ours;
    // somebody else's file is none of our business).
    struct stat st;
    // The mode given to open counts only for a file it creates, so an older 0644 file is brought
    // to 0600 here.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) {
        ::fchmod(fd, 0600);
    }
    return fd;
}

// Overwrites in place, so a failure midway leaves a shortened file behind.
bool FileUtils::writePrivateFile(const std::string& path, const void* data, size_t size) {
    const int fd = openPrivateFile(path);
    if (fd < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    bool ok = true;
    while (ok && size > 0) {
        // write may take less than asked: if 60000 of 100000 bytes go out, bytes moves on by 60000
        // and the next round writes the other 40000. A result of 0 counts as failure, so the loop
        // cannot spin.
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            bytes += n;
            size -= static_cast<size_t>(n);
        }
    }
    // close stands first so that the descriptor is released after a failed write too. Its own
    // error counts, since some file systems report a failed write only then.
    return ::close(fd) == 0 && ok;
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath) const {
    return writePrivateFile(fullPath, dataStr.data(), dataStr.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    // getSize() is signed; zero or less is passed as 0, which skips the write loop and leaves an
    // empty file.
    return writePrivateFile(fullPath, data.getBytes(), data.getSize() > 0 ? static_cast<size_t>(data.getSize()) : 0);
}

std::string FileUtils::getDefaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG specification asks; "/data" gives
    // "/data/ZervaClient/".
    if (dataHome && *dataHome == '/') return withSlash(dataHome) + "ZervaClient/";
    const std::string home = getHomeFolder();
    // No home: no writable folder at all, rather than a shared one.
    return home.empty() ? std::string() : home + "/.local/share/ZervaClient/";
}

std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? getDefaultWritablePath() : writablePath_;
    // Checked on each call, so a folder deleted meanwhile is made again. The path is returned
    // whether or not that succeeds.
    if (!path.empty() && !isDirectoryExist(path)) createDirectory(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& writablePath) {
    // An empty path brings the default folder back.
    writablePath_ = writablePath.empty() ? writablePath : withSlash(writablePath);
}

} // namespace cocos2d
