// A hostile host on the local network against the client's phone port, for
// the whole-program flood test (phone-flood-test.sh):
//
//   gamepad_phone_flood flood HOST PORT SECONDS   floods until SECONDS pass
//   gamepad_phone_flood greet HOST PORT           a fresh phone: exit 0 once
//                                                 greeted ("LoginResult")
//
// The flood: four connections send "Joystick" frames as fast as the socket
// takes them, and one sends "RequestJoystickStatus" frames; none of them
// ever reads, and each connects again when the client closes it. At the end
// it prints one line: connections made and bytes sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string frame(const std::string& text) {
    std::string out;
    out.push_back(static_cast<char>((text.size() >> 8) & 0xff));
    out.push_back(static_cast<char>(text.size() & 0xff));
    return out + text;
}

// Connect and send with deadlines, so a full backlog or a stalled peer never
// holds a thread past the end of the flood.
int connectTo(const sockaddr_in& address, int receiveBuffer) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval timeout{0, 300 * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool parseAddress(const char* host, const char* port, sockaddr_in& address) {
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::atoi(port)));
    return ::inet_pton(AF_INET, host, &address.sin_addr) == 1;
}

int flood(const sockaddr_in& address, double seconds) {
    std::string joystick, status;
    for (int i = 0; joystick.size() < 64 * 1024; ++i) {
        joystick += frame("{\"Buttons\":" + std::to_string(i % 2 ? 4096 : 0) +
                          ",\"LeftTrigger\":0,\"RightTrigger\":0,\"ThumbLX\":" + std::to_string(i % 32767) +
                          ",\"ThumbLY\":0,\"ThumbRX\":0,\"ThumbRY\":0,\"Type\":\"Joystick\"}\n");
    }
    while (status.size() < 64 * 1024) status += frame("{\"Type\":\"RequestJoystickStatus\"}\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::atomic<long> connections{0};
    std::atomic<long long> sent{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 5; ++t) {
        const std::string& stream = t < 4 ? joystick : status;
        threads.emplace_back([&, stream] {
            while (std::chrono::steady_clock::now() < end) {
                const int fd = connectTo(address, 4096);
                if (fd < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                ++connections;
                while (std::chrono::steady_clock::now() < end) {
                    const ssize_t n = ::send(fd, stream.data(), stream.size(), MSG_NOSIGNAL);
                    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
                    if (n <= 0) break;
                    sent += n;
                }
                ::close(fd);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::printf("phone flood: %ld connections, %lld bytes sent\n", connections.load(), sent.load());
    return 0;
}

// A fresh phone is greeted: the client's first frame is a "LoginResult".
int greet(const sockaddr_in& address) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        const int fd = connectTo(address, 0);
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        std::string received;
        char block[4096];
        while (std::chrono::steady_clock::now() < end) {
            const ssize_t n = ::recv(fd, block, sizeof(block), 0);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            if (n <= 0) break;
            received.append(block, static_cast<size_t>(n));
            if (received.size() < 2) continue;
            const size_t length = static_cast<unsigned char>(received[0]) * 256u + static_cast<unsigned char>(received[1]);
            if (received.size() < 2 + length) continue;
            ::close(fd);
            const bool greeted = received.find("\"Type\":\"LoginResult\"") != std::string::npos;
            std::printf("phone greet: %s\n", greeted ? "greeted" : received.substr(2, length).c_str());
            return greeted ? 0 : 1;
        }
        ::close(fd);
    }
    std::printf("phone greet: no greeting\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    sockaddr_in address;
    if (argc >= 5 && std::strcmp(argv[1], "flood") == 0 && parseAddress(argv[2], argv[3], address)) {
        return flood(address, std::atof(argv[4]));
    }
    if (argc >= 4 && std::strcmp(argv[1], "greet") == 0 && parseAddress(argv[2], argv[3], address)) {
        return greet(address);
    }
    std::fprintf(stderr, "usage: %s flood HOST PORT SECONDS | greet HOST PORT\n", argv[0]);
    return 64;
}
