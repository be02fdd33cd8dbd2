#include "net/tcp/PhonePairing.h"

#include "net/tcp/PeerShare.h"

#include <cstring>

PhonePairing::PhonePairing() : PhonePairing(Options()) {}

PhonePairing::PhonePairing(Options value) : options(value), code(newCode()) {}

std::string PhonePairing::newCode() {
    // 256 is a multiple of the alphabet's 64 characters: every one is equally
    // likely. Without randomness there is no code, and nobody pairs.
    const std::string random = PhoneSeal::randomBytes(kCodeLength);
    const size_t alphabet = std::strlen(kCodeAlphabet);
    std::string result;
    for (const unsigned char c : random) result.push_back(kCodeAlphabet[c % alphabet]);
    return result;
}

std::string PhonePairing::currentCode() const {
    std::lock_guard<std::mutex> guard(lock);
    return code;
}

std::string PhonePairing::qrText(const std::string& address) const {
    return address + "#" + currentCode();
}

PhonePairing::Admission PhonePairing::admit(int connection, const std::string& address, Clock::time_point now) {
    Admission admission;
    Phone phone;
    phone.admittedAt = now;
    phone.address = address;
    phone.nonce = PhoneSeal::randomBytes(PhoneSeal::kNonceBytes);
    if (connection == 0 || phone.nonce.empty()) return admission;
    std::lock_guard<std::mutex> guard(lock);
    phones.erase(connection);
    latest = now;
    arrivals.add(address, now);
    int strangers = 0;
    // Only those that have not answered their greeting may make room: one
    // that has is a phone mid-pairing, and a newcomer has said nothing yet.
    std::vector<PeerShare::Entry> silent;
    for (const auto& entry : phones) {
        if (entry.second.paired) continue;
        ++strangers;
        if (!entry.second.greeted) silent.push_back({entry.first, entry.second.address, entry.second.order});
    }
    if (strangers >= options.maxStrangers) {
        const int victim = PeerShare::victim(silent, address, arrivals);
        if (victim < 0) return admission;
        admission.evicted = silent[static_cast<size_t>(victim)].key;
        phones.erase(admission.evicted);
    }
    phone.order = ++admissions;
    phones[connection] = std::move(phone);
    admission.admitted = true;
    return admission;
}

void PhonePairing::turnedAway(const std::string& address) {
    std::lock_guard<std::mutex> guard(lock);
    arrivals.add(address, latest);
}

void PhonePairing::forgetArrivals() {
    std::lock_guard<std::mutex> guard(lock);
    arrivals = PeerShare::Arrivals();
}

std::string PhonePairing::nonceOf(int connection) const {
    std::lock_guard<std::mutex> guard(lock);
    auto found = phones.find(connection);
    return found == phones.end() ? std::string() : PhoneSeal::toHex(found->second.nonce);
}

PhonePairing::Answer PhonePairing::checkLogin(int connection, const std::string& phoneNonce,
                                              const std::string& proof) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = phones.find(connection);
    if (found == phones.end()) return Answer::Close;
    Phone& phone = found->second;
    if (phone.paired) return Answer::Paired;
    if (++phone.attempts > kMaxLoginAttempts) return Answer::Close;
    const bool lastAttempt = phone.attempts == kMaxLoginAttempts;
    std::string nonce;
    std::string proofBytes;
    // The app's answer to the greeting, right or wrong: a phone pairing, not
    // an app that has not scanned.
    const bool answersGreeting = PhoneSeal::fromHex(phoneNonce, nonce) && nonce.size() == PhoneSeal::kNonceBytes &&
                                 PhoneSeal::fromHex(proof, proofBytes) && proofBytes.size() == PhoneSeal::kKeyBytes;
    phone.greeted = phone.greeted || answersGreeting;
    PhoneSeal::Keys keys;
    if (!answersGreeting || !PhoneSeal::deriveKeys(code, phone.nonce, nonce, keys) ||
        !PhoneSeal::sameText(PhoneSeal::proof(keys), proof)) {
        return lastAttempt ? Answer::Close : Answer::NotPaired;
    }
    if (pairedLocked() >= options.maxPhones) return lastAttempt ? Answer::Close : Answer::Full;
    phone.paired = true;
    phone.keys = std::move(keys);
    // One phone per code: the code that was on screen is spent.
    code = newCode();
    return Answer::Paired;
}

bool PhonePairing::isPaired(int connection) const {
    std::lock_guard<std::mutex> guard(lock);
    auto found = phones.find(connection);
    return found != phones.end() && found->second.paired;
}

std::string PhonePairing::sealFor(int connection, const std::string& plain) const {
    std::lock_guard<std::mutex> guard(lock);
    auto found = phones.find(connection);
    if (found == phones.end() || !found->second.paired) return {};
    return PhoneSeal::seal(found->second.keys, plain);
}

PhonePairing::Frame PhonePairing::acceptFrame(int connection, uint64_t counter, const std::string& message,
                                              const std::string& mac) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = phones.find(connection);
    if (found == phones.end() || !found->second.paired) return Frame::NotPaired;
    Phone& phone = found->second;
    const std::string expected = PhoneSeal::frameMac(phone.keys, counter, message);
    if (expected.empty() || !PhoneSeal::sameText(expected, mac)) return Frame::Forged;
    // The counter is bound into the mac, so only the phone could have given
    // this one: a second sight of it is the same message sent again.
    if (counter <= phone.lastCounter) return Frame::Replayed;
    phone.lastCounter = counter;
    return Frame::Accepted;
}

void PhonePairing::forget(int connection) {
    std::lock_guard<std::mutex> guard(lock);
    phones.erase(connection);
}

std::vector<int> PhonePairing::takeExpired(Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock);
    latest = now;
    std::vector<int> expired;
    for (auto it = phones.begin(); it != phones.end();) {
        const Phone& phone = it->second;
        const Clock::duration waited = now - phone.admittedAt;
        if (!phone.paired && (waited >= options.pairingTime || (phone.attempts == 0 && waited >= options.greetingTime))) {
            expired.push_back(it->first);
            it = phones.erase(it);
        } else {
            ++it;
        }
    }
    return expired;
}

int PhonePairing::connectionCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(phones.size());
}

int PhonePairing::pairedCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return pairedLocked();
}

int PhonePairing::pairedLocked() const {
    int paired = 0;
    for (const auto& entry : phones) paired += entry.second.paired ? 1 : 0;
    return paired;
}
