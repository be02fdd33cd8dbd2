#include "core/ReddotManager.h"

#include "core/UserProfile.h"
#include "core/Utils.h"

#include "base/CCUserDefault.h"

namespace {

ReddotManager* instance = nullptr;

int readMark(const std::string& key, int fallback) {
    return cocos2d::UserDefault::getInstance()->getIntegerForKey(key.c_str(), fallback);
}

void writeMark(const std::string& key, bool on) {
    auto* store = cocos2d::UserDefault::getInstance();
    store->setIntegerForKey(key.c_str(), on ? 1 : 0);
    UserProfile::writeSoon();
}

} // namespace

const char* const ReddotManager::RegionStatusKey = "ReddotManager::SetRegionStatus_%d";
const char* const ReddotManager::NewGameStatusKey = "ReddotManager::setNewGameStatus_%d";
const char* const ReddotManager::NewSerialStatusKey = "ReddotManager::setNewSerialStatus%d";
const char* const ReddotManager::SerialOfGameStatusKey = "ReddotManager::setNewSerialStatus%d_%d";

ReddotManager* ReddotManager::getInstance() {
    if (!instance) {
        instance = new ReddotManager();
    }
    return instance;
}

void ReddotManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

int ReddotManager::getRegionStatus(int regionId) { return readMark(Utils::format(RegionStatusKey, regionId), 1); }

void ReddotManager::SetRegionStatus(int regionId, bool on) { writeMark(Utils::format(RegionStatusKey, regionId), on); }

int ReddotManager::getNewGameStatus(int gameId) { return readMark(Utils::format(NewGameStatusKey, gameId), 2); }

void ReddotManager::setNewGameStatus(int gameId, bool on) { writeMark(Utils::format(NewGameStatusKey, gameId), on); }

int ReddotManager::getNewSerialStatus(int gameId) { return readMark(Utils::format(NewSerialStatusKey, gameId), 2); }

void ReddotManager::setNewSerialStatus(int gameId, bool on) {
    writeMark(Utils::format(NewSerialStatusKey, gameId), on);
}

void ReddotManager::setNewSerialStatusOfSerial(int gameId, int serialId, bool on) {
    writeMark(Utils::format(SerialOfGameStatusKey, gameId, serialId), on);
}
