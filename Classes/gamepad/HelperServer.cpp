#include "gamepad/HelperServer.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "gamepad/HelperController.h"

#include <glog/logging.h>

#include <atomic>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

HelperServer* instance = nullptr;
std::string defaultBindAddress;

// Accepted sockets waiting for the UI thread to make their connections. A
// peer that connects again and again must not fill the UI thread's queue,
// so past this bound new connections are closed at once.
constexpr int kMaxWaitingSockets = 8;
std::atomic<int> waitingSockets{0};

// One accepted socket on its way to the UI thread; closed if nobody takes it
// (the program ends before the task runs).
struct WaitingSocket {
    explicit WaitingSocket(int fd) : fd(fd) {}
    ~WaitingSocket() {
        if (fd >= 0) ::close(fd);
        --waitingSockets;
    }
    int take() { return std::exchange(fd, -1); }
    int fd;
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
    if (instance == this) instance = nullptr;
    delete this;
}

std::string HelperServer::qrText(const std::string& address) { return getPairing()->qrText(address); }

void HelperServer::onAccept(int socket) {
    if (++waitingSockets > kMaxWaitingSockets) {
        --waitingSockets;
        LOG_EVERY_N(WARNING, 100) << "HelperServer[too many connections at once, closing the newest]";
        ::close(socket);
        return;
    }
    auto waiting = std::make_shared<WaitingSocket>(socket);
    std::shared_ptr<PhonePairing> shared = getPairing();
    ui_thread::post([waiting, shared] { HelperController::create(waiting->take(), shared); });
}
