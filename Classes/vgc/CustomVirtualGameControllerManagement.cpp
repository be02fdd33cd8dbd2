/*
 * Keeps the layout list in memory and carries it to and from the web API. A load answer fills the
 * list, or starts a migration that creates the first layout, possibly after waiting for the
 * service's default. A save builds one document from the whole list, and onSaved clears the way
 * for the next upload. Numbered saves link an upload to the old local file, which is deleted after
 * a migration once its content has been accepted. The HTTP answers reach the store through
 * getInstance(), so the callbacks hold no pointer of their own.
 */
#include "vgc/CustomVirtualGameControllerManagement.h"

#include "api/RecordModel.h"
#include "api/social/CommonKeys.h"
#include "core/GameStreamUtils.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "net/LogMask.h"
#include "platform/System.h"
#include "ui/ToastManager.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>

#include <json/value.h>

#include <algorithm>

namespace {

// Code 0 and "ret" 0 in the body.
bool uploadAccepted(int code, const std::string& body) {
    if (code != 0) return false;
    ptc::SetHandleSetting::response answer;
    try {
        // has_ret() is asked as well, so that an answer without the field is not taken for a
        // success.
        return answer.parse(body) && answer.has_ret() && answer.ret() == 0;
    } catch (const Json::Exception&) {
        return false;  // a "ret" that is no number
    }
}

} // namespace

CustomVirtualGameControllerManagement* CustomVirtualGameControllerManagement::getInstance() {
    static CustomVirtualGameControllerManagement store;
    return &store;
}

std::string CustomVirtualGameControllerManagement::getDefaultConfigText() {
    // The record's name, not its text, tells whether the service has answered: it stays kNoDefault
    // until a good answer replaces the pair.
    const Config& fromServer = getInstance()->defaultConfig;
    if (fromServer.first != kNoDefault) return fromServer.second;
    return getBuiltInConfigText();
}

std::string CustomVirtualGameControllerManagement::getBuiltInConfigText() {
    return cocos2d::FileUtils::getInstance()->getStringFromFile(kDefaultLayoutFile);
}

// The source is a function that runs at each query, so it sees the list as it is then. When the
// current name matches no record, the first record is given under its own name, not under the
// stored one.
void CustomVirtualGameControllerManagement::registerLayoutSource() {
    GameStreamUtils::setVgcLayoutSource([] {
        auto* store = getInstance();
        GameStreamUtils::VgcLayout layout;
        if (store->configList.empty()) return layout;  // "NULL": the stream reads the default file
        auto current = store->getCurrentConfig();
        const Config& record = current != store->configList.end() ? *current : store->configList.front();
        layout.name = record.first;
        layout.json = record.second;
        return layout;
    });
}

std::string CustomVirtualGameControllerManagement::oldFolder() {
    return cocos2d::FileUtils::getInstance()->getWritablePath() + kOldFolder;
}

// The result is a reference: into the list, where it lasts until the list changes, or to
// fallbackText when the list is empty. The default text comes by value, so it needs that member to
// outlive the call; the next call on an empty list overwrites it.
const std::string& CustomVirtualGameControllerManagement::getConfig(const std::string& name) {
    if (configList.empty()) {
        fallbackText = getDefaultConfigText();
        return fallbackText;
    }
    for (const Config& config : configList) {
        if (config.first == name) return config.second;
    }
    return configList.front().second;
}

int CustomVirtualGameControllerManagement::indexOfConfig(const std::string& name) const {
    for (size_t i = 0; i < configList.size(); ++i) {
        if (configList[i].first == name) return static_cast<int>(i);
    }
    return -1;
}

bool CustomVirtualGameControllerManagement::hasConfig(const std::string& name) const { return indexOfConfig(name) >= 0; }

