// Test game server as a program: prints {"port":N} on its first line, serves
// on 127.0.0.1 until the time is up (bounded: never runs forever).
//   zerva-gameserver [--seconds N] [--clips DIR] [--refuse CODE]
#include "gameserver/GameServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    zerva_test::GameServerOptions options;
    int seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--clips")) options.clipDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--refuse")) options.refuseCode = std::atoi(argv[i + 1]);
    }
    if (seconds < 1 || seconds > 3600) seconds = 60;
    options.maxSessionMs = seconds * 1000;
    zerva_test::GameServer server(options);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "zerva-gameserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("{\"port\":%d}\n", server.port());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    server.stop();
    return 0;
}
