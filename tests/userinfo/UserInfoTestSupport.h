// The user information page and its dialogs on a pumped director, signed in
// against the scripted web API, with a picture server for avatars, faith
// icons and skin sheets made at test time.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "api/records/all.h"
#include "api_support/ScratchPath.h"
#include "api_support/WebApiTestSupport.h"
#include "http/HttpTestServer.h"

class DialogMessage;
class UserInfoScene;
namespace cocos2d {
class Node;
class ZervaVirtualScene;
}  // namespace cocos2d

namespace userinfo_test {

constexpr int kPlayer = 10001;
constexpr char kNickname[] = "演示玩家";

// A PNG, JPEG or BMP of that size, in memory.
std::string pngOf(int width, int height, unsigned char red = 200, unsigned char green = 60, unsigned char blue = 40);
std::string jpegOf(int width, int height);
std::string bmpOf(int width, int height);

// A sheet description (format 2) of frames, each a rectangle of the texture.
struct SheetFrame {
    std::string name;
    int x, y, width, height;
};
std::string sheetOf(const std::vector<SheetFrame>& frames, int textureWidth, int textureHeight);

// The skin the scripted get_users_info answers with: an id, colours and the
// addresses of its files on the picture server.
struct SkinSpec {
    std::string id;
    std::map<std::string, std::string> colours;
    std::string picUrl;
    std::string plistUrl;
};

// An address answer over three provinces (Beijing, Guangdong with ids past
// 32 bits, and Taiwan without cities) whose "user" member is `user`: the
// JSON members of that record followed by a comma, or empty for none.
ptc::getAddressConfig::response addressConfig(const std::string& user);
// The stored address of Guangdong, Shenzhen, Nanshan.
extern const char* const kStoredAddress;

// The desktop's picture chooser as the client finds it on PATH, for the
// life of the object: PATH is a folder of the case's alone, holding a
// "zenity" that prints `picked` as zenity prints the chosen file (cancels
// when it is empty), or nothing at all. The case's own dialog command is
// cleared, so the client looks the program up itself.
class ChooserOnPath {
public:
    struct Nothing {};
    explicit ChooserOnPath(Nothing);
    explicit ChooserOnPath(const std::string& picked);
    ~ChooserOnPath();
    ChooserOnPath(const ChooserOnPath&) = delete;
    ChooserOnPath& operator=(const ChooserOnPath&) = delete;

private:
    webapi_test::ScratchPath path;
};

class UserInfoFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // The picture server serves these bytes at the path.
    void serve(const std::string& path, const std::string& bytes, const std::string& type = "image/png");
    std::string mediaUrl(const std::string& path) const { return media.url(path); }
    // A skin of frames on the picture server under /skins/<id>/.
    SkinSpec publishSkin(const std::string& id, const std::vector<std::string>& frameNames,
                         std::map<std::string, std::string> colours = {});
    // What get_users_info answers from now on.
    void wearSkin(const SkinSpec& skin);

    // Pushes a fresh page and waits until its first answers are in.
    UserInfoScene* openPage();
    // Until no waiting dialog stands anywhere and no skin request is pending.
    bool settle();

    void dispatch(const std::string& event, void* data = nullptr);
    void dispatchText(const std::string& event, std::string text);

    // A gamepad button pressed and released, a frame each.
    void padStroke(int key);

    std::vector<webapitest::WebApiRequest> requestsOf(const std::string& action) const;
    bool waitForRequests(const std::string& action, size_t count);

    testserver::HttpTestServer media;
    cocos2d::ZervaVirtualScene* root = nullptr;
    int announcements = 0;

private:
    mutable std::mutex skinMutex;
    SkinSpec worn{"default", {}, "", ""};
};

}  // namespace userinfo_test
