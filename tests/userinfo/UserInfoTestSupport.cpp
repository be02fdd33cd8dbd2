/*
 * Builds the world the user information tests run in: pictures and skin sheets made in memory, a
 * scripted web API answer for the worn skin, and a signed-in player with fixed figures. SetUp
 * starts the servers, fills MyUser, registers the skin answer and runs the root scene before a
 * test can open a page. A skin travels in two steps: publishSkin puts its files on the picture
 * server and returns a SkinSpec, and wearSkin makes the API answer with it. The waiting helpers
 * pump the director until a condition holds. TearDown resets the process-wide singletons and
 * settings so that the next test does not inherit them.
 */
#include "UserInfoTestSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "2d/CCScene.h"
#include "api/CallPipeline.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "net/NetImageCache.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "platform/System.h"
#include "tasks/TasksPages.h"
#include "profile/SkinManagement.h"
#include "renderer/CCImage.h"
#include "ui/FaithIconTable.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"
#include "userinfo/UserInfoScene.h"

namespace userinfo_test {

namespace {

// Name and id go together: the connect event in SetUp and the strokes in padStroke use the same
// pair.
const char* const kPad = "userinfo test pad";
constexpr int kPadId = 9;

std::vector<unsigned char> pixels(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return rgba;
}


// Overwrites four bytes in place, lowest first, so 54 becomes 36 00 00 00 in hex. The string must
// already reach at + 4, as nothing here grows it.
void putLittle32(std::string& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string pngOf(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    const auto rgba = pixels(width, height, red, green, blue);
    const auto png = cocos2d::Image::encodePNG(rgba.data(), width, height, false);
    return std::string(png.begin(), png.end());
}

std::string jpegOf(int width, int height) {
    const auto rgba = pixels(width, height, 40, 120, 200);
    const auto jpeg = cocos2d::Image::encodeJPEG(rgba.data(), width, height, 80);
    return std::string(jpeg.begin(), jpeg.end());
}

// Only the headers are filled in; the pixel bytes stay zero, which makes a black picture.
std::string bmpOf(int width, int height) {
    // A 24-bit picture: file header, info header, rows padded to 4 bytes.
    const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Width 5 needs 15 bytes a row, and (15 + 3) / 4 * 4 rounds that to 16, so a 5 by 2 picture
    // takes 54 + 32 = 86 bytes. The zero fill also leaves the compression field at 0, meaning
    // uncompressed.
    std::string out(54 + row * static_cast<size_t>(height), '\0');
    out[0] = 'B';
    out[1] = 'M';
    putLittle32(out, 2, static_cast<uint32_t>(out.size()));
    // Pixels start right after the 14-byte file header and the 40-byte info header.
    putLittle32(out, 10, 54);
    putLittle32(out, 14, 40);
    putLittle32(out, 18, static_cast<uint32_t>(width));
    putLittle32(out, 22, static_cast<uint32_t>(height));
    // One colour plane and 24 bits a pixel are 16-bit fields; their high bytes are already zero.
    out[26] = 1;
    out[28] = 24;
    return out;
}

// Frame names go into the XML unescaped, so they must not hold characters such as & or <. Each
// frame is written unrotated and untrimmed: zero offset, and a source size equal to its rectangle.
std::string sheetOf(const std::vector<SheetFrame>& frames, int textureWidth, int textureHeight) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const SheetFrame& f : frames) {
        out << "<key>" << f.name << "</key><dict><key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.width
            << "," << f.height << "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
            << "<key>sourceSize</key><string>{" << f.width << "," << f.height << "}</string></dict>";
    }
    out << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key><string>{"
        << textureWidth << "," << textureHeight << "}</string><key>textureFileName</key><string>skin.png</string>"
        << "</dict></dict></plist>\n";
    return out.str();
}

namespace {
// A run of JSON members without the outer braces, so that addressConfig can put a "user" member
// before it. The "father" values link area to city to province. 4294967340 is 2^32 + 44, so code
// that cut ids to 32 bits would look for 44 and find no province.
constexpr char kRegions[] = R"(
  "province":[{"provinceid":11,"province":"北京"},{"provinceid":4294967340,"province":"广东"},
              {"provinceid":71,"province":"台湾"}],
  "city":[{"cityid":1101,"city":"北京市","father":11},
          {"cityid":4294967401,"city":"广州市","father":4294967340},
          {"cityid":4294967403,"city":"深圳市","father":4294967340}],
  "area":[{"areaid":110101,"area":"东城区","father":1101},{"areaid":110102,"area":"西城区","father":1101},
          {"areaid":4294967304,"area":"福田区","father":4294967403},
          {"areaid":4294967305,"area":"南山区","father":4294967403}])";
}  // namespace

// The three ids form one chain in kRegions: area 4294967305 has father 4294967403, whose father is
// 4294967340. The closing comma is needed because kRegions follows directly.
const char* const kStoredAddress = R"("user":{"name":"李四","phone":"13900000002","province_id":4294967340,
  "city_id":4294967403,"area_id":4294967305,"detail":"科技园1号","province":"广东","city":"深圳市",
  "area":"南山区"},)";

