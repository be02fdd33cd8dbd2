// Test voice server as a program: prints {"port":N} on its first line, serves
// team rooms on 127.0.0.1 until the time is up (bounded: never runs forever).
//   zerva-voiceserver [--seconds N] [--refuse CODE]
#include "voice/VoiceServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    int seconds = 60;
    int refuse = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--refuse")) refuse = std::atoi(argv[i + 1]);
    }
    if (seconds < 1 || seconds > 3600) seconds = 60;
    zerva_test::VoiceServer server;
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "zerva-voiceserver: %s\n", error.c_str());
        return 1;
    }
    server.refuseJoins(refuse);
    std::printf("{\"port\":%d,\"ca_file\":\"%s\"}\n", server.port(), zerva_test::VoiceServer::caFile().c_str());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    server.stop();
    return 0;
}
