#include "net/tcp/PhoneSession.h"

#include "net/tcp/PhoneMessage.h"

#include <glog/logging.h>

#include <sys/socket.h>

#include <utility>

using Request = PhoneInbox::Request;

PhoneSession::PhoneSession(std::shared_ptr<PhonePairing> sharedPairing, int connection)
    : pairing(std::move(sharedPairing)), id(connection) {}

bool PhoneSession::start(int socket) {
    // Small, so that a phone that stops reading fills its queue soon and is
    // closed, rather than the kernel holding megabytes of answers for it.
    ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &kKernelSendBuffer, sizeof(kKernelSendBuffer));
    return PhoneConnection::start(socket);
}

PhoneInbox::Batch PhoneSession::takeInput() { return inbox.take(); }

void PhoneSession::answeredLogin(PhonePairing::Answer answer) {
    if (answer == PhonePairing::Answer::WrongProof) closeOnceSent(kWrongProof);
}

bool PhoneSession::sendOrClose(const std::string& text) {
    if (sendText(text)) return true;
    if (isRunning()) end(kNotReading, "does not read its messages");
    return false;
}

void PhoneSession::end(int result, const char* why) {
    if (ended.exchange(true)) return;
    LOG(WARNING) << "PhoneSession[phone " << id << " " << why << ", closing]";
    closeFromReader(result);
}

void PhoneSession::deliver(PhoneInbox::Put put) {
    if (put == PhoneInbox::Put::Overflow) {
        end(kFlooded, "sends more requests than it waits for");
    } else if (put == PhoneInbox::Put::Wake) {
        onInput();
    }
}

void PhoneSession::onText(const std::string& text) {
    if (ended.load()) return;
    if (!rate.allow(PhoneRateLimit::Clock::now())) {
        end(kTooFast, "sends faster than any phone");
        return;
    }
    if (text.empty()) return;
    PhoneMessage message;
    const bool paired = pairing->isPaired(id);
    if (!PhoneMessages::parse(text, message)) {
        if (!paired) end(kNotPaired, "sent a stranger's message that does not read");
        return;
    }
    if (!paired) {
        readStranger(message);
        return;
    }
    if (openAuthenticated(message)) readPaired(message);
}

bool PhoneSession::openAuthenticated(PhoneMessage& message) {
    // Whoever sits on the path may write into the stream: only what the
    // pairing's frame key vouches for is the phone's.
    PhoneMessages::AuthenticatedFrame frame;
    if (message.type != PhoneMessageType::Authenticated || !PhoneMessages::readAuthenticated(message.root, frame)) {
        dropped("is not authenticated");
        return false;
    }
    switch (pairing->acceptFrame(id, frame.counter, frame.message, frame.mac)) {
    case PhonePairing::Frame::Accepted:
        break;
    case PhonePairing::Frame::Replayed:
        dropped("was sent before");
        return false;
    case PhonePairing::Frame::Forged:
    case PhonePairing::Frame::NotPaired:
        dropped("does not check out");
        return false;
    }
    PhoneMessage inner;
    // One that does not read is dropped, as any other message of a phone.
    if (!PhoneMessages::parse(frame.message, inner) || inner.type == PhoneMessageType::Authenticated) return false;
    message = std::move(inner);
    return true;
}

void PhoneSession::dropped(const char* why) {
    // The first few are logged, then one now and again: whoever sends them
    // may send many.
    ++droppedFrames;
    if (droppedFrames <= kDroppedLoggedFirst || droppedFrames % kDroppedLogEvery == 0) {
        LOG(WARNING) << "PhoneSession[phone " << id << ": a message that " << why << ", dropped (" << droppedFrames
                     << " so far)]";
    }
}

void PhoneSession::readPaired(const PhoneMessage& message) {
    Request request;
    switch (message.type) {
    case PhoneMessageType::LoginRequest: {
        HelperLoginRequest login;
        if (!PhoneMessages::decode(message.root, login)) return;
        request.kind = Request::Kind::Login;
        request.login = PhonePairing::Answer::Paired;
        deliver(inbox.putRequest(std::move(request)));
        return;
    }
    case PhoneMessageType::Joystick: {
        HelperJoystickState state;
        if (PhoneMessages::decode(message.root, state)) deliver(inbox.putJoystick(state));
        return;
    }
    case PhoneMessageType::SwapPosition:
        request.kind = Request::Kind::Swap;
        if (PhoneMessages::decode(message.root, request.swap)) deliver(inbox.putRequest(std::move(request)));
        return;
    case PhoneMessageType::RequestJoystickStatus:
        request.kind = Request::Kind::Status;
        deliver(inbox.putRequest(std::move(request)));
        return;
    case PhoneMessageType::Authenticated:
        return;
    }
}

void PhoneSession::readStranger(const PhoneMessage& message) {
    HelperLoginRequest login;
    if (message.type != PhoneMessageType::LoginRequest || !PhoneMessages::decode(message.root, login)) {
        end(kNotPaired, "sent a stranger's message other than a login");
        return;
    }
    Request request;
    request.kind = Request::Kind::Login;
    request.login = pairing->checkLogin(id, PhoneMessages::textOf(message.root, PhonePairing::kNonceKey),
                                        PhoneMessages::textOf(message.root, PhonePairing::kProofKey));
    if (request.login == PhonePairing::Answer::WrongProof) {
        // Its login is answered, as every login is (a phone whose QR code was
        // an old one learns why), and then it is closed; nothing more of it
        // is read.
        ended = true;
        LOG(WARNING) << "PhoneSession[phone " << id << " sent a proof that does not check out, closing]";
    }
    if (request.login == PhonePairing::Answer::Close) {
        end(kNoMoreLogins, "did not pair in its login attempts");
        return;
    }
    deliver(inbox.putRequest(std::move(request)));
}
