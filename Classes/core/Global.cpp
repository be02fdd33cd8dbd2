/*
 * Keeps the client's process-wide state in static members and announces changes of the play and
 * network states. Texts and lists pass through two small helpers that hold one mutex, while
 * numbers and flags are atomics that need no lock. At launch loadVersionInfo reads the version
 * file, parses it into a local record, stores the build facts, sets the frame interval and then
 * fetches the device ids. The state setters store the new value first and post the announcement to
 * the UI thread afterwards.
 */
#include "core/Global.h"

#include "core/LobbyLink.h"
#include "core/RegionLink.h"
#include "core/ResourceText.h"
#include "core/UiThread.h"
#include "platform/System.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

#include <glog/logging.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <json/json.h>

#include <mutex>
#include <sstream>

namespace pt = boost::property_tree;

const char* const Global::GLOBAL_EVENTCUSCOMNAME = "GLOBAL_EVENTCUSCOMNAME";
const char* const Global::GLOBAL_GAMESTATEFLAG = "GLOBAL_GAMESTATEFLAG";
const char* const Global::GLOBAL_OBSERVESTATEFLAG = "GLOBAL_OBSERVESTATEFLAG";
const char* const Global::GLOBAL_NETWORKSTATE = "GLOBAL_NETWORKSTATE";

std::string Global::shareType;
std::string Global::shareId;
std::string Global::channelName;
std::string Global::versionName;
std::atomic<int> Global::versionCode{0};
std::string Global::buildTime;
std::string Global::hardwareDeviceId;
std::string Global::deviceUuid2;
std::string Global::platformName;
std::string Global::glsHost;
std::atomic<int> Global::glsPort{0};
std::string Global::helperServerIp;
std::atomic<int> Global::helperServerPort{0};
std::string Global::imAccountType;
std::atomic<int> Global::imAppId{0};
std::atomic<int> Global::gameState{0};
std::atomic<int> Global::observeState{0};
std::atomic<int> Global::networkState{0};
// The scene name getSceneJson reports until the first setSceneName.
std::string Global::sceneName = "others";
std::atomic<int> Global::currentDeviceId{0};
std::atomic<bool> Global::canUseHevc{false};
std::atomic<bool> Global::show4GTips{true};
std::string Global::advertGlsAddr;
std::atomic<int> Global::advertGlsPort{0};
std::string Global::advertAppId;
std::string Global::advertAppKey;
std::string Global::advertThirdAppId;
std::string Global::advertThirdAppName;
std::string Global::advertThirdAppPkgName;
std::string Global::advertNotifyUrl;
std::vector<std::string> Global::h264Whitelist;
std::vector<std::string> Global::h265Whitelist;
std::string Global::gameBuyRatio;
std::atomic<bool> Global::canRegisterByEmail{false};

namespace {

// The one lock of Global's texts and lists. A namespace-scope mutex is ready
// before any code runs (its constructor is constant), whatever thread asks
// first.
std::mutex textMutex;

// The returned copy is built before the guard is destroyed, so the caller holds a value no later
// store can change. T may be a string or a whole list.
template <class T>
T copyOf(const T& member) {
    std::lock_guard<std::mutex> lock(textMutex);
    return member;
}

// The new value arrives by value, so any copying the caller needs is done before the lock is
// taken, and only a move happens under it.
template <class T>
void store(T& member, T value) {
    std::lock_guard<std::mutex> lock(textMutex);
    member = std::move(value);
}

} // namespace

