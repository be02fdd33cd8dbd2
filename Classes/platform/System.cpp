#include "platform/System.h"

#include "core/MD5.h"

#include "platform/CCGLViewImpl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kSystemNetClass[] = "/sys/class/net";
const char kSystemMachineId[] = "/etc/machine-id";

struct IdentitySources {
    std::mutex mutex;
    std::string netClassRoot = kSystemNetClass;
    std::string machineIdPath = kSystemMachineId;
};

IdentitySources& identitySources() {
    static IdentitySources sources;
    return sources;
}

// Number of running instances of this executable, counted once per process
// so the id suffix does not change when other instances come and go.
int& instanceCount() {
    static int count = -1;
    return count;
}

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

bool parseMac(const std::string& text, unsigned char out[6]) {
    unsigned int b[6];
    char trailing = 0;
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5],
                    &trailing) != 6) {
        return false;
    }
    bool allZero = true;
    for (int i = 0; i < 6; ++i) {
        out[i] = static_cast<unsigned char>(b[i]);
        allZero = allZero && out[i] == 0;
    }
    return !allZero;
}

// The burnt-in address, which stays the same when the current address is
// randomised or changed by the user.
bool readPermanentAddress(const std::string& interfaceName, unsigned char out[6]) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // The request is a header followed by room for the address bytes.
    alignas(ethtool_perm_addr) unsigned char buffer[sizeof(ethtool_perm_addr) + 32] = {};
    auto* request = reinterpret_cast<ethtool_perm_addr*>(buffer);
    request->cmd = ETHTOOL_GPERMADDR;
    request->size = 32;
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, interfaceName.c_str(), IFNAMSIZ - 1);
    ifr.ifr_data = reinterpret_cast<char*>(buffer);
    const bool answered = ::ioctl(fd, SIOCETHTOOL, &ifr) == 0 && request->size == 6;
    ::close(fd);
    if (!answered) {
        return false;
    }
    const unsigned char* address = buffer + sizeof(ethtool_perm_addr);
    bool allZero = true;
    for (int i = 0; i < 6; ++i) {
        out[i] = address[i];
        allZero = allZero && out[i] == 0;
    }
    return !allZero;
}

struct Adapter {
    int index;
    std::string name;
};

// Physical adapters only: a virtual one (bridge, veth, tun, loopback) has no
// "device" link in its sysfs folder.
std::vector<Adapter> physicalAdapters(const std::string& root) {
    std::vector<Adapter> adapters;
    for (const auto& name : System::listFiles(root)) {
        const std::string folder = root + "/" + name;
        struct stat st {};
        if (::stat((folder + "/device").c_str(), &st) != 0) {
            continue;
        }
        const std::string index = readFirstLine(folder + "/ifindex");
        char* end = nullptr;
        const long value = std::strtol(index.c_str(), &end, 10);
        adapters.push_back({end != index.c_str() ? static_cast<int>(value) : 1 << 30, name});
    }
    std::sort(adapters.begin(), adapters.end(), [](const Adapter& a, const Adapter& b) {
        return a.index != b.index ? a.index < b.index : a.name < b.name;
    });
    return adapters;
}

std::string executableBaseName(const std::string& exeLink) {
    char target[4096];
    const ssize_t n = ::readlink(exeLink.c_str(), target, sizeof(target) - 1);
    if (n <= 0) {
        return {};
    }
    std::string path(target, static_cast<size_t>(n));
    // A program file replaced while it runs reads as "<path> (deleted)".
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
        path.resize(path.size() - deleted.size());
    }
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int System::countProcessesByName(const std::string& name) {
    DIR* proc = ::opendir("/proc");
    if (!proc) {
        return 0;
    }
    int count = 0;
    while (dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') {
            continue;
        }
        if (processExecutableName(entry->d_name) == name) {
            ++count;
        }
    }
    ::closedir(proc);
    return count;
}

std::string System::ownExecutableName() { return executableBaseName("/proc/self/exe"); }

std::string System::processExecutableName(const std::string& pid) {
    return executableBaseName("/proc/" + pid + "/exe");
}

void System::setIdentitySources(const std::string& netClassRoot, const std::string& machineIdPath) {
    auto& sources = identitySources();
    std::lock_guard<std::mutex> lock(sources.mutex);
    sources.netClassRoot = netClassRoot.empty() ? kSystemNetClass : netClassRoot;
    sources.machineIdPath = machineIdPath.empty() ? kSystemMachineId : machineIdPath;
}

std::string System::computeHardwareDeviceId(const std::string& netClassRoot, const std::string& machineIdPath) {
    const bool realTree = netClassRoot == kSystemNetClass;
    for (const auto& adapter : physicalAdapters(netClassRoot)) {
        unsigned char mac[6] = {};
        if ((realTree && readPermanentAddress(adapter.name, mac)) ||
            parseMac(readFirstLine(netClassRoot + "/" + adapter.name + "/address"), mac)) {
            return MD5::hexDigestOfBytes(mac, sizeof(mac));
        }
    }
    const std::string machineId = readFirstLine(machineIdPath);
    if (!machineId.empty()) {
        return MD5::hexDigest("zerva-machine-id:" + machineId);
    }
    const unsigned char zeros[6] = {};
    return MD5::hexDigestOfBytes(zeros, sizeof(zeros));
}

std::string System::getHardwareDeviceId() {
    std::string root, machineIdPath;
    {
        auto& sources = identitySources();
        std::lock_guard<std::mutex> lock(sources.mutex);
        root = sources.netClassRoot;
        machineIdPath = sources.machineIdPath;
    }
    std::string id = computeHardwareDeviceId(root, machineIdPath);
    int& count = instanceCount();
    if (count < 0) {
        count = countProcessesByName(ownExecutableName());
    }
    if (count >= 2) {
        id += "-win-mp-" + std::to_string(count - 1);
    }
    return id;
}

int System::getProcessorCount() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

// The window reads the primary screen when it opens (workers ask too: the
// lobby's speed report). Without a window (headless, no display) the screen
// is taken to be the interface's design size.
int System::getScreenWidth() {
    const cocos2d::Size screen = cocos2d::GLViewImpl::getScreenSize();
    return screen.width > 0 ? static_cast<int>(screen.width) : 1920;
}

int System::getScreenHeight() {
    const cocos2d::Size screen = cocos2d::GLViewImpl::getScreenSize();
    return screen.height > 0 ? static_cast<int>(screen.height) : 1080;
}

std::string System::getHostIp() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return {};
    }
    std::string result;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP) ||
            (it->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text))) {
            result = text;
            break;
        }
    }
    ::freeifaddrs(list);
    return result;
}

std::vector<std::string> System::listFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) {
        return names;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return names;
    }
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return names;
}
