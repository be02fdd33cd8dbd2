#include "phone/TestPhone.h"

#include "phone/SourceAddress.h"

#include <json/reader.h>
#include <json/writer.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace phonetest {

namespace {

// The app's side of the pairing, as the client documents it: three keys
// from HKDF-SHA256 over the code, salted with the client's and the phone's
// nonces; the proof is an HMAC-SHA256 under the first, the client seals the
// account's secrets with AES-256-GCM under the second, and the phone's later
// messages carry an HMAC-SHA256 under the third over the label, the counter
// (8 bytes, high byte first) and the message.
constexpr const char* kKeyInfo = "zerva phone pairing 1";
constexpr const char* kProofMessage = "zerva phone login";
constexpr const char* kSealLabel = "zerva phone identity";
constexpr const char* kFrameLabel = "zerva phone frame";
constexpr size_t kNonceSize = 16;
constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 12;
constexpr size_t kTagSize = 16;

std::string hex(const std::string& bytes) {
    std::string out;
    char pair[3];
    for (const unsigned char c : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", c);
        out += pair;
    }
    return out;
}

std::string unhex(const std::string& text) {
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<char>(std::strtol(text.substr(i, 2).c_str(), nullptr, 16)));
    }
    return out;
}

// 96 bytes: the proof key, the seal key, then the frame key; empty on
// failure.
std::string pairingKeys(const std::string& code, const std::string& salt) {
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    EVP_KDF_CTX* context = kdf ? EVP_KDF_CTX_new(kdf) : nullptr;
    EVP_KDF_free(kdf);
    if (!context) return {};
    std::string key = code, saltBytes = salt, info = kKeyInfo;
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, &key[0], key.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, &saltBytes[0], saltBytes.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, &info[0], info.size()),
        OSSL_PARAM_construct_end(),
    };
    std::string out(3 * kKeySize, '\0');
    const bool ok = EVP_KDF_derive(context, reinterpret_cast<unsigned char*>(&out[0]), out.size(), params) == 1;
    EVP_KDF_CTX_free(context);
    return ok ? out : std::string();
}

std::string mac(const std::string& key, const std::string& message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t size = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
                   reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, sizeof(out), &size)) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(out), size);
}

bool unseal(const std::string& key, const std::string& box, std::string& plain) {
    if (key.size() != kKeySize || box.size() < kIvSize + kTagSize) return false;
    const auto* in = reinterpret_cast<const unsigned char*>(box.data());
    const size_t textSize = box.size() - kIvSize - kTagSize;
    std::string tag = box.substr(kIvSize + textSize);
    std::string out(textSize + 16, '\0');
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0, last = 0;
    const std::string label = kSealLabel;
    const bool ok =
        context &&
        EVP_DecryptInit_ex2(context, EVP_aes_256_gcm(), reinterpret_cast<const unsigned char*>(key.data()), in,
                            nullptr) == 1 &&
        EVP_DecryptUpdate(context, nullptr, &written, reinterpret_cast<const unsigned char*>(label.data()),
                          static_cast<int>(label.size())) == 1 &&
        EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(&out[0]), &written, in + kIvSize,
                          static_cast<int>(textSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), &tag[0]) == 1 &&
        EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char*>(&out[0]) + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    if (ok) plain = out.substr(0, static_cast<size_t>(written + last));
    return ok;
}

Json::Value parseJson(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    if (!parser->parse(text.data(), text.data() + text.size(), &root, &errors)) return Json::Value();
    return root;
}

std::string compact(const Json::Value& message) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, message) + "\n";
}

} // namespace

TestPhone::TestPhone(int port, Reading reading, const std::string& sourceAddress) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (!sourceAddress.empty() && !bindSourceAddress(fd, sourceAddress)) {
        ::close(fd);
        fd = -1;
        return;
    }
    // Each write leaves as a segment of its own, so split frames arrive split.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    if (reading == Reading::Pausable) {
        // Before the connect, so it shapes the window the client sees.
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        fd = -1;
        return;
    }
    reader = std::thread(&TestPhone::readLoop, this);
}

TestPhone::~TestPhone() {
    close();
    if (reader.joinable()) reader.join();
    if (fd >= 0) ::close(fd);
}

void TestPhone::close() {
    {
        std::lock_guard<std::mutex> guard(lock);
        closing = true;
    }
    resumed.notify_all();
    // Shutting down ends the reader's receive; the number is closed only
    // after the join, so the reader never sees it reused.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void TestPhone::pauseReading() {
    std::lock_guard<std::mutex> guard(lock);
    paused = true;
}

std::string TestPhone::frame(const std::string& text) {
    std::string out;
    out.push_back(static_cast<char>((text.size() >> 8) & 0xff));
    out.push_back(static_cast<char>(text.size() & 0xff));
    return out + text;
}

bool TestPhone::writeAll(const char* data, size_t size) {
    if (fd < 0) return false;
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        std::lock_guard<std::mutex> guard(lock);
        sentBytes.append(data + sent, static_cast<size_t>(n));
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string TestPhone::authenticated(const std::string& text, uint64_t number) const {
    std::string key;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!isPaired) return {};
        key = frameKey;
    }
    std::string input = kFrameLabel;
    for (int shift = 56; shift >= 0; shift -= 8) input.push_back(static_cast<char>((number >> shift) & 0xff));
    Json::Value message;
    message["Type"] = "Authenticated";
    message["Counter"] = Json::UInt64(number);
    message["Message"] = text;
    message["Mac"] = hex(mac(key, input + text));
    return compact(message);
}

