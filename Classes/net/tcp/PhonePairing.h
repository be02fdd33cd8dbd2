#pragma once

#include "net/tcp/PeerShare.h"
#include "net/tcp/PhoneSeal.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Who among the phones on the local network is a gamepad of this client.
// Anyone on the network can open the phone port, so a connection starts as a
// stranger: it holds no seat, learns nothing of the account and is closed
// after its first message that is not a login, at its first proof that does
// not check out, after kMaxLoginAttempts logins without a proof (an app that
// has not scanned), when it has not sent its first login within its greeting
// time, or once its pairing time is up. It pairs by proving that it read the
// QR code on this screen:
//
//   1. The QR address carries the pairing code as one more "#" field; the
//      code is spent (replaced) as soon as a phone pairs with it.
//   2. The client greets every connection with a "LoginResult" whose
//      kNonceKey holds a fresh nonce of its own.
//   3. The phone answers with a "LoginRequest" that carries its own nonce
//      under kNonceKey and under kProofKey the proof that PhoneSeal derives
//      from the code and both nonces. The code itself never crosses the
//      network.
//   4. A paired phone's "LoginResult" carries the account's secrets (the
//      login token, the device ids) sealed with the key derived alongside the
//      proof, never in the clear.
//   5. Every later message of the paired phone comes with the mac of the
//      frame key and a counter that grows from message to message
//      (acceptFrame): a host on the path that relayed the pairing can
//      neither slip in a press of its own nor send one of the phone's again.
//
// At most kDefaultMaxPhones phones are paired at once and kDefaultMaxStrangers
// strangers wait at once; a stranger past that bound pushes out a stranger
// that has not proved the code, the oldest of the host that came most often
// lately (PeerShare), so neither idle strangers nor hosts that flood the
// port, from one address or many, can keep a real phone out. A proof is
// judged the moment it comes, so the only stranger that has proved the code
// is one that found every phone's place taken (Answer::Full): it never makes
// room for a newcomer, who has said nothing yet, and when all that wait are
// such, the newcomer is refused. A wrong proof ends its connection and holds
// no place. A host's first failed proof costs it nothing more (a phone whose
// QR code was an old one may try again at once); from the second on it is
// refused for a while that doubles with every failure (kFirstRefusal up to
// kLongestRefusal), its failures halving for every kFailuresHalfLife that it
// has been let in since, so a host that guesses again and again spends
// nearly all its time refused.
//
// Connections are named by any int other than 0 unique among the open ones
// (the phone controller uses its device id). Thread-safe: the readers check
// logins and frames, the UI thread admits and sweeps. Time comes from
// the caller.
class PhonePairing {
public:
    using Clock = std::chrono::steady_clock;

    // Keys of the nonces and the proof in "LoginResult" and "LoginRequest".
    static constexpr const char* kNonceKey = "PairingNonce";
    static constexpr const char* kProofKey = "PairingProof";
    static constexpr int kDefaultMaxPhones = 4;
    static constexpr int kDefaultMaxStrangers = 8;
    static constexpr int kDefaultPairingSeconds = 5;
    // A phone logs in as soon as the greeting reaches it; a connection that
    // stays silent this long is not a phone.
    static constexpr int kDefaultGreetingSeconds = 2;
    static constexpr int kMaxLoginAttempts = 3;
    static constexpr Clock::duration kFirstRefusal = std::chrono::seconds(1);
    static constexpr Clock::duration kLongestRefusal = std::chrono::seconds(60);
    static constexpr Clock::duration kFailuresHalfLife = std::chrono::seconds(30);
    // Hosts whose failed proofs are kept: past it the one that failed
    // longest ago is forgotten.
    static constexpr size_t kFailingHostsRemembered = 4096;
    // Letters, digits, "-" and "_": 6 bits a character, safe in a URL
    // fragment. 14 of them (84 bits) keep the QR text of a client with the
    // longest address within its 84 bytes.
    static constexpr const char* kCodeAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    static constexpr int kCodeLength = 14;

