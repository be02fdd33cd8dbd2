#include "net/HttpClient.h"

#include <new>

#include <glog/logging.h>

#include "base/CCRefPtr.h"
#include "core/UiThread.h"
#include "net/HttpSettings.h"
#include "net/HttpWorker.h"
#include "net/LogMask.h"
#include "net/NetEnvironment.h"

namespace {

// The creation reference goes to the UI thread's pool at its next frame, so
// a request made on any thread lives until then. The task holds it on the
// way: a task dropped unrun (the director ended first) gives it back.
void autoreleaseOnUiThread(Http* request) {
    ui_thread::post([created = cocos2d::RefPtr<Http>::adopt(request)] {
        created->retain();
        created->autorelease();
    });
}

} // namespace

std::string HttpClient::languageSuffix() {
    if (NetEnvironment::isEnglishChannel()) return "&language=en";
    if (NetEnvironment::isPartnerChannel()) return "&language=" + HttpSettings::getPartnerLanguage();
    return "&language=zh";
}

HttpGet* HttpClient::get(const std::string& url, const Callback& callback, int timeoutMs) {
    const std::string full = url + "&hwdeviceid=" + NetEnvironment::hardwareDeviceId() + languageSuffix();
    LOG(INFO) << "HTTPGET:" << LogMask::mask(full);
    auto* request = new (std::nothrow) HttpGet(full, callback, timeoutMs);
    if (!request) return nullptr;
    autoreleaseOnUiThread(request);
    return request;
}

HttpGet* HttpClient::getPage(const std::string& url, const Callback& callback, int timeoutMs, size_t maxBytes) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) return nullptr;
    LOG(INFO) << "PAGEGET:" << LogMask::mask(url);
    auto* request = new (std::nothrow) HttpGet(url, callback, timeoutMs);
    if (!request) return nullptr;
    request->setRequireSuccessStatus(true);
    request->setMaxAnswerBytes(maxBytes);
    request->setCarriesIdentity(false);
    autoreleaseOnUiThread(request);
    return request;
}

HttpPost* HttpClient::post(const std::string& url, const std::string& body, const Callback& callback,
                           int timeoutMs) {
    auto* request = new (std::nothrow) HttpPost(url, body, callback, timeoutMs);
    if (!request) return nullptr;
    autoreleaseOnUiThread(request);
    return request;
}

void HttpClient::start(Http* request) {
    if (request) HttpWorker::getInstance()->add(request);
}

void HttpClient::cancel(Http* request) {
    if (request) HttpWorker::getInstance()->cancel(request, 0);
}
