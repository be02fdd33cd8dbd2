#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Who among the phones on the local network may receive the account's login
// token. Anyone on the network can open the phone port, so the token goes
// only to a phone that proves it read the QR code on this screen: the QR
// address carries a one-time pairing code, and the phone's "LoginRequest"
// sends it back under kRequestKey. Every other phone still works as a
// gamepad; it just never learns the token. A phone that neither pairs nor
// talks is closed after a short idle time, and at most kDefaultMaxPhones are
// admitted, so idle connections cannot crowd out real phones.
//
// Connections are named by any int unique among the open ones (the phone
// controller uses its device id). Thread-safe; time comes from the caller.
class PhonePairing {
public:
    using Clock = std::chrono::steady_clock;

    // Key of the code in the phone's "LoginRequest".
    static constexpr const char* kRequestKey = "PairingCode";
    static constexpr int kDefaultMaxPhones = 4;
    static constexpr int kDefaultIdleSeconds = 5;
    // Wrong codes a connection may present before it is closed.
    static constexpr int kMaxWrongCodes = 3;
    static constexpr int kCodeLength = 8;

    struct Options {
        int maxPhones = kDefaultMaxPhones;
        Clock::duration idleTimeout = std::chrono::seconds(kDefaultIdleSeconds);
    };

    enum class Answer {
        Paired,     // the code matched: this connection may get the token
        NotPaired,  // no code or a wrong one: gamepad only
        Close,      // too many wrong codes: close the connection
    };

    PhonePairing();
    explicit PhonePairing(Options options);

    // The code that the QR address carries now; a new one replaces it each
    // time a phone pairs.
    std::string currentCode() const;
    // The QR text with the code appended as one more "#" field.
    std::string qrText(const std::string& address) const;

    // A phone connected; false when kDefaultMaxPhones (or the configured
    // number) are open already: the caller closes it at once.
    bool admit(int connection, Clock::time_point now);
    // Any well-formed message from the phone; keeps an unpaired one alive.
    void noteActivity(int connection, Clock::time_point now);
    // The code that a "LoginRequest" presented (empty when it had none).
    Answer checkCode(int connection, const std::string& presented, Clock::time_point now);
    bool isPaired(int connection) const;
    // The token for the connection's "LoginResult": the real one for a paired
    // phone, empty for everyone else.
    std::string tokenFor(int connection, const std::string& loginToken) const;
    // The connection has gone.
    void forget(int connection);
    // Unpaired connections idle longer than the timeout; the caller closes
    // them (they are forgotten here already).
    std::vector<int> takeIdle(Clock::time_point now);
    int connectionCount() const;

private:
    struct Phone {
        Clock::time_point lastActivity;
        bool paired = false;
        int wrongCodes = 0;
    };

    static std::string newCode();

    Options options;
    mutable std::mutex lock;
    std::string code;
    std::map<int, Phone> phones;
};
