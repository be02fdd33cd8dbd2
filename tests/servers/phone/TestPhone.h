#pragma once

// A phone running the phone-controller app, on 127.0.0.1: it connects to
// the client's phone server, writes frames (a 2-byte big-endian length and
// the text) and records every message it receives, in order, on a reader
// thread of its own.
//
//   phonetest::TestPhone phone(port);
//   phone.send(R"({"Type":"RequestJoystickStatus"})");
//   ... pump the client until phone.count() > 0 ...
//   phone.messages()[0]["Type"] == "LoginResult";

#include <json/value.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace phonetest {

class TestPhone {
public:
    explicit TestPhone(int port);
    ~TestPhone(); // closes the socket, joins the reader
    TestPhone(const TestPhone&) = delete;
    TestPhone& operator=(const TestPhone&) = delete;

    bool connected() const { return fd >= 0; }

    // The frame of a text: its length, high byte first, then the text.
    static std::string frame(const std::string& text);
    // One frame in one write.
    bool send(const std::string& text);
    bool sendJson(const Json::Value& message); // compact JSON and a line feed
    // One frame written in two pieces, cut after `cut` bytes of the frame
    // (1 cuts the header itself); no delay between them is promised.
    bool sendSplit(const std::string& text, size_t cut);
    // Any bytes as they are: several frames at once, broken headers.
    bool sendRaw(const std::string& bytes);
    // Ends the connection from the phone's side.
    void close();

    // Everything received so far; a text that was not JSON is kept as a
    // null value (and its text in texts()).
    std::vector<Json::Value> messages() const;
    std::vector<std::string> texts() const;
    size_t count() const;
    // Messages of that "Type".
    std::vector<Json::Value> ofType(const std::string& type) const;
    // The last message of that "Type", null when none came.
    Json::Value last(const std::string& type) const;
    // The client closed the connection (or it broke).
    bool closedByPeer() const { return peerClosed.load(); }

private:
    void readLoop();
    bool writeAll(const char* data, size_t size);

    int fd = -1;
    std::thread reader;
    std::atomic<bool> peerClosed{false};
    mutable std::mutex lock;
    std::vector<std::string> received;
    std::vector<Json::Value> parsed;
};

} // namespace phonetest
