// The service's state folder over restarts, as a user meets it: the folder
// is the user's alone.
#include "LocalService.h"

#include "api_support/WebApiTestSupport.h"
#include "testing/Patience.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using localservice::LocalService;

// One folder for every service of the process: its test authority is kept
// there (ctest runs each case in a process of its own).
std::string folder() { return webapi_test::scratchRoot() + "/saved-state"; }
std::string stateFile() { return folder() + "/state.json"; }

localservice::ServiceOptions onFolder() {
    localservice::ServiceOptions options;
    options.stateFolder = folder();
    return options;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

Json::Value jsonOf(const std::string& path) {
    Json::Value value;
    std::string error;
    EXPECT_TRUE(localservice::readJsonFile(path, &value, &error)) << error;
    return value;
}

int modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class SavedState : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
    }

    // A service started on the folder at ports the kernel picks (not the
    // last run's, which another process may have taken meanwhile).
    std::unique_ptr<LocalService> start() {
        std::filesystem::remove(folder() + "/ports.json");
        auto service = std::make_unique<LocalService>(onFolder());
        std::string error;
        EXPECT_TRUE(service->start(&error)) << error;
        return service;
    }
};

// The folder holds login tokens and chats: 0700, its files 0600, whatever
// the umask, and those an older run wrote for everyone to read narrowed.
TEST_F(SavedState, TheFolderAndItsFilesAreTheUsersAlone) {
    std::filesystem::permissions(folder(), std::filesystem::perms(0755));
    writeText(stateFile(), "{}");
    std::filesystem::permissions(stateFile(), std::filesystem::perms(0644));
    const mode_t mask = ::umask(022);
    auto service = start();
    service->changeState([](Json::Value& state) {
        state["chat"]["marker"] = 1;
        return 0;
    });
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return jsonOf(stateFile())["chat"]["marker"] == 1; }));
    EXPECT_EQ(modeOf(folder()), 0700);
    for (const char* name : {"state.json", "ports.json", "ca.pem", "ca-key.pem"}) {
        EXPECT_EQ(modeOf(folder() + "/" + name), 0600) << name;
    }
    service.reset();
    EXPECT_EQ(modeOf(stateFile()), 0600);
    ::umask(mask);
}

} // namespace