// remove_if moves the kept records forward in their order and returns the start of the leftover
// tail: removing B from A, B, C leaves A, C and one slot to erase. The stored current name is not
// touched, so a caller that removes the layout in use must choose another.
bool CustomVirtualGameControllerManagement::removeConfig(const std::string& name) {
    const auto end = std::remove_if(configList.begin(), configList.end(),
                                    [&](const Config& config) { return config.first == name; });
    if (end == configList.end()) return false;
    configList.erase(end, configList.end());
    return true;
}

namespace {
// For account 42 this is the option's key followed by "_42", which keeps the choices of several
// accounts on one device apart.
std::string accountLayoutKey() {
    return std::string(UserProfile::OptionCurrentVirtualGameControllerConfig) + "_" +
           std::to_string(MyUser::getAccountId());
}
} // namespace

// Reading can also write. With "A" in the shared preference and nothing stored for account 7, the
// first read stores "A" for account 7 and empties the shared one, so account 8 does not inherit
// it. An account that has its own name leaves the shared one alone.
std::string CustomVirtualGameControllerManagement::currentName() {
    UserProfile* profile = UserProfile::getInstance();
    if (MyUser::getAccountId() <= 0) return profile->getOptionCurrentVirtualGameControllerConfig();
    std::string name = profile->getStringForKey(accountLayoutKey());
    const std::string shared = profile->getOptionCurrentVirtualGameControllerConfig();
    if (name.empty() && !shared.empty()) {
        name = shared;
        profile->setStringForKey(accountLayoutKey(), name);
        profile->setOptionCurrentVirtualGameControllerConfig("");
    }
    return name;
}

// Without an account the name goes to the shared preference, from which the next account with no
// choice of its own takes it over.
void CustomVirtualGameControllerManagement::setCurrentName(const std::string& name) {
    UserProfile* profile = UserProfile::getInstance();
    if (MyUser::getAccountId() <= 0) {
        profile->setOptionCurrentVirtualGameControllerConfig(name);
        return;
    }
    profile->setStringForKey(accountLayoutKey(), name);
}

std::string CustomVirtualGameControllerManagement::getCurrentConfigName() const { return currentName(); }

CustomVirtualGameControllerManagement::ConfigList::iterator CustomVirtualGameControllerManagement::getCurrentConfig() {
    const std::string name = getCurrentConfigName();
    return std::find_if(configList.begin(), configList.end(), [&](const Config& config) { return config.first == name; });
}

// uploading and defaultsAwaited stay, because those requests are still in flight and their answers
// will settle them. Dropping migrationWaits keeps a late default from starting a migration for the
// list just dropped, and zeroing oldFileSave keeps a late upload answer from deleting the old
// file.
void CustomVirtualGameControllerManagement::clearConfigs() {
    configList.clear();
    migrationWaits = false;
    savePending = false;
    oldFileSave = 0;
}

void CustomVirtualGameControllerManagement::requestConfigs() {
    using Call = ptc::GetHandleSetting::request;
    ptc::withCommonKeys<Call>(ptc::GetHandleSetting::kModule, ptc::GetHandleSetting::kAction)
        .send([](int code, const std::string& body, ptc::GetHandleSetting::response* response) {
            getInstance()->onConfigsLoaded(code, body, response);
        },
              kTimeoutMs);
}

void CustomVirtualGameControllerManagement::requestDefaultConfig() {
    using Call = ptc::GetDefaultHandleSetting::request;
    const bool sent =
        ptc::withCommonKeys<Call>(ptc::GetDefaultHandleSetting::kModule, ptc::GetDefaultHandleSetting::kAction)
            .send([](int code, const std::string& body, ptc::GetDefaultHandleSetting::response* response) {
                auto* store = getInstance();
                // Counted down before the handler runs, because the handler reads the counter to
                // decide whether a waiting migration may go ahead.
                if (store->defaultsAwaited > 0) --store->defaultsAwaited;
                store->onDefaultConfigLoaded(code, body, response);
            },
                  kTimeoutMs) != nullptr;
    // Only a request that was really made is counted; otherwise a migration would wait for an
    // answer that never comes.
    if (sent) ++defaultsAwaited;
}

