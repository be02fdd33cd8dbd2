// Stand-alone lobby test server: listens on 127.0.0.1 at a system-chosen
// port, prints "port N", serves two demo regions with automatic assignment and
// ends after --seconds (default 60, at most 3600) or on "quit".
//
// Control lines on standard input:
//   push ACCOUNT CODE JSON     send event CODE with JSON as its payload
//   kick ACCOUNT               event 7, then close
//   drop ACCOUNT               close without a word
//   assign REGION              give the front of REGION's queue a game server
//   freeze / thaw              read and answer nothing, as a stopped process; go on
//   quit

#include "LobbyTestServer.h"

#include "tarnix/transport/Json.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    int seconds = 60;
    lobbytest::LobbyTestServer::Options options;
    options.autoAssignMs = 2000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--assign-ms") == 0) options.autoAssignMs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--gs-port") == 0) options.gsTcpPort = std::atoi(argv[i + 1]);
    }
    if (seconds <= 0 || seconds > 3600) seconds = 60;

    lobbytest::LobbyTestServer server(options);
    for (int id : {1, 2}) {
        Tarnix::GlsRegionStatus region;
        region.regionId = id;
        region.name = "Region " + std::to_string(id);
        server.addRegion(region);
    }
    server.addGame(1001, "Demo Game", "demo");
    std::string error;
    if (!server.start(&error)) {
        std::cerr << "cannot listen: " << error << std::endl;
        return 1;
    }
    std::cout << "port " << server.port() << std::endl;

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string pending;
    while (std::chrono::steady_clock::now() < end) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, 200) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            // Standard input closed: keep serving until the time is up.
            ::usleep(200 * 1000);
            continue;
        }
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, eol));
            pending.erase(0, eol + 1);
            std::string command;
            line >> command;
            bool ok = false;
            if (command == "quit") return 0;
            if (command == "freeze" || command == "thaw") {
                server.setFrozen(command == "freeze");
                ok = true;
            } else if (command == "push") {
                int account = 0, code = 0;
                line >> account >> code;
                std::string json;
                std::getline(line, json);
                Json::Value data;
                ok = Tarnix::transport::parseJson(json.empty() ? "null" : json, data) &&
                     server.push(account, code, data);
            } else if (command == "kick" || command == "drop" || command == "assign") {
                int id = 0;
                line >> id;
                ok = command == "kick" ? server.kick(id, 1, "kicked by operator")
                     : command == "drop" ? server.drop(id)
                                         : server.assignFront(id);
            }
            std::cout << (ok ? "ok" : "failed") << std::endl;
        }
    }
    return 0;
}
