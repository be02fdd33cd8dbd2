#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

// Account ids waiting for a request, in the order they were asked for, each
// once: asking for thousands of partners costs the ids asked, not the ids
// asked times those waiting already.
class IdQueue {
public:
    // False when the id waits already.
    bool add(int id) {
        if (!members_.insert(id).second) return false;
        order_.push_back(id);
        return true;
    }
    bool contains(int id) const { return members_.count(id) > 0; }
    // The first `most` of them, no longer waiting.
    std::vector<int> take(size_t most) {
        std::vector<int> taken;
        while (!order_.empty() && taken.size() < most) {
            taken.push_back(order_.front());
            members_.erase(order_.front());
            order_.pop_front();
        }
        return taken;
    }
    bool empty() const { return order_.empty(); }
    size_t size() const { return order_.size(); }
    void clear() {
        order_.clear();
        members_.clear();
    }

    // The ids of a comma-separated list as the web API takes them; what
    // is not a whole decimal number above 0 is left out.
    static std::vector<int> parseList(const std::string& text) {
        std::vector<int> ids;
        size_t from = 0;
        while (from < text.size()) {
            size_t comma = text.find(',', from);
            if (comma == std::string::npos) comma = text.size();
            long long value = 0;
            bool digits = comma > from && comma - from <= 10;
            for (size_t i = from; digits && i < comma; ++i) {
                if (text[i] < '0' || text[i] > '9') digits = false;
                else value = value * 10 + (text[i] - '0');
            }
            if (digits && value > 0 && value <= 0x7fffffffLL) ids.push_back(static_cast<int>(value));
            from = comma + 1;
        }
        return ids;
    }
    // "2,4,9", of any list of ids, in its order.
    template <class Ids>
    static std::string joinList(const Ids& ids) {
        std::string text;
        for (const int id : ids) {
            if (!text.empty()) text += ',';
            text += std::to_string(id);
        }
        return text;
    }

private:
    std::deque<int> order_;
    std::unordered_set<int> members_;
};