void CustomVirtualGameControllerManagement::onDefaultConfigLoaded(int code, const std::string&,
                                                                  ptc::GetDefaultHandleSetting::response* response) {
    // A failed answer leaves the earlier default in place. With two requests out, the first answer
    // lowers the count to 1 and the migration keeps waiting; the second brings it to 0 and lets it
    // run.
    if (code == 0 && response && response->ret() == 0) defaultConfig = {kDefaultName, response->data()};
    // A refused or lost default still ends the wait: the layout then starts
    // from the client's own file, as it would have without the request.
    if (!migrationWaits || defaultsAwaited > 0) return;
    migrationWaits = false;
    // A layout made meanwhile (the list pages) is the user's first already.
    if (configList.empty()) migrate();
}

void CustomVirtualGameControllerManagement::migrateOnceDefaultKnown() {
    if (defaultsAwaited > 0) {
        migrationWaits = true;
        return;
    }
    migrate();
}

void CustomVirtualGameControllerManagement::onConfigsLoaded(int code, const std::string&,
                                                            ptc::GetHandleSetting::response* response) {
    // A failed load must not pass for a user without layouts: migrating here would upload a list
    // of one layout over those the server may hold. Text that cannot be read as JSON, further
    // down, ends the load for the same reason.
    if (code != 0 || !response || response->ret() != 0) {
        LOG(WARNING) << "something goes wrong ec:" << code;
        return;
    }
    if (!response->has_setting()) {
        LOG(INFO) << "no VGCCustomConfig in server";
        migrateOnceDefaultKnown();
        return;
    }
    Json::Value document;
    if (!ptc::record::readJsonText(response->setting().setting(), document)) return;
    const Json::Value* data = document.isObject() ? document.find("data", "data" + 4) : nullptr;
    if (data && data->isArray()) {
        for (const Json::Value& element : *data) {
            // Each element is one record: its first member in byte order.
            if (!element.isObject() || element.empty()) continue;
            const std::string name = element.getMemberNames().front();
            // Records are added to what the list already holds, so clearConfigs has to come before
            // the request, or a second load would list the names twice.
            configList.emplace_back(name, ptc::record::writeCompact(element[name]));
        }
    }
    if (configList.empty()) {
        // A document without layouts leaves nothing to draw: start over as
        // for a user who never saved.
        LOG(INFO) << "no VGCCustomConfig in server";
        migrateOnceDefaultKnown();
        return;
    }
    // The stored name may belong to a layout that is gone or was never chosen; the first record
    // then becomes the one in use.
    if (!hasConfig(getCurrentConfigName())) {
        CustomVirtualGameControllerManagement::setCurrentName(configList.front().first);
    }
    // The server holds the layouts, so an old local file has been moved before.
    if (!System::listFiles(oldFolder()).empty()) {
        cocos2d::FileUtils::getInstance()->removeFile(oldFolder() + kOldFile);
    }
}

// Expects an empty list, which its callers check or have just cleared. It adds one record, makes
// it current and asks for an upload. The old file is not deleted here: until the server has
// accepted the layout, that file may be its only lasting copy.
void CustomVirtualGameControllerManagement::migrate() {
    const std::string name = Utils::getString("soft_controller_management_compatible_name");
    std::string layout;
    bool fromOldFile = false;
    if (!System::listFiles(oldFolder()).empty()) {
        layout = cocos2d::FileUtils::getInstance()->getStringFromFile(oldFolder() + kOldFile);
        fromOldFile = !layout.empty();
    }
    // A folder without a readable old file gives the default layout rather
    // than an empty one, which would draw no controls.
    if (!fromOldFile) layout = getDefaultConfigText();
    configList.emplace_back(name, layout);
    CustomVirtualGameControllerManagement::setCurrentName(name);
    saveToServer();
    // Read after saveToServer, which has just raised savesAsked, so this is the number of the save
    // that carries the old file's layout.
    if (fromOldFile) oldFileSave = savesAsked;
}

