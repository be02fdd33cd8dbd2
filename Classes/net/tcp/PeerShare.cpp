#include "net/tcp/PeerShare.h"

#include <map>

namespace PeerShare {

int victim(const std::vector<Entry>& entries, const std::string& newcomer) {
    std::map<std::string, int> held;
    for (const Entry& entry : entries) ++held[entry.address];
    ++held[newcomer];
    int chosen = -1;
    int most = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int count = held[entries[i].address];
        if (count > most || (count == most && entries[i].order < entries[static_cast<size_t>(chosen)].order)) {
            most = count;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

} // namespace PeerShare