ptc::getAddressConfig::response addressConfig(const std::string& user) {
    ptc::getAddressConfig::response config;
    const std::string body = R"({"ret":0,"msg":"ok","content":{)" + user + kRegions + "}}";
    // A failed parse marks the test as failed and prints the body, but the config is still
    // returned.
    EXPECT_TRUE(ptc::call::parseBody(config, body)) << body;
    return config;
}

void UserInfoFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal assertion inside setUp() only leaves that function, so the failure has to be checked
    // here to stop the rest.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(media.start());
    // The page's mission button opens the task list by its action number.
    registerTasksPages();
    MyUser::setAccountId(kPlayer);
    MyUser::setNickname(kNickname);
    MyUser::setBindPhone("13800000001");
    MyUser::setGold(300);
    MyUser::setCoin(5000);
    MyUser::setLevel(3);
    // 150 lies halfway between the level bounds of 100 and 200 set below.
    MyUser::setExp(150);
    MyUser::setCurrLevelExp(100);
    MyUser::setNextLevelExp(200);
    MyUser::setGender(2);
    MyUser::setBirthday("1990-08-01");
    MyUser::setMotto("今天也要开心");
    MyUser::setDeviceAlias("客厅的电脑");
    MyUser::setLastLoginTime(1700000000);
    cocos2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1920, 1080,
                                                                               cocos2d::ResolutionPolicy::SHOW_ALL);
    // The answer is built from worn on each request, so a later wearSkin shows from the next
    // request on. The lock keeps worn from changing while the text is put together.
    api.handle("User", "get_users_info", [this](const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(skinMutex);
        std::string colours;
        for (const auto& [key, value] : worn.colours) {
            // The comma goes before each entry but the first; with no colours the object is simply
            // empty.
            colours += (colours.empty() ? "" : ",") + ("\"" + key + "\":\"" + value + "\"");
        }
        return webapitest::WebApiReply::ok("\"users_info\":[{\"id\":" + std::to_string(kPlayer) +
                                           ",\"skin\":{\"skin_id\":\"" + worn.id + "\",\"color\":{" + colours +
                                           "},\"pic_url\":\"" + worn.picUrl + "\",\"plist_url\":\"" + worn.plistUrl +
                                           "\"}}]");
    });
    root = ZervaScene::create();
    runPage(root);
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "userinfo-test-pad");
    auto* events = cocos2d::Director::getInstance()->getEventDispatcher();
    // Added last, so events dispatched during the set-up above are not counted.
    events->addCustomEventListener(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) { ++announcements; });
}

ChooserOnPath::ChooserOnPath(Nothing) { System::setImageFileDialogCommand({}); }

