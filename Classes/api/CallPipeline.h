// The one path of every web API call: the URL of a request, the send through
// the HTTP client, and the result handler that logs, decodes and calls back
// on the UI thread. The generated calls (Classes/api/schema/calls_*.schema)
// are thin shells over these functions.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <string>

class HttpGet;

// The time limit that every caller passes to a sender, in milliseconds.
constexpr int HTTP_REQUEST_TIMEOUT = 10000;

namespace ptc {

// An answer said the login is no longer valid (ret -1024). The sign-in layer
// installs what happens then (the message dialog that leads back to the
// welcome scene); without a handler the event is only logged.
using LoginExpiredHandler = std::function<void(const std::string& msg)>;
void setLoginExpiredHandler(LoginExpiredHandler handler);
void onLoginExpired(const std::string& msg);

namespace call {

// How a text value goes into the query.
//  Url: percent-encoded as UrlCodec::urlEncode does (keys whose callers set
//       free text as it is).
//  Guarded: written as stored, except for the bytes that could end the value
//       or break the address (controls, space, non-ASCII, "&", "#" and a "%"
//       that starts no escape), which are percent-encoded. What callers store
//       legitimately (digits, names, digests, text they encoded themselves)
//       comes out byte for byte; nothing stored can add a key to the query.
//  Raw: written as stored.
enum class Encoding { Url, Guarded, Raw };

std::string guardQueryValue(const std::string& value);

// Writes base address + "/api.php?" into out, then one "key=value" per set
// field, joined by "&" (no "&" before the first one written).
class QueryWriter {
public:
    explicit QueryWriter(std::string& out);
    void add(const char* key, bool present, const std::string& value, Encoding encoding);
    void add(const char* key, bool present, int32_t value);
    void add(const char* key, bool present, int64_t value);

private:
    void separate(const char* key);

    std::string& out_;
    bool first_ = true;
};

// The code a call ends with when its address is neither https nor the local
// service: the transfer's own code for a refused protocol.
constexpr int kInsecureAddress = 1;

// HttpClient::get (which appends the common keys and logs the address) and
// HttpClient::start; returns the started request. An address that is not
// https, unless its host is this machine, is not sent: the handler gets
// kInsecureAddress on the UI thread and the result is null.
HttpGet* sendGet(const std::string& url, std::function<void(int code, const std::string& body)> handler,
                 int timeoutMs);

// Answers that carry login tokens, passwords or other secrets are logged with
// their code only.
enum class BodyLog { Full, Hidden };
void logResult(int code, const std::string& body, BodyLog log);

// Parses the body into a reset response; a reader that refuses a value
// (Json::LogicError) counts as a body that does not decode.
template <class Response>
bool parseBody(Response& response, const std::string& body) {
    try {
        return response.parse(body);
    } catch (const Json::Exception&) {
        return false;
    }
}

// The result handler: log; a transfer failure goes to the callback without a
// response; a body that does not decode gives -5; ret -1024 first runs the
// expired-login handling; then the callback gets 0 and the response, which
// lives only while the callback runs.
template <class Response, class Callback>
void handleResult(int code, const std::string& body, BodyLog log, const Callback& callback) {
    logResult(code, body, log);
    if (code != 0) {
        if (callback) callback(code, body, nullptr);
        return;
    }
    Response response;
    if (!parseBody(response, body)) {
        if (callback) callback(-5, body, nullptr);
        return;
    }
    if (response.ret() == -1024) onLoginExpired(response.msg());
    if (callback) callback(0, body, &response);
}

}  // namespace call
}  // namespace ptc
