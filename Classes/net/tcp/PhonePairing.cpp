#include "net/tcp/PhonePairing.h"

#include <random>

namespace {

// Letters and digits that read unambiguously; the code travels in a URL
// fragment, so it holds nothing that needs escaping.
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

bool sameCode(const std::string& a, const std::string& b) {
    // Constant time over the expected length, so the answer's timing tells
    // nothing about how much of a guess was right.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < b.size(); ++i) {
        const unsigned char left = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
        difference |= left ^ static_cast<unsigned char>(b[i]);
    }
    return difference == 0;
}

} // namespace

PhonePairing::PhonePairing() : PhonePairing(Options()) {}

PhonePairing::PhonePairing(Options value) : options(value), code(newCode()) {}

std::string PhonePairing::newCode() {
    std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string result;
    for (int i = 0; i < kCodeLength; ++i) result.push_back(kAlphabet[pick(source)]);
    return result;
}

std::string PhonePairing::currentCode() const {
    std::lock_guard<std::mutex> guard(lock);
    return code;
}

std::string PhonePairing::qrText(const std::string& address) const {
    return address + "#" + currentCode();
}

bool PhonePairing::admit(int connection, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock);
    if (phones.count(connection)) return true;
    if (static_cast<int>(phones.size()) >= options.maxPhones) return false;
    phones[connection].lastActivity = now;
    return true;
}

void PhonePairing::noteActivity(int connection, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = phones.find(connection);
    if (found != phones.end()) found->second.lastActivity = now;
}

PhonePairing::Answer PhonePairing::checkCode(int connection, const std::string& presented,
                                             Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = phones.find(connection);
    if (found == phones.end()) return Answer::Close;
    Phone& phone = found->second;
    phone.lastActivity = now;
    if (phone.paired) return Answer::Paired;
    if (presented.empty()) return Answer::NotPaired;
    if (sameCode(presented, code)) {
        phone.paired = true;
        // One phone per code: the code that was on screen is spent.
        code = newCode();
        return Answer::Paired;
    }
    return ++phone.wrongCodes >= kMaxWrongCodes ? Answer::Close : Answer::NotPaired;
}

bool PhonePairing::isPaired(int connection) const {
    std::lock_guard<std::mutex> guard(lock);
    auto found = phones.find(connection);
    return found != phones.end() && found->second.paired;
}

std::string PhonePairing::tokenFor(int connection, const std::string& loginToken) const {
    return isPaired(connection) ? loginToken : std::string();
}

void PhonePairing::forget(int connection) {
    std::lock_guard<std::mutex> guard(lock);
    phones.erase(connection);
}

std::vector<int> PhonePairing::takeIdle(Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<int> idle;
    for (auto it = phones.begin(); it != phones.end();) {
        if (!it->second.paired && now - it->second.lastActivity >= options.idleTimeout) {
            idle.push_back(it->first);
            it = phones.erase(it);
        } else {
            ++it;
        }
    }
    return idle;
}

int PhonePairing::connectionCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(phones.size());
}