// These accessors lock textMutex themselves, and it is not recursive: calling one from code that
// already holds it, such as the body of applyVersionInfo, would deadlock.
std::string Global::getChannelName() { return copyOf(channelName); }
std::string Global::getVersionName() { return copyOf(versionName); }
std::string Global::getBuildTime() { return copyOf(buildTime); }
std::string Global::getHardwareDeviceId() { return copyOf(hardwareDeviceId); }
std::string Global::getDeviceUuid2() { return copyOf(deviceUuid2); }
std::string Global::getPlatformName() { return copyOf(platformName); }
std::string Global::getGlsHost() { return copyOf(glsHost); }
void Global::setGlsHost(std::string host) { store(glsHost, std::move(host)); }
std::string Global::getHelperServerIp() { return copyOf(helperServerIp); }
void Global::setHelperServerIp(std::string ip) { store(helperServerIp, std::move(ip)); }
std::string Global::getImAccountType() { return copyOf(imAccountType); }
void Global::setImAccountType(std::string type) { store(imAccountType, std::move(type)); }
std::string Global::getSceneName() { return copyOf(sceneName); }
void Global::setSceneName(std::string name) { store(sceneName, std::move(name)); }
void Global::setAdvertGlsAddr(std::string value) { store(advertGlsAddr, std::move(value)); }
void Global::setAdvertAppId(std::string value) { store(advertAppId, std::move(value)); }
void Global::setAdvertAppKey(std::string value) { store(advertAppKey, std::move(value)); }
void Global::setAdvertThirdAppId(std::string value) { store(advertThirdAppId, std::move(value)); }
void Global::setAdvertThirdAppName(std::string value) { store(advertThirdAppName, std::move(value)); }
void Global::setAdvertThirdAppPkgName(std::string value) { store(advertThirdAppPkgName, std::move(value)); }
void Global::setAdvertNotifyUrl(std::string value) { store(advertNotifyUrl, std::move(value)); }
std::string Global::getAdvertGlsAddr() { return copyOf(advertGlsAddr); }
std::string Global::getAdvertAppId() { return copyOf(advertAppId); }
std::string Global::getAdvertAppKey() { return copyOf(advertAppKey); }
std::string Global::getAdvertThirdAppId() { return copyOf(advertThirdAppId); }
std::string Global::getAdvertThirdAppName() { return copyOf(advertThirdAppName); }
std::string Global::getAdvertThirdAppPkgName() { return copyOf(advertThirdAppPkgName); }
std::string Global::getAdvertNotifyUrl() { return copyOf(advertNotifyUrl); }
std::vector<std::string> Global::getH264Whitelist() { return copyOf(h264Whitelist); }
void Global::setH264Whitelist(std::vector<std::string> list) { store(h264Whitelist, std::move(list)); }
std::vector<std::string> Global::getH265Whitelist() { return copyOf(h265Whitelist); }
void Global::setH265Whitelist(std::vector<std::string> list) { store(h265Whitelist, std::move(list)); }
std::string Global::getGameBuyRatio() { return copyOf(gameBuyRatio); }
void Global::setGameBuyRatio(std::string ratio) { store(gameBuyRatio, std::move(ratio)); }

// Fills a local record and assigns it to `info` only once every element has been read and checked,
// so a failed parse leaves the caller's record untouched.
bool Global::parseVersionInfo(const std::string& xml, VersionInfo& info, std::string& error) {
    try {
        std::istringstream stream(xml);
        pt::ptree tree;
        pt::read_xml(stream, tree);
        const pt::ptree& resources = tree.get_child("resources");
        VersionInfo parsed;
        parsed.channelName = resources.get<std::string>("channelname");
        parsed.versionName = resources.get<std::string>("versionname");
        parsed.versionCode = resources.get<int>("versioncode");
        parsed.buildTime = resources.get<std::string>("buildtime");
        parsed.renderFps = resources.get<int>("ClientRenderFPS");
        // loadVersionInfo divides by this value, so 0 must be refused here as well as negative
        // numbers.
        if (parsed.renderFps <= 0) {
            error = "ClientRenderFPS must be a positive number of frames per second";
            return false;
        }
        info = parsed;
        return true;
    } catch (const pt::ptree_bad_path& e) {
        // Missing-path and bad-data errors both derive from ptree_error, so their handlers have to
        // stand before the general one to give the more precise reason.
        error = std::string("missing element: ") + e.what();
    } catch (const pt::ptree_bad_data& e) {
        error = std::string("element is not a number: ") + e.what();
    } catch (const pt::ptree_error& e) {
        // Errors of the XML reader itself end up here, as they derive from ptree_error too.
        error = std::string("malformed XML: ") + e.what();
    }
    return false;
}

