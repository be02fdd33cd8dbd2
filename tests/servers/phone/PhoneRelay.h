#pragma once

// A host on the path between a phone and the client, on 127.0.0.1: the
// phone connects to it instead of the client, and it relays everything both
// ways, the phone's frames towards the client one whole frame at a time. In
// between it may slip in frames of its own or send one of the phone's again,
// as a host that relayed a real pairing would:
//
//   phonetest::PhoneRelay relay(clientPort);
//   phonetest::TestPhone phone(relay.port());
//   ... pair the phone, let it press ...
//   relay.inject(TestPhone::frame(R"({"Type":"Joystick","Buttons":4096})"));
//   relay.inject(relay.framesFromPhone().back());   // the phone's last one again

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace phonetest {

class PhoneRelay {
public:
    explicit PhoneRelay(int clientPort);
    ~PhoneRelay(); // closes both sides, joins its threads
    PhoneRelay(const PhoneRelay&) = delete;
    PhoneRelay& operator=(const PhoneRelay&) = delete;

    // Where the phone connects; 0 when the relay could not listen.
    int port() const { return listenPort; }
    // Writes bytes towards the client between two of the phone's frames;
    // false before the phone came or once the client has gone.
    bool inject(const std::string& bytes);
    // Every frame the phone sent (its header and its text), in order.
    std::vector<std::string> framesFromPhone() const;

private:
    void run(int clientPort);
    void toPhone();
    bool toClient(const std::string& bytes);

    int listening = -1;
    int listenPort = 0;
    std::atomic<int> phone{-1};
    std::atomic<int> client{-1};
    std::atomic<bool> stopping{false};
    std::thread relay;
    std::thread back;
    mutable std::mutex lock; // the client side's writes and the recorded frames
    std::vector<std::string> frames;
};

} // namespace phonetest
