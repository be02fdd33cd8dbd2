/*
 * Checks the preferences store and the file utilities against real files in temporary folders.
 * Preferences tests play a restart by destroying the UserDefault instance and fetching it again,
 * so what they read afterwards has come through the file. The FileUtils fixture points the shared
 * instance at a folder of its own and restores the root afterwards. Later tests cover the home and
 * writable folders, the check for a private folder and a change of resource root. Much of this
 * state belongs to the whole process, so tests put their isolation in place before they touch it.
 */
#include "EngineTestSupport.h"

#include "renderer/CCImage.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cocos2d;
using enginetest::IsolatedHome;
using enginetest::TempFolder;

namespace {

// Creates the parent folder first, since an output stream does not make folders. Everything before
// the last slash is taken as that folder, so the path must contain one: "/x/res/a.png" makes
// "/x/res". The stream is a temporary and closes at the end of its statement, so the file is
// complete on return.
void writeFile(const std::string& path, const std::string& text) {
    FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
    std::ofstream(path) << text;
}

TEST(UserDefault, ValuesSurviveARestart) {
    IsolatedHome home;
    // Holds the characters that matter to a file of key=value lines: a line break, the separator,
    // a backslash and a carriage return. Stored as they are, they would split the entry or change
    // it on reading.
    const std::string tricky = "line one\nline=two\\three\r";
    {
        UserDefault* store = UserDefault::getInstance();
        store->setBoolForKey("UserProfile_Flag", true);
        store->setIntegerForKey("UserProfile_Count", -42);
        store->setFloatForKey("UserProfile_Volume", 0.75f);
        // One third has no finite decimal form, so it comes back equal only if enough digits are
        // written; six would not do.
        store->setDoubleForKey("UserProfile_Precise", 1.0 / 3.0);
        store->setStringForKey("UserProfile_Text", tricky);
        // Keys need the same escaping as values: unescaped, this one would end at its first '='.
        store->setStringForKey("key=with\nnewline", "v");
        store->setStringForKey("UserProfile_Deleted", "gone");
        store->deleteValueForKey("UserProfile_Deleted");
        ASSERT_TRUE(store->flush());
    }
    // Ends the old instance, so its pointer is kept in the block above and the store is fetched
    // anew below. The new instance knows only what was flushed.
    UserDefault::destroyInstance(); // the next process
    UserDefault* store = UserDefault::getInstance();
    EXPECT_TRUE(store->getBoolForKey("UserProfile_Flag"));
    EXPECT_EQ(store->getIntegerForKey("UserProfile_Count"), -42);
    EXPECT_FLOAT_EQ(store->getFloatForKey("UserProfile_Volume"), 0.75f);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("UserProfile_Precise"), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("UserProfile_Text"), tricky);
    EXPECT_EQ(store->getStringForKey("key=with\nnewline"), "v");
    EXPECT_FALSE(store->hasKey("UserProfile_Deleted"));
    EXPECT_EQ(store->getIntegerForKey("missing", 9), 9);
    EXPECT_EQ(store->getStringForKey("missing", "dflt"), "dflt");
    EXPECT_FALSE(store->getBoolForKey("missing"));
}

TEST(UserDefault, TheFileIsPrivateAndInTheConfigFolder) {
    IsolatedHome home;
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey("UserProfile_AccountLoginToken", "secret");
    ASSERT_TRUE(store->flush());
    const std::string path = UserDefault::getXMLFilePath();
    EXPECT_EQ(path, home.path() + "/config/ZervaClient/UserDefault.txt");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits from the mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A write goes through this temporary name, and a finished flush must leave nothing there.
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(path + ".tmp"));
}

TEST(UserDefault, UnflushedValuesAreLostAndDamagedLinesSkipped) {
    IsolatedHome home;
    UserDefault::getInstance()->setIntegerForKey("kept", 1);
    UserDefault::getInstance()->flush();
    UserDefault::getInstance()->setIntegerForKey("unflushed", 2);
    // Opened for appending, so the line already flushed stays. One added line has no separator and
    // the other has an empty key; both must be passed over without costing "kept" its value.
    std::ofstream(UserDefault::getXMLFilePath(), std::ios::app) << "no separator here\n=empty key\n";
    // No write was asked for, so ending the store drops the unflushed value. A write requested
    // with askFlush() would be made here, as a later test shows.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("kept"), 1);
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("unflushed"));
    EXPECT_FALSE(UserDefault::getInstance()->hasKey(""));
}

