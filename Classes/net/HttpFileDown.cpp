#include "net/HttpFileDown.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include <glog/logging.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CCFileUtils.h"

#include "net/HttpSettings.h"
#include "net/HttpWorker.h"
#include "net/NetEnvironment.h"

namespace {

std::string partnerPictureUrl(std::string url) {
    if (!NetEnvironment::isProxyChannel()) return url;
    const std::string from = HttpSettings::getPictureHost();
    const std::string to = HttpSettings::getPartnerPictureHost();
    if (from.empty()) return url;
    for (size_t at = url.find(from); at != std::string::npos; at = url.find(from, at + to.size())) {
        url.replace(at, from.size(), to);
    }
    return url;
}

} // namespace

HttpFileDown* HttpFileDown::create(const std::string& url, const std::string& filePath,
                                   const HttpClient::Callback& callback) {
    auto* request = new (std::nothrow) HttpFileDown(url, filePath, callback);
    if (request) request->autorelease();
    return request;
}

HttpFileDown::HttpFileDown(const std::string& url, const std::string& filePath,
                           const HttpClient::Callback& callback)
    : url(partnerPictureUrl(url)), filePath(filePath), callback(callback) {
    // A file's address comes from a server's answer and carries nothing of
    // the account.
    setCarriesIdentity(false);
}

HttpFileDown::~HttpFileDown() { closeFile(); }

void HttpFileDown::closeFile() {
    if (file >= 0 && ::close(file) != 0) writeFailed = true;
    file = -1;
}

bool HttpFileDown::pathIsOwnFile() const {
    struct stat info {};
    return madeFile && ::lstat(NetEnvironment::toFileSystemPath(filePath).c_str(), &info) == 0 &&
           info.st_dev == fileDevice && info.st_ino == fileInode;
}

void HttpFileDown::removeOwnFile() {
    if (pathIsOwnFile()) NetEnvironment::removeFile(filePath);
}

void HttpFileDown::setup(CURL* handle) {
    closeFile();
    const std::string path = NetEnvironment::toFileSystemPath(filePath);
    // A new file, never the one an earlier transfer to this path may still
    // hold open (given up, its end still to come): that one's end removes
    // only its own file, and its last bytes never land in this one.
    ::unlink(path.c_str());
    file = cocos2d::FileUtils::openPrivateFile(path);
    opened = file >= 0;
    struct stat info {};
    madeFile = opened && ::fstat(file, &info) == 0;
    fileDevice = madeFile ? info.st_dev : 0;
    fileInode = madeFile ? info.st_ino : 0;
    writeFailed = false;
    written = 0;
    setCommonOptions(handle, url);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxFileBytes));
    // No limit on the whole transfer (an installer may take long on a slow
    // line), but one on silence and one on a rate that would never finish
    // (overdue, asked by the worker); the connection with its TLS handshake
    // must be made within the silence limit too. libcurl's own low-speed
    // check is not used: it averages over a few seconds, so a trickle of a
    // few bytes now and then passed it for ever.
    const long stallSeconds = HttpSettings::getDownloadStallSeconds();
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, stallSeconds);
    stallLimit = std::chrono::seconds(stallSeconds);
    lastByteAt = HttpSettings::downloadClockNow();
    announcedBytes = 0;
    samples.clear();
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HttpFileDown::onWrite);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &HttpFileDown::onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
}

size_t HttpFileDown::onWrite(char* data, size_t size, size_t count, void* request) {
    auto* down = static_cast<HttpFileDown*>(request);
    const size_t bytes = size * count;
    if (bytes > down->maxFileBytes - down->written) {
        LOG(WARNING) << "HttpFileDown over " << down->maxFileBytes << " bytes: transfer ended";
        return 0; // CURLE_WRITE_ERROR; finish() removes the part written
    }
    down->written += bytes;
    if (bytes > 0) down->lastByteAt = HttpSettings::downloadClockNow();
    size_t left = down->file >= 0 ? bytes : 0;
    while (left > 0 && !down->writeFailed) {
        const ssize_t n = ::write(down->file, data + (bytes - left), left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) down->writeFailed = true;
        if (n > 0) left -= static_cast<size_t>(n);
    }
    if (down->file < 0 || down->writeFailed) {
        LOG(ERROR) << "HttpClient HttpFileDownWrite exception";
        HttpWorker::getInstance()->cancel(down, -4);
        return 0;
    }
    return bytes;
}

int HttpFileDown::onProgress(void* request, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t,
                             curl_off_t) {
    auto* down = static_cast<HttpFileDown*>(request);
    if (downloadTotal > 0) down->announcedBytes = static_cast<unsigned long long>(downloadTotal);
    down->reportProgress(down->lastPercent, down->progressCallback, downloadTotal, downloadNow);
    return 0;
}

int HttpFileDown::overdue(std::chrono::steady_clock::time_point now) {
    if (now - lastByteAt >= stallLimit) {
        LOG(WARNING) << "HttpFileDown received nothing for " << stallLimit.count() << " s: download ended";
        return CURLE_OPERATION_TIMEDOUT;
    }
    return tooSlow(now) ? kTooSlow : 0;
}

bool HttpFileDown::tooSlow(std::chrono::steady_clock::time_point now) {
    using namespace std::chrono;
    if (samples.empty() || now - samples.back().first >= seconds(1)) samples.emplace_back(now, written);
    const auto window = stallLimit * HttpSettings::kSlowWindowStalls;
    // The oldest sample kept is the newest one at least a window old.
    while (samples.size() > 1 && now - samples[1].first >= window) samples.pop_front();
    const auto& [since, bytesThen] = samples.front();
    if (now - since < window) return false;
    const double elapsed = duration<double>(now - since).count();
    const double rate = static_cast<double>(written - bytesThen) / elapsed;
    const double rest = announcedBytes > 0 ? static_cast<double>(announcedBytes > written ? announcedBytes - written : 0)
                                           : std::max(static_cast<double>(written),
                                                      static_cast<double>(HttpSettings::kUnknownRestBytes));
    if (rest <= 0 || rest <= rate * HttpSettings::kLongestFinishSeconds) return false;
    LOG(WARNING) << "HttpFileDown at " << rate << " bytes/s over " << elapsed << " s: the rest (" << rest
                 << " bytes) would take more than " << HttpSettings::kLongestFinishSeconds / 3600
                 << " h; download ended";
    return true;
}

void HttpFileDown::finish(int code) {
    closeFile();
    // An empty answer never reaches the file writer, so a file that could
    // not be opened would otherwise pass for a finished download; nor may
    // one whose last bytes the system could not keep.
    if (code == 0 && (!opened || writeFailed)) code = -4;
    if (code != 0) removeOwnFile();
    if (callback) callback(code, filePath);
}

void HttpFileDown::transferEnded() {
    // A download cancelled after it ended keeps its file, so the file is
    // completed here rather than in finish().
    closeFile();
}

void HttpFileDown::close() {
    // Judged while the file is still open: its inode cannot be another's yet.
    const bool own = pathIsOwnFile();
    closeFile();
    if (own) NetEnvironment::removeFile(filePath);
}
