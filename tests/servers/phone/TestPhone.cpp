#include "phone/TestPhone.h"

#include <json/reader.h>
#include <json/writer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

namespace phonetest {

TestPhone::TestPhone(int port) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Each write leaves as a segment of its own, so split frames arrive split.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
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
    // Shutting down ends the reader's receive; the number is closed only
    // after the join, so the reader never sees it reused.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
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
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool TestPhone::send(const std::string& text) { return sendRaw(frame(text)); }

bool TestPhone::sendJson(const Json::Value& message) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return send(Json::writeString(builder, message) + "\n");
}

bool TestPhone::sendSplit(const std::string& text, size_t cut) {
    const std::string bytes = frame(text);
    if (cut == 0 || cut >= bytes.size()) return sendRaw(bytes);
    return writeAll(bytes.data(), cut) && writeAll(bytes.data() + cut, bytes.size() - cut);
}

bool TestPhone::sendRaw(const std::string& bytes) { return writeAll(bytes.data(), bytes.size()); }

void TestPhone::readLoop() {
    std::string pending;
    char block[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, block, sizeof(block), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(block, static_cast<size_t>(n));
        while (pending.size() >= 2) {
            const size_t length = static_cast<uint8_t>(pending[0]) * 256u + static_cast<uint8_t>(pending[1]);
            if (pending.size() < 2 + length) break;
            std::string text = pending.substr(2, length);
            pending.erase(0, 2 + length);
            Json::Value root;
            Json::CharReaderBuilder builder;
            std::string errors;
            std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
            if (!parser->parse(text.data(), text.data() + text.size(), &root, &errors)) root = Json::Value();
            std::lock_guard<std::mutex> guard(lock);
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

} // namespace phonetest