TEST(UserDefault, DataRoundTrips) {
    IsolatedHome home;
    // A zero would cut a C string short, the high bytes are not plain text, and '=' and the line
    // break have a meaning in the file. The bytes survive only if they are encoded.
    const unsigned char bytes[] = {0, 1, 2, 250, 255, '=', '\n'};
    Data data;
    data.copy(bytes, sizeof bytes);
    UserDefault::getInstance()->setDataForKey("blob", data);
    UserDefault::getInstance()->flush();
    UserDefault::destroyInstance();
    Data back = UserDefault::getInstance()->getDataForKey("blob");
    // Stops the test on a wrong size, because the comparison below reads the full length from both
    // buffers.
    ASSERT_EQ(back.getSize(), static_cast<ssize_t>(sizeof bytes));
    EXPECT_EQ(0, std::memcmp(back.getBytes(), bytes, sizeof bytes));
}

TEST(UserDefault, StoredDataEditedByHandKeepsWhatStillDecodes) {
    IsolatedHome home;
    // "foobar" with a line break put in and its padding dropped, and "fo"
    // written without its padding.
    ASSERT_TRUE(UserDefault::getInstance()->flush()); // makes the folder
    // The doubled backslash writes a backslash and an 'n', the store's escape for a line break.
    // The entry thus stays on one line of the file and gets its break in the middle of the Base64
    // text when it is read.
    std::ofstream(UserDefault::getXMLFilePath()) << "broken=Zm9v\\nYmFy\nshort=Zm8\n";
    UserDefault::destroyInstance();
    Data broken = UserDefault::getInstance()->getDataForKey("broken");
    // Built with an explicit length, so no terminating zero is expected in the data.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(broken.getBytes()), broken.getSize()), "foobar");
    Data shortValue = UserDefault::getInstance()->getDataForKey("short");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shortValue.getBytes()), shortValue.getSize()), "fo");
}

// A thread that sets values hands their write to another: each write asked
// is made once, by the first flushAsked() after it, of every value set
// before; a write still asked when the store ends is made then; and one
// that could not be made stays asked.
TEST(UserDefault, AWriteAskedIsMadeOnceByTheThreadThatAnswersItOrWhenTheStoreEnds) {
    IsolatedHome home;
    std::vector<std::thread::id> writers;
    // Notes the thread of each write, which gives both how many were made and who made them. It
    // refers to a local list and so has to be unset before the test returns.
    UserDefault::setFlushObserverForTesting([&] { writers.push_back(std::this_thread::get_id()); });
    EXPECT_TRUE(UserDefault::flushAsked()) << "nothing asked, nothing to write";
    EXPECT_TRUE(writers.empty());

    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("first", 1);
    store->askFlush();
    store->setIntegerForKey("second", 2);
    store->askFlush();
    std::thread::id worker;
    std::thread([&] {
        worker = std::this_thread::get_id();
        EXPECT_TRUE(UserDefault::flushAsked());
        // The first call has used up both asks. This one finds nothing to write and still reports
        // success, so the observer is not called again.
        EXPECT_TRUE(UserDefault::flushAsked());
    }).join();
    // The worker has been joined, so its entries can be read here without a lock.
    ASSERT_EQ(writers, std::vector<std::thread::id>{worker}) << "two asks, one write, on the thread that answered";
    UserDefault::destroyInstance();
    EXPECT_EQ(writers.size(), 1u) << "nothing left to write at the end";
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("second"), 2);

    UserDefault::getInstance()->setIntegerForKey("third", 3);
    UserDefault::getInstance()->askFlush();
    UserDefault::destroyInstance(); // the worker gone first: the exit writes it
    EXPECT_EQ(writers.size(), 2u);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("third"), 3);

    // A folder where the file would go: the write fails and stays asked.
    UserDefault::getInstance()->setIntegerForKey("fourth", 4);
    UserDefault::getInstance()->askFlush();
    const std::string path = UserDefault::getXMLFilePath();
    ASSERT_EQ(::rename(path.c_str(), (path + ".aside").c_str()), 0);
    // The new contents are first written under this name, and a folder in its place makes that
    // fail.
    ASSERT_EQ(::mkdir((path + ".tmp").c_str(), 0700), 0);
    EXPECT_FALSE(UserDefault::flushAsked());
    ASSERT_EQ(::rmdir((path + ".tmp").c_str()), 0);
    // Succeeds without another askFlush(), which shows that the failed attempt left the request
    // standing.
    EXPECT_TRUE(UserDefault::flushAsked());
    UserDefault::setFlushObserverForTesting(nullptr);
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("fourth"), 4);
}

