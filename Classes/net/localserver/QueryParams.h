#pragma once

#include <string>
#include <utility>
#include <vector>

// The query of one request to the local server, as an ordered list of
// decoded (key, value) pairs. Work handed to the UI thread copies values out
// of it; it never keeps a reference.
class QueryParams {
public:
    QueryParams() = default;
    explicit QueryParams(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

    // Splits the query part of `uri` at "&" and "=", percent-decoding values
    // ("+" is a space). A part without "=" or with an empty key discards the
    // whole query, as the pages have always seen it.
    static QueryParams fromUri(const std::string& uri);

    // The first pair whose key matches without regard to case; null when
    // there is none.
    const std::string* find(const std::string& key) const;
    bool empty() const { return pairs_.empty(); }
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// A decimal number read the way the pages' numbers were always read (leading
// white space, an optional sign, digits up to the first other character; no
// digits give 0), except that values beyond the int range are clamped to it
// instead of overflowing.
int toClampedInt(const std::string& text);
