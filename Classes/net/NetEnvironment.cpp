/*
 * Passes each call straight on to the application core, the MD5 helper, the platform layer or the
 * engine's FileUtils, and remembers nothing between calls. The caches build their file paths from
 * these answers: writablePath(), then a folder name, then md5Hex() of the URL.
 */
#include "net/NetEnvironment.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/Global.h"
#include "core/MD5.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/CCFileUtils.h"
#include "platform/System.h"

namespace NetEnvironment {

std::string channelName() { return Global::getChannelName(); }
std::string hardwareDeviceId() { return Global::getHardwareDeviceId(); }
std::string deviceUuid2() { return Global::getDeviceUuid2(); }
std::string accountLoginToken() { return UserProfile::getInstance()->getAccountLoginToken(); }
std::string deviceId() { return UserProfile::getInstance()->getDeviceId(); }

bool isEnglishChannel() { return Utils::isEnglishChannel(); }
bool isPartnerChannel() { return Utils::isPartnerChannel(); }
// The word may stand anywhere in the name, but its case counts: "morvish_2" matches, "Morvish"
// does not.
bool isProxyChannel() { return channelName().find("morvish") != std::string::npos; }

// The hex digest has no slash or other special character, so a digest of a URL can serve as a file
// name.
std::string md5Hex(const std::string& text) { return MD5::hexDigest(text); }
std::vector<std::string> listFiles(const std::string& folder) { return System::listFiles(folder); }
std::string toFileSystemPath(const std::string& utf8Path) { return System::utf8ToAnsi(utf8Path); }

std::string writablePath() { return cocos2d::FileUtils::getInstance()->getWritablePath(); }
bool createDirectory(const std::string& path) { return cocos2d::FileUtils::getInstance()->createDirectory(path); }
bool removeDirectory(const std::string& path) { return cocos2d::FileUtils::getInstance()->removeDirectory(path); }
bool removeFile(const std::string& path) { return cocos2d::FileUtils::getInstance()->removeFile(path); }
bool renameFile(const std::string& from, const std::string& to) {
    return cocos2d::FileUtils::getInstance()->renameFile(from, to);
}

} // namespace NetEnvironment