// FileUtils is one shared instance, so whatever a test sets would carry over into the next. The
// root is put back from a saved copy, and the two search lists are emptied before and after.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(root.path());
        files->setSearchPaths({});
        files->setSearchResolutionsOrder({});
    }
    void TearDown() override {
        files->setDefaultResourceRootPath(savedRoot);
        files->setSearchPaths({});
        files->setSearchResolutionsOrder({});
    }
    TempFolder root;
    FileUtils* files = nullptr;
    // Initialised while the fixture is constructed, before SetUp() changes the root. Read any
    // later, it would hold the temporary folder and TearDown() would restore the wrong path.
    std::string savedRoot = FileUtils::getInstance()->getDefaultResourceRootPath();
};

TEST_F(FileUtilsTest, SearchPathsAndResolutionsAreTriedInOrder) {
    const std::string r = root.path();
    writeFile(r + "/res/image/a.png", "res");
    writeFile(r + "/res/image/hd/a.png", "res-hd");
    writeFile(r + "/patch/image/a.png", "patch");
    writeFile(r + "/res/image/only-res.png", "only");
    writeFile(r + "/root.txt", "root");

    struct Case {
        std::vector<std::string> paths;
        std::vector<std::string> resolutions;
        const char* file;
        std::string expected; // relative to the root, "" for not found
    };
    const Case cases[] = {
        {{"res"}, {}, "image/a.png", "/res/image/a.png"},
        {{"res"}, {"hd"}, "image/a.png", "/res/image/hd/a.png"},
        // The search path decides first, the resolution folder within it.
        {{"patch", "res"}, {"hd"}, "image/a.png", "/patch/image/a.png"},
        {{"res", "patch"}, {"hd"}, "image/a.png", "/res/image/hd/a.png"},
        {{"patch", "res"}, {}, "image/a.png", "/patch/image/a.png"},
        {{"patch", "res"}, {}, "image/only-res.png", "/res/image/only-res.png"},
        {{"res"}, {}, "root.txt", "/root.txt"}, // the resource root comes last
        {{"res"}, {}, "image/missing.png", ""},
    };
    // Both lists are set for each case. The same name is looked up under several settings, so an
    // answer remembered from an earlier case would show up as a wrong path.
    for (const Case& c : cases) {
        files->setSearchPaths(c.paths);
        files->setSearchResolutionsOrder(c.resolutions);
        std::string found = files->fullPathForFilename(c.file);
        // A file that is not found gives an empty string, so the root is put in front only when a
        // path is expected.
        EXPECT_EQ(found, c.expected.empty() ? "" : r + c.expected) << c.file;
    }
    files->setSearchPaths({"res"});
    // The true puts the new path in front, so "patch" now wins over "res", which holds a file of
    // the same name.
    files->addSearchPath(r + "/patch", true);
    EXPECT_EQ(files->getStringFromFile("image/a.png"), "patch");
    // An absolute path skips the search and comes back unchanged.
    EXPECT_EQ(files->fullPathForFilename(r + "/root.txt"), r + "/root.txt");
}

TEST_F(FileUtilsTest, FoldersAndFilesAreMadeReadAndRemoved) {
    const std::string dir = root.path() + "/a/b/c";
    EXPECT_FALSE(files->isDirectoryExist(dir));
    EXPECT_TRUE(files->createDirectory(dir));
    EXPECT_TRUE(files->isDirectoryExist(dir));
    EXPECT_TRUE(files->createDirectory(dir)); // already there
    EXPECT_TRUE(files->writeStringToFile("hello", dir + "/f.txt"));
    EXPECT_EQ(files->getFileSize(dir + "/f.txt"), 5);
    EXPECT_TRUE(files->renameFile(dir, "f.txt", "g.txt"));
    EXPECT_FALSE(files->isFileExist(dir + "/f.txt"));
    Data data = files->getDataFromFile(dir + "/g.txt");
    EXPECT_EQ(data.getSize(), 5);
    // The listing gives full paths, not bare names.
    EXPECT_EQ(files->listFiles(dir), std::vector<std::string>{dir + "/g.txt"});
    EXPECT_TRUE(files->removeFile(dir + "/g.txt"));
    // The three ways of reading report a missing file differently: null data, an empty string, and
    // a size of -1, which keeps it distinct from an empty file's 0.
    EXPECT_TRUE(files->getDataFromFile(dir + "/g.txt").isNull());
    EXPECT_EQ(files->getStringFromFile(dir + "/g.txt"), "");
    EXPECT_EQ(files->getFileSize(dir + "/g.txt"), -1);
    // The folder still holds b/c, so the removal has to work through the whole tree.
    EXPECT_TRUE(files->removeDirectory(root.path() + "/a"));
    EXPECT_FALSE(files->isDirectoryExist(root.path() + "/a"));
}

