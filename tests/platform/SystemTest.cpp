#include "core/MD5.h"
#include "platform/SingleInstance.h"
#include "testing/Patience.h"
#include "platform/System.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zerva-platform-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
}

// One adapter folder of a fake /sys/class/net; physical ones get the
// "device" link.
void addAdapter(const fs::path& root, const std::string& name, int index, const std::string& address,
                bool physical) {
    writeFile(root / name / "ifindex", std::to_string(index));
    writeFile(root / name / "address", address);
    if (physical) {
        fs::create_directory_symlink(root, root / name / "device");
    }
}

std::string digestOfMac(std::initializer_list<unsigned char> bytes) {
    const std::vector<unsigned char> mac(bytes);
    return MD5::hexDigestOfBytes(mac.data(), mac.size());
}

TEST(DeviceIdentity, FirstPhysicalAdapterByIndexWins) {
    TempFolder tree;
    const fs::path net = tree.path() / "net";
    addAdapter(net, "lo", 1, "00:00:00:00:00:00", false);
    addAdapter(net, "docker0", 3, "02:42:ac:11:00:02", false);
    addAdapter(net, "wlan0", 7, "aa:bb:cc:dd:ee:ff", true);
    addAdapter(net, "eth0", 2, "00:11:22:33:44:55", true);
    EXPECT_EQ(System::computeHardwareDeviceId(net.string(), (tree.path() / "machine-id").string()),
              digestOfMac({0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
}

TEST(DeviceIdentity, AdapterWithoutAddressIsSkipped) {
    TempFolder tree;
    const fs::path net = tree.path() / "net";
    addAdapter(net, "eth0", 2, "00:00:00:00:00:00", true);
    addAdapter(net, "eth1", 3, "not a mac", true);
    addAdapter(net, "eth2", 4, "0a:0b:0c:0d:0e:0f", true);
    EXPECT_EQ(System::computeHardwareDeviceId(net.string(), ""), digestOfMac({0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f}));
}

TEST(DeviceIdentity, VirtualAdaptersOnlyFallBackToTheMachineId) {
    TempFolder tree;
    const fs::path net = tree.path() / "net";
    addAdapter(net, "veth0", 2, "02:00:00:00:00:01", false);
    writeFile(tree.path() / "a", "0123456789abcdef0123456789abcdef");
    writeFile(tree.path() / "b", "fedcba9876543210fedcba9876543210");
    const std::string first = System::computeHardwareDeviceId(net.string(), (tree.path() / "a").string());
    const std::string second = System::computeHardwareDeviceId(net.string(), (tree.path() / "b").string());
    const unsigned char zeros[6] = {};
    const std::string zeroDigest = MD5::hexDigestOfBytes(zeros, 6);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_NE(first, zeroDigest);
    // Nothing at all to go by: the digest of six zero bytes is the last resort.
    EXPECT_EQ(System::computeHardwareDeviceId(net.string(), (tree.path() / "none").string()), zeroDigest);
}

TEST(DeviceIdentity, InjectedSourcesReachTheDeviceId) {
    TempFolder tree;
    const fs::path net = tree.path() / "net";
    addAdapter(net, "eth0", 2, "00:11:22:33:44:55", true);
    System::setIdentitySources(net.string(), "");
    const std::string id = System::getHardwareDeviceId();
    System::setIdentitySources("", "");
    // Other copies of this test binary may run at the same time, which adds
    // the instance suffix.
    EXPECT_EQ(id.substr(0, 32), digestOfMac({0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_TRUE(id.size() == 32 || id.compare(32, 8, "-win-mp-") == 0) << id;
}

TEST(SystemFacts, ListsFolderEntriesWithoutDots) {
    TempFolder tree;
    writeFile(tree.path() / "a.png", "x");
    writeFile(tree.path() / "b.json", "x");
    fs::create_directory(tree.path() / "sub");
    auto names = System::listFiles(tree.path().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.json", "sub"}));
    EXPECT_EQ(System::listFiles((tree.path().string() + "/")).size(), 3u);
    EXPECT_TRUE(System::listFiles("").empty());
    EXPECT_TRUE(System::listFiles((tree.path() / "missing").string()).empty());
}

TEST(SystemFacts, HostAddressIsAnOutsideIPv4Address) {
    const std::string ip = System::getHostIp();
    if (!ip.empty()) {
        in_addr address{};
        EXPECT_EQ(inet_pton(AF_INET, ip.c_str(), &address), 1) << ip;
        EXPECT_NE(ip.rfind("127.", 0), 0u) << ip;
    }
    EXPECT_EQ(System::getLocalIp(), ip);
    const int state = System::readNetworkState();
    EXPECT_TRUE(state == 0 || state == 1);
    EXPECT_GE(System::getProcessorCount(), 1);
    EXPECT_EQ(System::utf8ToAnsi("中文"), "中文");
}

// A copy of /bin/sleep under a name of our own, run as a child process.
class NamedProcess {
public:
    NamedProcess(const fs::path& folder, const std::string& name) : program_(folder / name) {
        fs::copy_file("/bin/sleep", program_);
        fs::permissions(program_, fs::perms::owner_all);
        const std::string path = program_.string();
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
    }
    ~NamedProcess() { stop(); }
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    bool running() const { return pid_ > 0; }

private:
    fs::path program_;
    pid_t pid_ = -1;
};

// Waits until the count of processes by that name reaches `expected`.
bool countBecomes(const std::string& name, int expected) {
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (System::countProcessesByName(name) == expected) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

std::string uniqueName(const char* stem) { return std::string(stem) + std::to_string(::getpid()); }

TEST(ProcessCount, CountsExactExecutableNames) {
    TempFolder folder;
    const std::string name = uniqueName("ZervaProbe");
    NamedProcess child(folder.path(), name);
    ASSERT_TRUE(child.running());
    EXPECT_TRUE(countBecomes(name, 1));
    EXPECT_EQ(System::countProcessesByName(uniqueName("zervaprobe")), 0);
    EXPECT_EQ(System::countProcessesByName(name.substr(0, name.size() - 1)), 0);
    child.stop();
    EXPECT_TRUE(countBecomes(name, 0));
    EXPECT_GE(System::countProcessesByName(System::ownExecutableName()), 1);
}

TEST(SingleInstanceCheck, TheLockLetsOnlyOneWin) {
    TempFolder folder;
    const std::string name = uniqueName("ZervaLockTest");
    {
        SingleInstance first(name, folder.path().string());
        ASSERT_TRUE(first.acquire());
        SingleInstance second(name, folder.path().string());
        EXPECT_FALSE(second.acquire());
    }
    SingleInstance again(name, folder.path().string());
    EXPECT_TRUE(again.acquire());
}

// A process of the program that started after this one is a racing start,
// which loses on the lock; counting it would make both starts quit.
TEST(SingleInstanceCheck, AYoungerProcessOfTheProgramDoesNotRefuseTheStart) {
    TempFolder folder;
    const std::string name = uniqueName("ZervaYounger");
    NamedProcess younger(folder.path(), name);
    ASSERT_TRUE(younger.running());
    ASSERT_TRUE(countBecomes(name, 1));
    SingleInstance instance(name, folder.path().string());
    EXPECT_TRUE(instance.acquire());
}

// Another user's client, or one of another home of ours, runs with a lock
// file of its own: a process of the program's name is no reason to refuse.
TEST(SingleInstanceCheck, AnOlderProcessOfTheProgramWithAnotherLockDoesNotRefuseTheStart) {
    TempFolder folder;
    TempFolder otherRuntime;
    const std::string name = uniqueName("ZervaOlder");
    NamedProcess older(folder.path(), name);
    ASSERT_TRUE(older.running());
    ASSERT_TRUE(countBecomes(name, 1));
    SingleInstance held(name, folder.path().string());
    ASSERT_TRUE(held.acquire());
    SingleInstance instance(name, otherRuntime.path().string());
    EXPECT_TRUE(instance.acquire());
}

// The locks lie beside what they guard, the data and the preferences: a
// start whose environment names a runtime folder and one whose does not
// reach the same files, and the second is refused.
TEST(SingleInstanceCheck, LocksLieInTheDataAndPreferencesFoldersWhateverTheRuntimeFolder) {
    TempFolder folder;
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::pair<const char*, std::optional<std::string>> kept[] = {
        {"XDG_RUNTIME_DIR", saved("XDG_RUNTIME_DIR")},
        {"XDG_DATA_HOME", saved("XDG_DATA_HOME")},
        {"XDG_CONFIG_HOME", saved("XDG_CONFIG_HOME")},
    };
    ::setenv("XDG_RUNTIME_DIR", (folder.path() / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    {
        SingleInstance withRuntime("ZervaClient");
        EXPECT_EQ(withRuntime.lockPaths(),
                  (std::vector<std::string>{(folder.path() / "data" / "ZervaClient" / "ZervaClient.lock").string(),
                                            (folder.path() / "config" / "ZervaClient" / "ZervaClient.lock").string()}));
        ASSERT_TRUE(withRuntime.acquire());
        ::unsetenv("XDG_RUNTIME_DIR");
        SingleInstance withoutRuntime("ZervaClient");
        EXPECT_EQ(withoutRuntime.lockPaths(), withRuntime.lockPaths());
        EXPECT_FALSE(withoutRuntime.acquire());
    }
    for (const auto& [name, value] : kept) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
}

// Two starts that share either folder share what the user has there; one
// folder under two names is still one; and a start refused at its second
// lock keeps none, so it stands in nobody's way once it has gone.
TEST(SingleInstanceCheck, AStartSharingEitherFolderIsRefusedAndARefusedStartKeepsNoLock) {
    TempFolder root;
    for (const char* name : {"a", "b", "c", "d"}) {
        fs::create_directories(root.path() / name);
    }
    fs::create_directory_symlink(root.path() / "a", root.path() / "a-link");
    const auto at = [&](std::initializer_list<const char*> names) {
        std::vector<std::string> folders;
        for (const char* name : names) folders.push_back((root.path() / name).string());
        return folders;
    };
    const std::string name = uniqueName("ZervaFolders");
    struct Case {
        const char* what;
        std::vector<std::string> running;
        std::vector<std::string> starting;
        bool refused;
    };
    const Case cases[] = {
        {"the same data folder", at({"a", "b"}), at({"a", "c"}), true},
        {"the same preferences' folder", at({"a", "b"}), at({"c", "b"}), true},
        {"the data folder by another path", at({"a", "b"}), at({"a-link/", "c"}), true},
        {"both folders of its own", at({"a", "b"}), at({"c", "d"}), false},
        {"its one folder under two names", at({"d"}), at({"a", "a-link"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SingleInstance running(name, c.running);
        ASSERT_TRUE(running.acquire());
        SingleInstance starting(name, c.starting);
        EXPECT_EQ(starting.acquire(), !c.refused);
    }
    // Refused at its second lock (b), after it had taken the first (c).
    SingleInstance holdsB(name, at({"b"}));
    ASSERT_TRUE(holdsB.acquire());
    {
        SingleInstance refused(name, at({"c", "b"}));
        ASSERT_FALSE(refused.acquire());
        SingleInstance next(name, at({"c"}));
        EXPECT_TRUE(next.acquire()) << "the refused start kept the lock it took first";
    }
}

} // namespace
