/*
 * Turns a request's query into ordered pairs with libevent's parser, and reads bounded numbers
 * from text. The pairs are copied into strings of our own before libevent's list is cleared, so a
 * QueryParams outlives the parse; find then walks them in request order.
 */
#include "net/localserver/QueryParams.h"

#include <event2/http.h>
#include <event2/keyvalq_struct.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <strings.h>

QueryParams QueryParams::fromUri(const std::string& uri) {
    evkeyvalq parsed;
    // An empty tail queue set up by hand: evhttp_clear_headers walks it below even when the parse
    // failed.
    parsed.tqh_first = nullptr;
    parsed.tqh_last = &parsed.tqh_first;
    std::vector<std::pair<std::string, std::string>> pairs;
    if (evhttp_parse_query(uri.c_str(), &parsed) == 0) {
        for (evkeyval* item = parsed.tqh_first; item != nullptr; item = item->next.tqe_next) {
            pairs.emplace_back(item->key ? item->key : "", item->value ? item->value : "");
        }
    }
    evhttp_clear_headers(&parsed);
    return QueryParams(std::move(pairs));
}

const std::string* QueryParams::find(const std::string& key) const {
    for (const auto& pair : pairs_) {
        if (strcasecmp(pair.first.c_str(), key.c_str()) == 0) return &pair.second;
    }
    return nullptr;
}

int toClampedInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // One past INT_MAX in magnitude is enough to know the value is clamped.
    const int64_t limit = static_cast<int64_t>(INT_MAX) + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // The largest magnitude multiplied here is 2147483647, so the product stays far inside
        // int64_t; later digits are skipped but still consumed.
        if (magnitude < limit) magnitude = magnitude * 10 + (text[i] - '0');
    }
    // "-2147483648" reaches the limit exactly and gives INT_MIN, its true value.
    if (negative) return magnitude >= limit ? INT_MIN : static_cast<int>(-magnitude);
    return magnitude >= limit ? INT_MAX : static_cast<int>(magnitude);
}