// Every file the engine writes is the user's alone, whatever the umask, and
// a file that others could read is narrowed when it is written again.
TEST_F(FileUtilsTest, WrittenFilesAreTheUsersAloneWhateverTheUmask) {
    const std::string r = root.path();
    writeFile(r + "/older.txt", "older");
    // The mode is set explicitly because the one given at creation depends on the umask. The
    // writer must then narrow a file that already exists, not merely create new ones privately.
    ASSERT_EQ(::chmod((r + "/older.txt").c_str(), 0644), 0);
    // Four pixels of four bytes each, matching the 2 by 2 size passed below.
    const unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    Image picture;
    ASSERT_TRUE(picture.initWithRawData(pixels, sizeof pixels, 2, 2));
    Data data;
    data.copy(pixels, sizeof pixels);
    const struct {
        const char* what;
        std::string path;
        std::function<bool(const std::string&)> write;
    } writers[] = {
        {"a text", r + "/text.txt", [&](const std::string& p) { return files->writeStringToFile("text", p); }},
        {"data", r + "/data.bin", [&](const std::string& p) { return files->writeDataToFile(data, p); }},
        {"a picture", r + "/picture.png", [&](const std::string& p) { return picture.saveToFile(p, false); }},
        {"an older file", r + "/older.txt", [&](const std::string& p) { return files->writeStringToFile("new", p); }},
    };
    // With a umask of 0 the system takes no permission bits away, so a result of 0600 must come
    // from the writer itself. The old value is put back after the loop.
    const mode_t umask = ::umask(0);
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.what);
        EXPECT_TRUE(writer.write(writer.path));
        struct stat st;
        ASSERT_EQ(::stat(writer.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(umask);
    EXPECT_EQ(files->getStringFromFile(r + "/older.txt"), "new");
}

// Whatever stands where a file of ours should be, the reader gives its
// contents or "absent": a folder, a device or a pipe never throws, blocks or
// reads without end, and the preferences start empty beside it.
TEST_F(FileUtilsTest, TheReaderTakesOnlyPlainFilesAndReadsTheRestAsAbsent) {
    const std::string r = root.path();
    writeFile(r + "/plain.txt", "plain");
    writeFile(r + "/empty.txt", "");
    files->createDirectory(r + "/folder.json");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and /dev/zero
    // never reaches an end. A reader that simply opened and read its path would hang on either.
    ASSERT_EQ(::mkfifo((r + "/pipe.json").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (r + "/device.json").c_str()), 0);
    struct Case {
        std::string path;
        FileUtils::Status status;
        std::string contents;
    };
    const Case cases[] = {
        {r + "/plain.txt", FileUtils::Status::OK, "plain"},
        {r + "/empty.txt", FileUtils::Status::OK, ""},
        {r + "/missing.json", FileUtils::Status::NotExists, ""},
        {r + "/plain.txt/below", FileUtils::Status::NotExists, ""},
        {r + "/folder.json", FileUtils::Status::OpenFailed, ""},
        {r + "/pipe.json", FileUtils::Status::OpenFailed, ""},
        {r + "/device.json", FileUtils::Status::OpenFailed, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a failed read has to empty the string and not just leave it
        // alone.
        std::string contents = "stale";
        EXPECT_EQ(FileUtils::readFile(c.path, &contents), c.status) << c.path;
        EXPECT_EQ(contents, c.contents) << c.path;
        EXPECT_EQ(files->getStringFromFile(c.path), c.contents) << c.path;
    }

    IsolatedHome home;
    // Puts a folder where the store expects its file. The instance is then dropped so that the
    // next one has to read from this home, and it must answer with the caller's default.
    files->createDirectory(UserDefault::getConfigFolder() + "UserDefault.txt");
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("UserProfile_Text", "built-in"), "built-in");
}

TEST(FileUtilsWritablePath, LivesUnderTheDataHome) {
    IsolatedHome home;
    std::string path = FileUtils::getInstance()->getWritablePath();
    // The path ends in a slash, so a file name can be added directly, and the folder exists by the
    // time the path has been handed out.
    EXPECT_EQ(path, home.path() + "/data/ZervaClient/");
    EXPECT_TRUE(FileUtils::getInstance()->isDirectoryExist(path));
}

} // namespace

