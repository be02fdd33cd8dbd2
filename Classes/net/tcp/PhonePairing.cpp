#include "net/tcp/PhonePairing.h"

#include "net/tcp/PeerShare.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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
    const auto failed = failing.find(address);
    if (failed != failing.end() && now < failed->second.refusedUntil) return admission;
    int strangers = 0;
    // Only those that have not proved the code may make room: one that has
    // is the user's own phone, and a newcomer has said nothing yet.
    std::vector<PeerShare::Entry> unproved;
    for (const auto& entry : phones) {
        if (entry.second.paired) continue;
        ++strangers;
        if (!entry.second.proved) unproved.push_back({entry.first, entry.second.address, entry.second.order});
    }
    if (strangers >= options.maxStrangers) {
        const int victim = PeerShare::victim(unproved, address, arrivals);
        if (victim < 0) return admission;
        admission.evicted = unproved[static_cast<size_t>(victim)].key;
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
    failing.clear();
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
    // An app that has not scanned logs in without a pairing; it may ask
    // again, as the plain protocol has it, until its attempts are spent.
    if (phoneNonce.empty() && proof.empty()) return lastAttempt ? Answer::Close : Answer::NotPaired;
    std::string nonce;
    PhoneSeal::Keys keys;
    if (!PhoneSeal::fromHex(phoneNonce, nonce) || !PhoneSeal::deriveKeys(code, phone.nonce, nonce, keys) ||
        !PhoneSeal::sameText(PhoneSeal::proof(keys), proof)) {
        // Whoever sent it has not read the code on screen (or read one
        // spent since): it goes at once, so that it holds no stranger's
        // place, and its host waits before it may come again.
        proofFailed(phone.address, latest);
        phones.erase(found);
        return Answer::WrongProof;
    }
    if (pairedLocked() >= options.maxPhones) {
        phone.proved = true;
        return lastAttempt ? Answer::Close : Answer::Full;
    }
    phone.paired = true;
    phone.keys = std::move(keys);
    // One phone per code: the code that was on screen is spent.
    code = newCode();
    return Answer::Paired;
}

int PhonePairing::weightAt(const Failures& failures, Clock::time_point now) {
    // Time refused is no time of good behaviour: a host that guesses each
    // time it is let in again keeps its weight.
    const auto halvings = (now - failures.refusedUntil) / kFailuresHalfLife;
    if (halvings <= 0) return failures.weight;
    return halvings >= 31 ? 0 : failures.weight >> halvings;
}

void PhonePairing::proofFailed(const std::string& address, Clock::time_point now) {
    auto found = failing.find(address);
    if (found == failing.end()) {
        if (failing.size() >= kFailingHostsRemembered) {
            auto oldest = failing.begin();
            for (auto it = failing.begin(); it != failing.end(); ++it) {
                if (it->second.lastFailure < oldest->second.lastFailure) oldest = it;
            }
            failing.erase(oldest);
        }
        found = failing.emplace(address, Failures()).first;
    }
    Failures& failures = found->second;
    failures.weight = weightAt(failures, now) + 1;
    failures.lastFailure = now;
    // One failure is what a phone whose QR code was an old one makes, and
    // it may try again at once; from the second on the host waits.
    Clock::duration refusal = Clock::duration::zero();
    if (failures.weight > 1) refusal = kFirstRefusal;
    for (int i = 2; i < failures.weight && refusal < kLongestRefusal; ++i) refusal *= 2;
    failures.refusedUntil = now + std::min(refusal, kLongestRefusal);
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
    for (auto it = failing.begin(); it != failing.end();) {
        const bool faded = it->second.refusedUntil <= now && weightAt(it->second, now) == 0;
        it = faded ? failing.erase(it) : std::next(it);
    }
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
