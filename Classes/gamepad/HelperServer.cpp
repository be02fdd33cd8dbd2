#include "gamepad/HelperServer.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "gamepad/HelperController.h"

#include <glog/logging.h>

#include <unistd.h>

namespace {

HelperServer* instance = nullptr;
std::string defaultBindAddress;

// One pairing for every phone of the process: a new server takes over the
// state of phones that outlived the last one, so the limit of phones and
// their pairings hold across home pages.
std::shared_ptr<PhonePairing> sharedPairing() {
    static std::weak_ptr<PhonePairing> current;
    std::shared_ptr<PhonePairing> pairing = current.lock();
    if (!pairing) {
        pairing = std::make_shared<PhonePairing>();
        current = pairing;
    }
    return pairing;
}

} // namespace

HelperServer* HelperServer::getInstance() {
    if (!instance) {
        instance = new HelperServer();
    }
    return instance;
}

void HelperServer::setDefaultBindAddress(const std::string& address) { defaultBindAddress = address; }

HelperServer::HelperServer() : pairing(sharedPairing()) {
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

std::string HelperServer::qrText(const std::string& address) const { return pairing->qrText(address); }

void HelperServer::onAccept(int socket) {
    std::shared_ptr<PhonePairing> shared = pairing;
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [socket, shared] { HelperController::create(socket, shared); });
}
