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
int Global::versionCode = 0;
std::string Global::buildTime;
std::string Global::hardwareDeviceId;
std::string Global::deviceUuid2;
std::string Global::platformName;
std::string Global::glsHost;
int Global::glsPort = 0;
std::string Global::helperServerIp;
int Global::helperServerPort = 0;
std::string Global::imAccountType;
int Global::imAppId = 0;
std::atomic<int> Global::gameState{0};
std::atomic<int> Global::observeState{0};
int Global::networkState = 0;
std::string Global::sceneName = "others";
int Global::currentDeviceId = 0;
bool Global::canUseHevc = false;
bool Global::show4GTips = true;
int Global::gsConnectOption = 1;
std::string Global::advertGlsAddr;
int Global::advertGlsPort = 0;
std::string Global::advertAppId;
std::string Global::advertAppKey;
std::string Global::advertThirdAppId;
std::string Global::advertThirdAppName;
std::string Global::advertThirdAppPkgName;
std::string Global::advertNotifyUrl;
std::vector<std::string> Global::h264Whitelist;
std::vector<std::string> Global::h265Whitelist;
std::string Global::gameBuyRatio;
bool Global::canRegisterByEmail = false;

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
        if (parsed.renderFps <= 0) {
            error = "ClientRenderFPS must be a positive number of frames per second";
            return false;
        }
        info = parsed;
        return true;
    } catch (const pt::ptree_bad_path& e) {
        error = std::string("missing element: ") + e.what();
    } catch (const pt::ptree_bad_data& e) {
        error = std::string("element is not a number: ") + e.what();
    } catch (const pt::ptree_error& e) {
        error = std::string("malformed XML: ") + e.what();
    }
    return false;
}

bool Global::loadVersionInfo(std::string* error) {
    const char* path = "version/version.xml";
    std::string text;
    std::string reason;
    if (!ResourceText::read(path, text)) {
        reason = "version file \"version/version.xml\" is missing or unreadable";
    } else if (channelName.empty()) {
        VersionInfo info;
        if (!parseVersionInfo(text, info, reason)) {
            reason = std::string("version file \"") + path + "\": " + reason;
        } else {
            applyVersionInfo(info);
            cocos2d::Director::getInstance()->setAnimationInterval(1.0 / info.renderFps);
        }
    }
    if (!reason.empty()) {
        if (error) {
            *error = reason;
        }
        return false;
    }
    hardwareDeviceId = System::getHardwareDeviceId();
    deviceUuid2 = System::getDeviceUuid2();
    platformName = System::getPlatformName();
    return true;
}

namespace {

// Announcements are posted, never dispatched inside the setter, so listeners
// always run on a later pass of the UI thread's queue and read the new value.
void announceLater(const char* const* flag) {
    ui_thread::post([flag] {
        ui_thread::dispatch(Global::GLOBAL_EVENTCUSCOMNAME, const_cast<char*>(*flag));
    });
}

} // namespace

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

bool endRunning(std::atomic<int>& state, const char* name, const char* const* flag) {
    int current = state.load();
    while (current == 1 || current == 2) {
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

void Global::setNetworkState(int state) {
    networkState = state;
    LobbyLink::requestRunningGame();
    ui_thread::post([] {
        RegionLink::requestRegionList([] {});
        ui_thread::dispatch(GLOBAL_EVENTCUSCOMNAME, const_cast<char*>(GLOBAL_NETWORKSTATE));
    });
}

void Global::applyVersionInfo(const VersionInfo& info) {
    channelName = info.channelName;
    versionName = info.versionName;
    versionCode = info.versionCode;
    buildTime = info.buildTime;
}

std::string Global::getSceneJson() {
    Json::Value root(Json::objectValue);
    root["scene"] = sceneName;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    // Same text as the compact writer the server saw before: one line, with
    // a line feed at the end.
    return Json::writeString(builder, root) + "\n";
}
