// zerva-im-peer PORT CA_FILE USER TO COUNT PREFIX
// A partner's client on the command line: signs in to the IM server on
// 127.0.0.1:PORT as USER (trusting the authority in CA_FILE) and sends COUNT
// chat texts to TO as fast as the server takes them ("PREFIX00000", ...),
// for tests that need a burst arriving at a running client. Prints how many
// the server took; exits 1 when it could not sign in.
#include "tim/TimClient.h"

#include <json/value.h>
#include <json/writer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s PORT CA_FILE USER TO COUNT PREFIX\n", argv[0]);
        return 64;
    }
    const int port = std::atoi(argv[1]);
    const std::string user = argv[3];
    const std::string to = argv[4];
    const int count = std::atoi(argv[5]);
    const std::string prefix = argv[6];

    tim::Client client;
    if (client.init("127.0.0.1", port, {argv[2]}) != 0) {
        std::fprintf(stderr, "zerva-im-peer: no connection\n");
        return 1;
    }
    std::mutex mutex;
    std::condition_variable changed;
    int signedIn = 0;
    int answered = 0;
    int taken = 0;
    client.login(user, "sig-peer", [&](int code, const std::string&) {
        std::lock_guard<std::mutex> lock(mutex);
        signedIn = code == 0 ? 1 : -1;
        changed.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return signedIn != 0; }) || signedIn != 1) {
            std::fprintf(stderr, "zerva-im-peer: not signed in\n");
            return 1;
        }
    }
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    for (int i = 0; i < count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", i);
        Json::Value record;
        record["from"] = std::atoi(user.c_str());
        record["to"] = std::atoi(to.c_str());
        record["type"] = "Text";
        record["text"] = prefix + number;
        client.sendText(to, Json::writeString(compact, record), [&](int code, const std::string&) {
            std::lock_guard<std::mutex> lock(mutex);
            ++answered;
            if (code == 0) ++taken;
            changed.notify_all();
        });
    }
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(120), [&] { return answered == count; });
    std::printf("zerva-im-peer: %d of %d taken\n", taken, count);
    return 0;
}
