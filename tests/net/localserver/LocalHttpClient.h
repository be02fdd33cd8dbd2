#pragma once

#include <chrono>
#include <string>

#include "base/CCDirector.h"
#include "testing/FramePump.h"

// A plain-socket HTTP client for the local server: sends the bytes as they
// are (so tests can forge hosts and oversize requests) and reads the answer
// until the server closes, within a deadline.
struct HttpAnswer {
    bool connected = false;
    int status = 0; // 0: no status line came back
    std::string headers;
    std::string body;
};

HttpAnswer sendRaw(int port, const std::string& request, std::chrono::milliseconds deadline = std::chrono::seconds(3));
// GET of `target` with Host 127.0.0.1:<port> and Connection: close, from
// outside every web page as a browser's address bar says it (Sec-Fetch-Site
// "none"): the server takes no order that names no page otherwise.
HttpAnswer httpGet(int port, const std::string& target);
std::string ourHost(int port);
