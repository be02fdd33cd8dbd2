#pragma once

#include "net/tcp/PhonePairing.h"
#include "net/tcp/TcpServer.h"

#include <memory>
#include <string>

// The TCP server that phones reach through the QR code of the phone page. It
// listens while a home page exists: the home page acquires it when it is
// built and releases it when it goes; the last release stops and destroys
// it, so the next home page starts a fresh one (possibly on another port).
// Each accepted connection becomes a HelperController on the UI thread; at
// most a few wait for it at once, and past them one of the host that holds
// the most is closed, so a host that floods the port never keeps another
// host's phone out.
// Phones outlive the server: they keep the pairing state they share with it.
class HelperServer : public TcpServer {
public:
    // Announced (no user data) when a phone has spent the pairing code that
    // the QR code shows: the code shown must change.
    static constexpr const char* kCodeChangedEvent = "helperserver_event_pairingcode";

    static HelperServer* getInstance();

    // The first acquire starts the server; UI thread.
    void acquire();
    // The last release stops and destroys it; UI thread.
    void release();
    int getUseCount() const { return useCount; }

    // Who is a paired phone, for every phone of the process: each
    // server hands it to its phones, and a new server takes over the state
    // of the phones that outlived the last one.
    static const std::shared_ptr<PhonePairing>& getPairing();
    // The text a phone scans: the address with the current pairing code.
    static std::string qrText(const std::string& address);

    // The address the next server binds instead of the machine's own;
    // tests use the loopback address. Empty: the machine's own.
    static void setDefaultBindAddress(const std::string& address);

protected:
    // Accept thread: the connection is made on the UI thread.
    void onAccept(int socket) override;

private:
    HelperServer();
    ~HelperServer() override;

    int useCount = 0;
};