namespace {

// Sets or unsets one variable for the scope, restoring it afterwards.
class ScopedEnv {
public:
    // Keeps the name as a bare pointer, so it must outlive the object; the tests pass literals.
    // The old value is copied before the change, since setenv() may invalidate what getenv()
    // returned. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) saved_ = old;
        hadValue_ = old != nullptr;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (hadValue_) {
            ::setenv(name_, saved_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string saved_;
    // Tells a variable that was unset from one that was set but empty, which the saved string
    // alone cannot do.
    bool hadValue_ = false;
};

// Reads the home folder from the user database and not from the environment, which gives the test
// a source that HOME cannot affect. Gives "" when the account has no entry or no folder.
std::string accountHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

} // namespace

TEST(FileUtilsHome, AMissingOrRelativeHomeComesFromTheAccountNeverTheTemporaryFolder) {
    const std::string fromAccount = accountHome();
    {
        ScopedEnv home("HOME", nullptr);
        // An account home of "/" counts as no home at all, so the expected answer is then empty.
        EXPECT_EQ(FileUtils::getHomeFolder(), fromAccount == "/" ? "" : fromAccount);
    }
    {
        ScopedEnv home("HOME", "relative/home");
        // A relative value would depend on the working directory, so it is treated like a missing
        // one.
        EXPECT_EQ(FileUtils::getHomeFolder(), fromAccount == "/" ? "" : fromAccount);
    }
    {
        ScopedEnv home("HOME", "/somewhere/else");
        EXPECT_EQ(FileUtils::getHomeFolder(), "/somewhere/else");
    }
    {
        // No data home and a home from the account: never /tmp.
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        // Searching backwards from position 0 can match only at the very start, so npos means that
        // the path does not begin with "/tmp".
        EXPECT_EQ(FileUtils::getDefaultWritablePath().rfind("/tmp", 0), std::string::npos);
    }
}

TEST(FileUtilsPrivateFolder, OnlyARealFolderOfOurOwnIsPrivateAndItIsNarrowed) {
    TempFolder root;
    const std::string own = root.path() + "/own";
    ASSERT_EQ(::mkdir(own.c_str(), 0777), 0);
    ::chmod(own.c_str(), 0775);
    std::string reason;
    // The folder starts out at 0775, set by chmod so that the umask has no say. The check accepts
    // it because it is the user's own, and narrows it to 0700 on the way.
    EXPECT_TRUE(FileUtils::checkPrivateFolder(own + "/", &reason)) << reason;
    struct stat st;
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string link = root.path() + "/link";
    ASSERT_EQ(::symlink(own.c_str(), link.c_str()), 0);
    // The link leads to the folder that has just passed, so only the link itself can be the reason
    // for refusal. The trailing slash matters: with it, system calls follow the link and see a
    // plain folder.
    EXPECT_FALSE(FileUtils::checkPrivateFolder(link + "/", &reason));
    EXPECT_NE(reason.find("link"), std::string::npos) << reason;
    writeFile(root.path() + "/file", "x");
    EXPECT_FALSE(FileUtils::checkPrivateFolder(root.path() + "/file", &reason));
    EXPECT_FALSE(FileUtils::checkPrivateFolder(root.path() + "/missing", &reason));
    EXPECT_FALSE(FileUtils::checkPrivateFolder("", &reason));

    // Giving a folder to another user takes root's rights, so this part is left out in an ordinary
    // run. The mode is already 0700, which leaves the owner as the only ground for refusal.
    if (::geteuid() == 0) {
        const std::string foreign = root.path() + "/foreign";
        ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(FileUtils::checkPrivateFolder(foreign, &reason));
        EXPECT_NE(reason.find("owned by another user"), std::string::npos) << reason;
    }
}

TEST_F(FileUtilsTest, SettingTheResourceRootReplacesTheOldOneInTheSearch) {
    const std::string r = root.path();
    writeFile(r + "/old-root-only.txt", "old");
    writeFile(r + "/program/res/version/version.xml", "ours");
    // Has the same relative name as the program's own file but lies under the old root. It would
    // be a candidate if that root were still searched.
    writeFile(r + "/version/version.xml", "planted");
    files->setSearchPaths({});
    // Even an empty list ends up with the resource root in it, with a slash added.
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{r + "/"});
    files->setDefaultResourceRootPath(r + "/program");
    files->addSearchPath("res");
    // The relative "res" is resolved against the new root and stands before it. The old root is
    // gone from the list.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{r + "/program/res/", r + "/program/"}));
    EXPECT_EQ(files->getStringFromFile("version/version.xml"), "ours");
    // The file is still on disk, but no search path leads to it any more.
    EXPECT_EQ(files->fullPathForFilename("old-root-only.txt"), "");
}
