#include "LocalHttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

std::string ourHost(int port) { return "127.0.0.1:" + std::to_string(port); }

HttpAnswer sendRaw(int port, const std::string& request, std::chrono::milliseconds deadline) {
    HttpAnswer answer;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return answer;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return answer;
    }
    answer.connected = true;
    const auto end = std::chrono::steady_clock::now() + deadline;
    size_t sent = 0;
    // The server may answer and close before it has read everything.
    while (sent < request.size()) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string received;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
        pollfd item{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (poll(&item, 1, static_cast<int>(left.count()) + 1) <= 0) break;
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (received.compare(0, 5, "HTTP/") == 0) {
        const size_t space = received.find(' ');
        if (space != std::string::npos) answer.status = std::atoi(received.c_str() + space + 1);
    }
    const size_t split = received.find("\r\n\r\n");
    if (split != std::string::npos) {
        answer.headers = received.substr(0, split);
        answer.body = received.substr(split + 4);
    }
    return answer;
}

HttpAnswer httpGet(int port, const std::string& target) {
    return sendRaw(port, "GET " + target + " HTTP/1.1\r\nHost: " + ourHost(port) +
                             "\r\nSec-Fetch-Site: none\r\nConnection: close\r\n\r\n");
}