ChooserOnPath::ChooserOnPath(const std::string& picked) {
    System::setImageFileDialogCommand({});
    // Only the shell's own printf: PATH holds nothing else.
    path.addScript("zenity", picked.empty() ? "exit 1\n" : "printf '%s\\n' '" + picked + "'\n");
}

ChooserOnPath::~ChooserOnPath() = default;

// GoogleTest also calls this when SetUp stopped at a fatal failure, so these steps can follow a
// partial set-up.
void UserInfoFixture::TearDown() {
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(3);
    pumpUntil([this] { return shownOf<DialogWaiting>().empty(); }, std::chrono::seconds(5));
    // The listener captured this fixture, which is destroyed after the test, while the dispatcher
    // belongs to the shared director.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(MyUser::EventCuscomName);
    leavePage();
    cocos2d::Controller::removeAllControllers();
    SkinManagement::getInstance()->unloadSkin();
    SkinManagement::destroyInstance();
    NetImageCache::destroy();
    System::setImageFileDialogCommand({});
    FaithIconTable::clear();
    ZervaScene::resetProcessState();
    MyUser::reset();
    media.stop();
    tearDown();
}

void UserInfoFixture::serve(const std::string& path, const std::string& bytes, const std::string& type) {
    testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, bytes);
    reply.headers = {{"Content-Type", type}};
    media.setReply(path, reply);
}

// Frames stand side by side, 32 pixels each: three names give x = 0, 32 and 64 on a texture 96
// wide. The skin is not worn until its result is passed to wearSkin.
SkinSpec UserInfoFixture::publishSkin(const std::string& id, const std::vector<std::string>& frameNames,
                                      std::map<std::string, std::string> colours) {
    std::vector<SheetFrame> frames;
    int x = 0;
    for (const std::string& name : frameNames) {
        frames.push_back(SheetFrame{name, x, 0, 32, 32});
        x += 32;
    }
    // With no frame names x stays 0, and the texture still gets a width of 32.
    const int width = std::max(32, x);
    serve("/skins/" + id + "/skin.png", pngOf(width, 32, 20, 160, 90));
    serve("/skins/" + id + "/skin.plist", sheetOf(frames, width, 32), "text/xml");
    return SkinSpec{id, std::move(colours), media.url("/skins/" + id + "/skin.png"),
                    media.url("/skins/" + id + "/skin.plist")};
}

void UserInfoFixture::wearSkin(const SkinSpec& skin) {
    std::lock_guard<std::mutex> lock(skinMutex);
    worn = skin;
}

// Returns null if the page cannot be created. A wait that runs out fails the test but still
// returns the page, as EXPECT does not leave the function.
UserInfoScene* UserInfoFixture::openPage() {
    UserInfoScene* page = UserInfoScene::create();
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    cocos2d::Director::getInstance()->pushScene(page);
    pump.frames(2);
    EXPECT_TRUE(pumpUntil([page] { return page->getPendingSkinRequest() == nullptr; }));
    EXPECT_TRUE(settle());
    return page;
}

bool UserInfoFixture::settle() {
    return pumpUntil([this] { return shownOf<DialogWaiting>().empty(); });
}

void UserInfoFixture::dispatch(const std::string& event, void* data) {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
}

// Listeners receive a pointer to this by-value copy, which dies on return, so they must not keep
// it.
void UserInfoFixture::dispatchText(const std::string& event, std::string text) { dispatch(event, &text); }

void UserInfoFixture::padStroke(int key) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "userinfo-test-pad");
    // The frame between press and release lets the scene run once with the button held.
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "userinfo-test-pad");
    pump.frames(1);
}

std::vector<webapitest::WebApiRequest> UserInfoFixture::requestsOf(const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    for (const auto& request : api.requests()) {
        if (request.action() == action) found.push_back(request);
    }
    return found;
}

// The count is a total that includes requests recorded before this call: to wait for one more
// after one was sent, pass 2.
bool UserInfoFixture::waitForRequests(const std::string& action, size_t count) {
    return pumpUntil([&] { return requestsOf(action).size() >= count; });
}

}  // namespace userinfo_test