    struct Options {
        int maxPhones = kDefaultMaxPhones;
        int maxStrangers = kDefaultMaxStrangers;
        Clock::duration pairingTime = std::chrono::seconds(kDefaultPairingSeconds);
        Clock::duration greetingTime = std::chrono::seconds(kDefaultGreetingSeconds);
    };

    struct Admission {
        bool admitted = false;
        int evicted = 0; // the stranger pushed out to make room, which the caller closes; 0 for none
    };

    enum class Answer {
        Paired,     // the proof was right (or the phone paired before)
        NotPaired,  // no proof: still a stranger
        Full,       // right, but kDefaultMaxPhones phones are paired already
        WrongProof, // a proof that does not check out: forgotten, close it
        Close,      // out of login attempts, or not admitted: close it
    };

    // What a paired phone's message is worth.
    enum class Frame {
        Accepted,  // the phone's own, and newer than any before
        Forged,    // the mac does not check out: not the phone's
        Replayed,  // the phone's, but its counter was used already
        NotPaired, // no paired phone of that name
    };

    PhonePairing();
    explicit PhonePairing(Options options);

    // The code that the QR address carries now.
    std::string currentCode() const;
    // The QR text: the address with the code as one more "#" field.
    std::string qrText(const std::string& address) const;

    // A new connection from the peer `address`, a stranger; not admitted
    // when it has no nonce (the system gave no randomness), its host is
    // refused for its failed proofs, or every stranger waiting has proved the
    // code, and the caller closes it.
    Admission admit(int connection, const std::string& address, Clock::time_point now);
    // A connection from `address` that the port closed before it came to be
    // admitted (too many waited). It counts among its host's arrivals all
    // the same: the port closes mostly those of the host that came most
    // often, and here that host must not look lighter than a phone for it.
    // Any thread.
    void turnedAway(const std::string& address);
    // The port closed: the arrivals and failed proofs so far count no more.
    void forgetArrivals();
    // The nonce of the connection's greeting as hexadecimal text; empty for
    // a connection that is not admitted.
    std::string nonceOf(int connection) const;
    // A "LoginRequest" with the phone's nonce and proof (hexadecimal texts,
    // empty when absent). Pairing spends the code. A wrong proof is dated by
    // the latest time an admission or sweep gave.
    Answer checkLogin(int connection, const std::string& phoneNonce, const std::string& proof);
    bool isPaired(int connection) const;
    // One message of a paired phone with its counter and mac (hexadecimal
    // text); an accepted counter is spent.
    Frame acceptFrame(int connection, uint64_t counter, const std::string& message, const std::string& mac);
    // `plain` sealed for a paired connection (hexadecimal text); empty for
    // any other.
    std::string sealFor(int connection, const std::string& plain) const;
    // The connection has gone.
    void forget(int connection);
    // Strangers whose greeting or pairing time is up; the caller closes them
    // (they are forgotten here already).
    std::vector<int> takeExpired(Clock::time_point now);
    int connectionCount() const;
    int pairedCount() const;

private:
    struct Phone {
        Clock::time_point admittedAt;
        uint64_t order = 0; // of admission
        std::string address;
        std::string nonce; // raw bytes
        bool paired = false;
        bool proved = false; // proved the code, but every phone's place was taken
        int attempts = 0;
        PhoneSeal::Keys keys;
        uint64_t lastCounter = 0; // of the last accepted frame
    };

    // A host's failed proofs: their weight as of the end of the refusal the
    // latest of them earned.
    struct Failures {
        int weight = 0;
        Clock::time_point lastFailure;
        Clock::time_point refusedUntil;
    };

    static std::string newCode();
    static int weightAt(const Failures& failures, Clock::time_point now);
    int pairedLocked() const;
    void proofFailed(const std::string& address, Clock::time_point now);

    Options options;
    mutable std::mutex lock;
    std::string code;
    std::map<int, Phone> phones;
    uint64_t admissions = 0;
    // Of every connection at the port, admitted or turned away; a turned
    // away one is dated by the latest time an admission or sweep gave.
    PeerShare::Arrivals arrivals;
    std::map<std::string, Failures> failing; // by host
    Clock::time_point latest = Clock::now();
};