// A record ("A", {"x":1}) becomes {"data":[{"A":{"x":1}}]}. The array keeps the order of the list,
// which one object holding all the names would not, as Json::Value sorts its members.
void CustomVirtualGameControllerManagement::toJson(Json::Value& out) const {
    out = Json::Value(Json::objectValue);
    Json::Value& data = out["data"];
    data = Json::Value(Json::arrayValue);
    for (const Config& config : configList) {
        Json::Value layout;
        if (!ptc::record::readJsonText(config.second, layout)) layout = Json::Value();
        Json::Value element(Json::objectValue);
        element[config.first] = layout;
        data.append(element);
    }
}

// Saves asked during an upload fold into one. If save 1 is in flight when saves 2 and 3 are asked,
// a single further upload follows, built from the list at that time and carrying number 3.
void CustomVirtualGameControllerManagement::saveToServer() {
    ++savesAsked;
    if (uploading) {
        savePending = true;
        return;
    }
    upload();
}

void CustomVirtualGameControllerManagement::upload() {
    Json::Value document;
    toJson(document);
    UserProfile* profile = UserProfile::getInstance();
    ptc::SetHandleSetting::request address;
    address.set_m(ptc::SetHandleSetting::kModule);
    // Only the module and action go into the address; the token, device id and layouts travel in
    // the body. Each value is form-encoded, as an "&" or "=" inside the JSON would otherwise split
    // the fields.
    address.set_a(ptc::SetHandleSetting::kAction);
    const std::string url = address.url();
    // The body carries the login token: it is never logged.
    const std::string body = "logintoken=" + UrlCodec::urlEncodeForm(profile->getAccountLoginToken()) +
                             "&deviceid=" + UrlCodec::urlEncodeForm(profile->getDeviceId()) +
                             "&setting=" + UrlCodec::urlEncodeForm(ptc::record::writeCompact(document));
    HttpPost* request = HttpClient::post(
        url, body, [](int code, const std::string& answer) { getInstance()->onSaved(code, answer); }, kTimeoutMs);
    // Leaves before uploading is set. Were it set with no answer to come, each later save would
    // wait for good.
    if (!request) {
        LOG(WARNING) << "VGCCustomConfig post could not be made";
        return;
    }
    // The flags are set before the request starts, so its answer finds them in place. The document
    // was built from the current list, so it covers every save asked so far, and none is left
    // pending.
    uploading = true;
    savePending = false;
    uploadCarries = savesAsked;
    HttpClient::start(request);
}

void CustomVirtualGameControllerManagement::onSaved(int code, const std::string& body) {
    // Cleared first, whatever the answer, so that a failure does not block later saves.
    uploading = false;
    if (uploadAccepted(code, body)) {
        LOG(INFO) << "VGCCustomConfig post" << LogMask::mask(body);
        // A later save carries the migrated layout too, hence the >=. If the migration was save 4
        // while upload 3 was in flight, the answer to 3 leaves the file alone and the answer to 4
        // or 5 deletes it.
        if (oldFileSave != 0 && uploadCarries >= oldFileSave) {
            cocos2d::FileUtils::getInstance()->removeFile(oldFolder() + kOldFile);
            oldFileSave = 0;
        }
    } else {
        LOG(INFO) << "something goes wrong ec:" << code << "respose" << LogMask::mask(body);
        ToastManager::showKey("game_vgc_save_failed");
    }
    // Calls upload rather than saveToServer, since the waiting saves were counted when they were
    // asked. It runs after a failure too, and then sends the newer list.
    if (savePending) upload();
}

// The save numbers are zeroed together because they are compared with one another; a leftover
// oldFileSave would be measured against a count that starts again from 0.
void CustomVirtualGameControllerManagement::resetForTesting() {
    configList.clear();
    defaultConfig = {kNoDefault, ""};
    fallbackText.clear();
    uploading = false;
    savePending = false;
    savesAsked = 0;
    uploadCarries = 0;
    oldFileSave = 0;
    defaultsAwaited = 0;
    migrationWaits = false;
}
