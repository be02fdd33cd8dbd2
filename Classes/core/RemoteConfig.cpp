#include "core/RemoteConfig.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>
#include <json/reader.h>

#include <memory>
#include <sstream>

namespace {
std::unique_ptr<Json::Value>& instanceSlot() {
    static std::unique_ptr<Json::Value> instance;
    return instance;
}
} // namespace

Json::Value* RemoteConfig::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<Json::Value>();
    }
    return slot.get();
}

void RemoteConfig::destroyInstance() { instanceSlot().reset(); }

void RemoteConfig::load() {
    auto* files = cocos2d::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + "RemoteConfig.json";
    if (!files->isFileExist(path)) {
        return;
    }
    const std::string text = files->getStringFromFile(path);
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::istringstream stream(text);
    std::string errors;
    if (!Json::parseFromStream(builder, stream, getInstance(), &errors)) {
        LOG(ERROR) << "RemoteConfig Load Failure!!!!!!";
    }
}
