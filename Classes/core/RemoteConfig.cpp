#include "core/RemoteConfig.h"

#include "platform/CCFileUtils.h"

#include "core/JsonDocument.h"

#include <glog/logging.h>

#include <memory>

namespace {
// The server's configuration is a few levels deep at most.
constexpr int kMaxDepth = 64;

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
    // A damaged or hostile file costs the remote settings, never the start.
    Json::Value root;
    std::string errors;
    if (!readJsonDocument(text, root, &errors, kMaxDepth)) {
        LOG(ERROR) << "RemoteConfig Load Failure!!!!!! (" << text.size() << " bytes: " << errors << ")";
        return;
    }
    *getInstance() = std::move(root);
}