// The file must be readable on every call, but it is parsed only while no channel name is stored.
// A later call therefore keeps the build facts and frame interval and just fetches the device ids
// again.
bool Global::loadVersionInfo(std::string* error) {
    const char* path = "version/version.xml";
    std::string text;
    std::string reason;
    if (!ResourceText::read(path, text)) {
        reason = "version file \"version/version.xml\" is missing or unreadable";
    } else if (getChannelName().empty()) {
        VersionInfo info;
        if (!parseVersionInfo(text, info, reason)) {
            reason = std::string("version file \"") + path + "\": " + reason;
        } else {
            applyVersionInfo(info);
            // The interval is in seconds per frame: a renderFps of 50 gives 0.02. The parser has
            // already ensured the divisor is positive.
            cocos2d::Director::getInstance()->setAnimationInterval(1.0 / info.renderFps);
        }
    }
    // An empty reason stands for success, so each failing branch above has to leave a text in it.
    // On failure the device ids are not touched.
    if (!reason.empty()) {
        if (error) {
            *error = reason;
        }
        return false;
    }
    // The platform is asked before the lock is taken, so other threads reading texts never wait
    // for these calls.
    std::string hardwareId = System::getHardwareDeviceId();
    std::string secondId = System::getDeviceUuid2();
    std::string platform = System::getPlatformName();
    // Locks directly rather than through store(), so that the three ids change under a single
    // hold.
    std::lock_guard<std::mutex> lock(textMutex);
    hardwareDeviceId = std::move(hardwareId);
    deviceUuid2 = std::move(secondId);
    platformName = std::move(platform);
    return true;
}

namespace {

// Announcements are posted, never dispatched inside the setter, so listeners
// always run on a later pass of the UI thread's queue and read the new value.
void announceLater(const char* const* flag) {
    // Captures the address of a static constant, which is still valid whenever the queue runs. The
    // dispatched user data is the constant's own pointer, which listeners compare.
    ui_thread::post([flag] {
        ui_thread::dispatch(Global::GLOBAL_EVENTCUSCOMNAME, const_cast<char*>(*flag));
    });
}

} // namespace

// Setting 1 and then 2 before the queue runs posts two announcements, and listeners read 2 at
// both.
void Global::setGameState(int state) {
    LOG(INFO) << "Global::setGameState[" << state << "]";
    gameState = state;
    announceLater(&GLOBAL_GAMESTATEFLAG);
}

void Global::setOvserveState(int state) {
    LOG(INFO) << "Global::setOvserveState[" << state << "]";
    observeState = state;
    announceLater(&GLOBAL_OBSERVESTATEFLAG);
}

namespace {

// Moves 1 or 2 to 3 without overwriting a change made by another thread in between. States 0 and 3
// are left alone and announce nothing.
bool endRunning(std::atomic<int>& state, const char* name, const char* const* flag) {
    int current = state.load();
    while (current == 1 || current == 2) {
        // A failed exchange reloads `current`, and the loop condition tests it again: if another
        // thread turned 2 into 0, the loop ends and false is returned. The weak form may also fail
        // without a change, which merely costs another round.
        if (state.compare_exchange_weak(current, 3)) {
            LOG(INFO) << "Global::" << name << "[3]";
            announceLater(flag);
            return true;
        }
    }
    return false;
}

} // namespace

bool Global::endRunningGameState() { return endRunning(gameState, "setGameState", &GLOBAL_GAMESTATEFLAG); }

bool Global::endRunningOvserveState() { return endRunning(observeState, "setOvserveState", &GLOBAL_OBSERVESTATEFLAG); }

// The running game is asked for at once on the calling thread. The region list request and the
// announcement are posted together, so the request is issued before listeners hear of the change.
void Global::setNetworkState(int state) {
    networkState = state;
    LobbyLink::requestRunningGame();
    ui_thread::post([] {
        RegionLink::requestRegionList([] {});
        ui_thread::dispatch(GLOBAL_EVENTCUSCOMNAME, const_cast<char*>(GLOBAL_NETWORKSTATE));
    });
}

// One hold of the lock covers all the texts; separate store() calls would let a reader in between
// them. The frame rate is not kept here, as only loadVersionInfo uses it.
void Global::applyVersionInfo(const VersionInfo& info) {
    std::lock_guard<std::mutex> lock(textMutex);
    channelName = info.channelName;
    versionName = info.versionName;
    versionCode = info.versionCode;
    buildTime = info.buildTime;
}

// For the scene "others" this gives {"scene":"others"} and a line feed. The JSON writer escapes
// quotes and the like in the name.
std::string Global::getSceneJson() {
    Json::Value root(Json::objectValue);
    root["scene"] = getSceneName();
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    // Same text as the compact writer the server saw before: one line, with
    // a line feed at the end.
    return Json::writeString(builder, root) + "\n";
}
