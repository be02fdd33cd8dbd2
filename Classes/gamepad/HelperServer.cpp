#include "gamepad/HelperServer.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "gamepad/HelperController.h"

#include <glog/logging.h>

#include <unistd.h>

namespace {

HelperServer* instance = nullptr;
std::string defaultBindAddress;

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
    std::shared_ptr<PhonePairing> shared = getPairing();
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [socket, shared] { HelperController::create(socket, shared); });
}
