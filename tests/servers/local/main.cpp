// zerva-local-service: the whole Zerva service on 127.0.0.1 for the demo.
//   zerva-local-service [--data DIR] [--media DIR] [--settings FILE] [--state DIR]
//                       [--until-stdin-closes] [--log-calls] [--queue-seconds N]
//                       [--arena-match-seconds N] [--im-away]
// Prints one JSON line of its ports (and its process id) on standard output, writes the client's
// settings.json (--settings) and serves until SIGINT or SIGTERM, or, with
// --until-stdin-closes, until its standard input ends: the launcher holds the
// pipe, so the service ends with the launcher however that ends. With
// --state, a service started again on the same folder has the same ports,
// the same test authority and the state its users left (StateFolder.h), so
// a client that kept running finds it again. With --queue-seconds N a player
// who joins a queue finds the demo's queue members ahead of him for about N
// seconds (0, the default: the queue's front is served at once). An arena match
// against the demo's opponent ends with its result after --arena-match-seconds
// (60 by default; 0: it runs until its player leaves). With --im-away the
// messaging server refuses every connection from the start, as one that is
// down does; SIGUSR1 takes it away (every connection dropped) or back, so a
// walk of the chat meets the server going and coming while the rest stays.
#include "LocalService.h"
#include "ImTestServer.h"

#include <json/writer.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> imSwitchesAsked{0};

void requestStop(int) { stopRequested = true; }
void requestImSwitch(int) { ++imSwitchesAsked; }

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--data DIR] [--media DIR] [--settings FILE] [--state DIR] [--until-stdin-closes]"
                 " [--log-calls] [--queue-seconds N] [--arena-match-seconds N] [--im-away]\n",
                 program);
    return 64;
}

// A number of seconds from 0 to an hour; false for anything else.
bool readSeconds(const char* text, int& seconds) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 3600) return false;
    seconds = static_cast<int>(value);
    return true;
}

// Standard input reached its end (or broke).
bool stdinClosed(int timeoutMs) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, timeoutMs) <= 0) return false;
    char buffer[256];
    return ::read(STDIN_FILENO, buffer, sizeof buffer) <= 0;
}

} // namespace

int main(int argc, char** argv) {
    localservice::ServiceOptions options;
    std::string settingsPath;
    bool untilStdinCloses = false;
    bool imAway = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue) {
            options.dataFolder = argv[++i];
        } else if (arg == "--media" && hasValue) {
            options.mediaFolder = argv[++i];
        } else if (arg == "--settings" && hasValue) {
            settingsPath = argv[++i];
        } else if (arg == "--state" && hasValue) {
            options.stateFolder = argv[++i];
        } else if (arg == "--until-stdin-closes") {
            untilStdinCloses = true;
        } else if (arg == "--log-calls") {
            options.logCalls = true;
        } else if (arg == "--queue-seconds" && hasValue) {
            if (!readSeconds(argv[++i], options.queueSeconds)) return usage(argv[0]);
        } else if (arg == "--arena-match-seconds" && hasValue) {
            if (!readSeconds(argv[++i], options.arenaMatchSeconds)) return usage(argv[0]);
        } else if (arg == "--im-away") {
            imAway = true;
        } else {
            return usage(argv[0]);
        }
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGUSR1, requestImSwitch);

    localservice::LocalService service(options);
    std::string error;
    if (!service.start(&error)) {
        std::fprintf(stderr, "zerva-local-service: %s\n", error.c_str());
        return 1;
    }
    service.im().setRefusing(imAway);
    Json::Value ports = service.ports();
    ports["pid"] = static_cast<Json::Int>(::getpid());
    if (!settingsPath.empty()) {
        if (!service.writeClientSettings(settingsPath, &error)) {
            std::fprintf(stderr, "zerva-local-service: %s\n", error.c_str());
            return 1;
        }
        ports["settings"] = settingsPath;
    }
    if (!options.stateFolder.empty()) ports["state"] = options.stateFolder;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::cout << Json::writeString(writer, ports) << std::endl;

    int imSwitchesMade = 0;
    while (!stopRequested) {
        for (; imSwitchesMade < imSwitchesAsked; ++imSwitchesMade) {
            imAway = !imAway;
            service.im().setRefusing(imAway);
            const int dropped = imAway ? service.im().dropEveryConnection() : 0;
            std::fprintf(stderr, "zerva-local-service: messaging %s%s\n", imAway ? "away" : "back",
                         imAway ? (" (" + std::to_string(dropped) + " connections dropped)").c_str() : "");
        }
        if (untilStdinCloses) {
            if (stdinClosed(200)) break;
        } else {
            ::usleep(200 * 1000);
        }
    }
    service.stop();
    return 0;
}
