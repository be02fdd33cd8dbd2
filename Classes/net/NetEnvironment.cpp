#include "net/NetEnvironment.h"

#include <filesystem>
#include <mutex>

#include <openssl/evp.h>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"

namespace NetEnvironment {

namespace {

bool channelContains(const char* word) { return channelName().find(word) != std::string::npos; }

} // namespace

std::string channelName() { return ""; }
std::string hardwareDeviceId() { return ""; }
std::string deviceUuid2() { return ""; }
std::string accountLoginToken() { return ""; }
std::string deviceId() { return ""; }

bool isEnglishChannel() { return channelContains("zervaen") || channelContains("googleplay"); }
bool isPartnerChannel() { return channelContains("saltero"); }
bool isProxyChannel() { return channelContains("morvish"); }

std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

std::string toFileSystemPath(const std::string& utf8Path) { return utf8Path; }

std::string writablePath() { return cocos2d::FileUtils::getInstance()->getWritablePath(); }
bool createDirectory(const std::string& path) { return cocos2d::FileUtils::getInstance()->createDirectory(path); }
bool removeDirectory(const std::string& path) { return cocos2d::FileUtils::getInstance()->removeDirectory(path); }
bool removeFile(const std::string& path) { return cocos2d::FileUtils::getInstance()->removeFile(path); }
bool renameFile(const std::string& from, const std::string& to) {
    return cocos2d::FileUtils::getInstance()->renameFile(from, to);
}

void postToUiThread(std::function<void()> fn) {
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(std::move(fn));
}

} // namespace NetEnvironment
