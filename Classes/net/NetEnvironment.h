#pragma once

#include <functional>
#include <string>
#include <vector>

// What the HTTP layer and its caches use of the application core and the
// engine, in one place: the build's channel, the device and account
// identity, digests, folder listings, the writable folder and the hand-off
// to the UI thread.
namespace NetEnvironment {

std::string channelName();
std::string hardwareDeviceId();
std::string deviceUuid2();
std::string accountLoginToken();
std::string deviceId();
bool isEnglishChannel();
bool isPartnerChannel();
// The partner operator's builds ("morvish" in the channel name) go through
// its proxy and picture host.
bool isProxyChannel();

std::string md5Hex(const std::string& text);
// Names in a folder, "." and ".." excluded; empty for a missing folder.
std::vector<std::string> listFiles(const std::string& folder);
// A UTF-8 path as the file system wants it (the identity here).
std::string toFileSystemPath(const std::string& utf8Path);

// The engine's writable folder, ending with a separator.
std::string writablePath();
bool createDirectory(const std::string& path);
bool removeDirectory(const std::string& path);
bool removeFile(const std::string& path);
bool renameFile(const std::string& from, const std::string& to);

} // namespace NetEnvironment
