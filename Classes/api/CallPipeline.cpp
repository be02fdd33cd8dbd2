#include "api/CallPipeline.h"

#include <glog/logging.h>

#include <mutex>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "net/HttpClient.h"
#include "net/LogMask.h"

namespace ptc {
namespace {

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

LoginExpiredHandler& loginExpiredHandler() {
    static LoginExpiredHandler handler;
    return handler;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

void setLoginExpiredHandler(LoginExpiredHandler handler) {
    std::lock_guard<std::mutex> lock(handlerMutex());
    loginExpiredHandler() = std::move(handler);
}

void onLoginExpired(const std::string& msg) {
    LoginExpiredHandler handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex());
        handler = loginExpiredHandler();
    }
    // Called outside the lock: the handler may install another one.
    if (handler) {
        handler(msg);
    } else {
        LOG(WARNING) << "login expired, no handler installed: " << LogMask::mask(msg);
    }
}

namespace call {

std::string guardQueryValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(value[i]);
        const bool escapeStart = byte == '%' && i + 2 < value.size() && isHexDigit(value[i + 1]) &&
                                 isHexDigit(value[i + 2]);
        const bool unsafe = byte <= 0x20 || byte >= 0x7F || byte == '&' || byte == '#' ||
                            (byte == '%' && !escapeStart);
        if (unsafe) {
            out += '%';
            out += UrlCodec::charToHex(byte);
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

QueryWriter::QueryWriter(std::string& out) : out_(out) {
    out_ = UserProfile::getInstance()->getOptionWebURL() + "/api.php?";
}

void QueryWriter::separate(const char* key) {
    if (!first_) out_ += '&';
    first_ = false;
    out_ += key;
    out_ += '=';
}

void QueryWriter::add(const char* key, bool present, const std::string& value, Encoding encoding) {
    if (!present) return;
    separate(key);
    switch (encoding) {
    case Encoding::Url: out_ += UrlCodec::urlEncode(value); break;
    case Encoding::Guarded: out_ += guardQueryValue(value); break;
    case Encoding::Raw: out_ += value; break;
    }
}

void QueryWriter::add(const char* key, bool present, int32_t value) {
    if (!present) return;
    separate(key);
    out_ += std::to_string(value);
}

void QueryWriter::add(const char* key, bool present, int64_t value) {
    if (!present) return;
    separate(key);
    out_ += std::to_string(value);
}

HttpGet* sendGet(const std::string& url, std::function<void(int code, const std::string& body)> handler,
                 int timeoutMs) {
    if (!UrlCodec::isSecureOrLoopback(url)) {
        // The query carries the login token and the device's id: it goes to
        // an https server or to the local service, never in the clear.
        LOG(ERROR) << "HTTPGET refused, the web API address is not https: " << LogMask::mask(url);
        ui_thread::post([handler = std::move(handler)] { if (handler) handler(kInsecureAddress, std::string()); });
        return nullptr;
    }
    HttpGet* request = HttpClient::get(url, handler, timeoutMs);
    HttpClient::start(request);
    return request;
}

void logResult(int code, const std::string& body, BodyLog log) {
    if (log == BodyLog::Hidden) {
        LOG(INFO) << "HTTPGETRESULT:" << code;
    } else {
        LOG(INFO) << LogMask::resultLine(code, body);
    }
}

}  // namespace call
}  // namespace ptc
