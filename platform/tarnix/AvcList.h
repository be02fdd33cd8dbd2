#pragma once
// The H.264 decoder whitelist of the streaming library: the names of the
// GPUs (or decoders) the service lets decode H.264 in hardware. The client
// copies the list of the device information into it; the decoders read it on
// their own threads, so every access is locked and readers get a copy.

#include <mutex>
#include <string>
#include <vector>

namespace Tarnix {

class AvcList {
public:
    void assign(std::vector<std::string> names);
    std::vector<std::string> names() const;
    bool contains(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
};

extern AvcList _AvcList;

}  // namespace Tarnix
