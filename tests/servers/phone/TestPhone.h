#pragma once

// A phone running the phone-controller app, on 127.0.0.1: it connects to
// the client's phone server, writes frames (a 2-byte big-endian length and
// the text) and records every message it receives, in order, on a reader
// thread of its own. It pairs the way the app does, from the code in the QR
// text and the nonce of the client's greeting, and opens what the client
// sealed for it; the code never leaves it. Once paired (the client's answer
// carried secrets sealed with its keys) it sends every message as the app
// does, inside an "Authenticated" one with a counter that grows and the mac
// of its frame key.
//
//   phonetest::TestPhone phone(port);
//   ... pump the client until phone.greeting() is not null ...
//   phone.login(code);              // "LoginRequest" with nonce and proof
//   ... pump until phone.ofType("LoginResult").size() == 2 ...
//   phone.identity(phone.last("LoginResult"))["LoginToken"];
//   phone.send(R"({"Type":"Joystick","Buttons":4096})");   // authenticated
//
// Every byte that crossed the connection, both ways, is kept for tests that
// look at what the network saw.

#include <json/value.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace phonetest {

class TestPhone {
public:
    enum class Reading {
        On,
        // Reads until pauseReading(), through a small receive buffer, so
        // what the client sends then piles up on the client's side soon.
        Pausable,
    };

    // From 127.0.0.1, or from `sourceAddress` (another host on loopback,
    // see SourceAddress.h).
    explicit TestPhone(int port, Reading reading = Reading::On, const std::string& sourceAddress = "");
    ~TestPhone(); // closes the socket, joins the reader
    TestPhone(const TestPhone&) = delete;
    TestPhone& operator=(const TestPhone&) = delete;

    bool connected() const { return fd >= 0; }

    // The frame of a text: its length, high byte first, then the text.
    static std::string frame(const std::string& text);
    // The frame the app sends for a message: once paired, the message inside
    // an "Authenticated" one under the next counter (each call spends one);
    // before, the message itself. Any thread.
    std::string framed(const std::string& text);
    // The "Authenticated" text of a message under `counter`, with the mac of
    // this phone's frame key; counters are not spent. Empty before pairing.
    std::string authenticated(const std::string& text, uint64_t counter) const;
    // One frame as the app sends it (framed), in one write.
    bool send(const std::string& text);
    bool sendJson(const Json::Value& message); // compact JSON and a line feed
    // One framed message written in two pieces, cut after `cut` bytes of the
    // frame (1 cuts the header itself); no delay between them is promised.
    bool sendSplit(const std::string& text, size_t cut);
    // Any bytes as they are: several frames at once, broken headers.
    bool sendRaw(const std::string& bytes);
    // The client's answer to a login of this phone carried secrets sealed
    // with its keys: from then on it authenticates what it sends.
    bool paired() const;
    // Ends the connection from the phone's side.
    void close();
    // Stops reading for good (Reading::Pausable): the phone has stopped
    // listening, though it may still send.
    void pauseReading();

    // The client's greeting ("LoginResult" with the pairing nonce); null
    // until it came.
    Json::Value greeting() const;
    // "LoginRequest" as the app sends it: with the code of the QR text, the
    // pairing nonce and proof; with an empty code, neither (as an app that
    // has not scanned). A paired phone asks again without them, and
    // authenticated. False before the greeting came.
    bool login(const std::string& code);
    // The secrets sealed in a paired "LoginResult", opened with the keys of
    // the last login; null when there are none or they do not open.
    Json::Value identity(const Json::Value& loginResult) const;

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
    // Every byte written and received, in the order of each direction.
    std::string bytesSent() const;
    std::string bytesReceived() const;

private:
    void readLoop();
    bool writeAll(const char* data, size_t size);

    int fd = -1;
    std::thread reader;
    std::atomic<bool> peerClosed{false};
    mutable std::mutex lock;
    std::condition_variable resumed;
    bool paused = false;
    bool closing = false;
    std::vector<std::string> received;
    std::vector<Json::Value> parsed;
    std::string sentBytes;
    std::string receivedBytes;
    std::string sealKey;  // of the last login, raw bytes
    std::string frameKey; // of the last login, raw bytes
    bool isPaired = false;
    uint64_t counter = 0; // of the last authenticated message
};

} // namespace phonetest
