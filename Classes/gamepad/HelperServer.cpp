#include "gamepad/HelperServer.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "gamepad/HelperController.h"
#include "net/tcp/PeerShare.h"

#include <glog/logging.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

HelperServer* instance = nullptr;
std::string defaultBindAddress;

// Accepted sockets waiting for the UI thread to make their connections. A
// peer that connects again and again must not fill the UI thread's queue:
// one task takes all that wait, and at most kMaxWaitingSockets wait; past
// that one socket of the host that came most often lately is closed
// (PeerShare), so hosts that flood the port, from one address or many, close
// only their own, and a phone elsewhere on the network still comes through.
constexpr size_t kMaxWaitingSockets = 8;

class WaitingSockets {
public:
    ~WaitingSockets() {
        // The program ends before the UI thread took them.
        for (const auto& entry : waiting) ::close(entry.second.fd);
    }
    // Accept thread. True when the UI thread must be asked to take them: the
    // first socket since it last took.
    bool add(int fd, const std::string& address) {
        int pushedOut = -1;
        std::string pushedOutHost;
        bool wake = false;
        {
            std::lock_guard<std::mutex> guard(lock);
            arrivals.add(address);
            if (waiting.size() >= kMaxWaitingSockets) {
                std::vector<PeerShare::Entry> entries;
                for (const auto& entry : waiting) entries.push_back({0, entry.second.address, entry.first});
                auto victim =
                    waiting.find(entries[static_cast<size_t>(PeerShare::victim(entries, address, arrivals))].order);
                pushedOut = victim->second.fd;
                pushedOutHost = victim->second.address;
                waiting.erase(victim);
            }
            waiting[++arrivalCount] = Waiting{fd, address};
            wake = !awake;
            awake = true;
        }
        if (pushedOut >= 0) {
            LOG_EVERY_N(WARNING, 100) << "HelperServer[too many connections at once, closing one of the host "
                                         "that came most often]";
            ::close(pushedOut);
            HelperServer::getPairing()->turnedAway(pushedOutHost);
        }
        return wake;
    }
    // Once the port is closed: the hosts that came belong to that listening.
    void forgetArrivals() {
        std::lock_guard<std::mutex> guard(lock);
        arrivals = PeerShare::Arrivals();
    }
    // UI thread: every socket waiting, the oldest first.
    std::vector<int> takeAll() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<int> fds;
        for (const auto& entry : waiting) fds.push_back(entry.second.fd);
        waiting.clear();
        awake = false;
        return fds;
    }

private:
    struct Waiting {
        int fd;
        std::string address;
    };
    std::mutex lock;
    std::map<uint64_t, Waiting> waiting; // by arrival
    uint64_t arrivalCount = 0;
    PeerShare::Arrivals arrivals;
    bool awake = false;
};

WaitingSockets& waitingSockets() {
    static WaitingSockets sockets;
    return sockets;
}

// The task that hands the waiting sockets to the UI thread. Should it be
// dropped without running (the UI thread's queue goes with its director),
// they are closed, and the next socket asks for a task again.
struct Handover {
    Handover() = default;
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;
    ~Handover() {
        if (done) return;
        for (const int fd : waitingSockets().takeAll()) ::close(fd);
    }
    bool done = false;
};

} // namespace

HelperServer* HelperServer::getInstance() {
    if (!instance) {
        instance = new HelperServer();
    }
    return instance;
}

void HelperServer::setDefaultBindAddress(const std::string& address) { defaultBindAddress = address; }

const std::shared_ptr<PhonePairing>& HelperServer::getPairing() {
    static const std::shared_ptr<PhonePairing> pairing = std::make_shared<PhonePairing>();
    return pairing;
}

HelperServer::HelperServer() {
    if (!defaultBindAddress.empty()) setBindAddress(defaultBindAddress);
}

HelperServer::~HelperServer() { stop(); }

void HelperServer::acquire() {
    if (useCount == 0 && !start()) {
        // Logged by the transport; the next first acquire tries again.
        LOG(WARNING) << "HelperServer[not listening]";
    }
    ++useCount;
}

void HelperServer::release() {
    if (useCount <= 0) {
        LOG(WARNING) << "HelperServer::release[not acquired]";
        return;
    }
    if (--useCount > 0) {
        return;
    }
    stop();
    // Nobody can flood a closed port: when it opens again, a phone that
    // paired often before does not start out as the busier host.
    waitingSockets().forgetArrivals();
    getPairing()->forgetArrivals();
    if (instance == this) instance = nullptr;
    delete this;
}

std::string HelperServer::qrText(const std::string& address) { return getPairing()->qrText(address); }

void HelperServer::onAccept(int socket) {
    if (!waitingSockets().add(socket, peerAddressOf(socket))) return;
    std::shared_ptr<PhonePairing> shared = getPairing();
    ui_thread::post([shared, handover = std::make_shared<Handover>()] {
        handover->done = true;
        for (const int fd : waitingSockets().takeAll()) HelperController::create(fd, shared);
    });
}