std::string TestPhone::framed(const std::string& text) {
    uint64_t number = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!isPaired) return frame(text);
        number = ++counter;
    }
    return frame(authenticated(text, number));
}

bool TestPhone::paired() const {
    std::lock_guard<std::mutex> guard(lock);
    return isPaired;
}

bool TestPhone::send(const std::string& text) { return sendRaw(framed(text)); }

bool TestPhone::sendJson(const Json::Value& message) { return send(compact(message)); }

bool TestPhone::sendSplit(const std::string& text, size_t cut) {
    const std::string bytes = framed(text);
    if (cut == 0 || cut >= bytes.size()) return sendRaw(bytes);
    return writeAll(bytes.data(), cut) && writeAll(bytes.data() + cut, bytes.size() - cut);
}

bool TestPhone::sendRaw(const std::string& bytes) { return writeAll(bytes.data(), bytes.size()); }

void TestPhone::readLoop() {
    std::string pending;
    char block[4096];
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock);
            resumed.wait(guard, [this] { return !paused || closing; });
            if (closing) break;
        }
        const ssize_t n = ::recv(fd, block, sizeof(block), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        {
            std::lock_guard<std::mutex> guard(lock);
            receivedBytes.append(block, static_cast<size_t>(n));
        }
        pending.append(block, static_cast<size_t>(n));
        while (pending.size() >= 2) {
            const size_t length = static_cast<uint8_t>(pending[0]) * 256u + static_cast<uint8_t>(pending[1]);
            if (pending.size() < 2 + length) break;
            std::string text = pending.substr(2, length);
            pending.erase(0, 2 + length);
            Json::Value root = parseJson(text);
            // Paired once the client sealed secrets with this phone's keys:
            // only the client that checked its proof holds them.
            const bool pairs = !paired() && !identity(root).isNull();
            std::lock_guard<std::mutex> guard(lock);
            isPaired = isPaired || pairs;
            received.push_back(std::move(text));
            parsed.push_back(std::move(root));
        }
    }
    peerClosed = true;
}

std::vector<Json::Value> TestPhone::messages() const {
    std::lock_guard<std::mutex> guard(lock);
    return parsed;
}

std::vector<std::string> TestPhone::texts() const {
    std::lock_guard<std::mutex> guard(lock);
    return received;
}

size_t TestPhone::count() const {
    std::lock_guard<std::mutex> guard(lock);
    return parsed.size();
}

std::vector<Json::Value> TestPhone::ofType(const std::string& type) const {
    std::vector<Json::Value> out;
    for (const Json::Value& message : messages()) {
        if (message.isObject() && message["Type"].isString() && message["Type"].asString() == type) {
            out.push_back(message);
        }
    }
    return out;
}

Json::Value TestPhone::last(const std::string& type) const {
    const std::vector<Json::Value> all = ofType(type);
    return all.empty() ? Json::Value() : all.back();
}

std::string TestPhone::bytesSent() const {
    std::lock_guard<std::mutex> guard(lock);
    return sentBytes;
}

std::string TestPhone::bytesReceived() const {
    std::lock_guard<std::mutex> guard(lock);
    return receivedBytes;
}

Json::Value TestPhone::greeting() const {
    for (const Json::Value& result : ofType("LoginResult")) {
        if (result["ResponseForRequest"].asInt() == 0 && result["PairingNonce"].isString()) return result;
    }
    return Json::Value();
}

bool TestPhone::login(const std::string& code) {
    const Json::Value hello = greeting();
    if (hello.isNull()) return false;
    Json::Value request;
    request["Type"] = "LoginRequest";
    request["Version"] = "7";
    request["VersionName"] = "7.0";
    request["Name"] = "test phone";
    if (!code.empty() && !paired()) {
        std::string nonce(kNonceSize, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&nonce[0]), static_cast<int>(nonce.size())) != 1) return false;
        const std::string keys = pairingKeys(code, unhex(hello["PairingNonce"].asString()) + nonce);
        if (keys.empty()) return false;
        request["PairingNonce"] = hex(nonce);
        request["PairingProof"] = hex(mac(keys.substr(0, kKeySize), kProofMessage));
        std::lock_guard<std::mutex> guard(lock);
        sealKey = keys.substr(kKeySize, kKeySize);
        frameKey = keys.substr(2 * kKeySize);
    }
    return sendJson(request);
}

Json::Value TestPhone::identity(const Json::Value& loginResult) const {
    if (!loginResult.isObject() || !loginResult["Type"].isString() || loginResult["Type"].asString() != "LoginResult" ||
        !loginResult["Sealed"].isString()) {
        return Json::Value();
    }
    std::string key;
    {
        std::lock_guard<std::mutex> guard(lock);
        key = sealKey;
    }
    std::string plain;
    if (!unseal(key, unhex(loginResult["Sealed"].asString()), plain)) return Json::Value();
    return parseJson(plain);
}

} // namespace phonetest
