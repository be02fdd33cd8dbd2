/*
 * Wraps std::unordered_map so that each stored pointer counts as one reference: adding retains,
 * and erasing, clearing or destroying the map releases. An entry leaves data_ before its object is
 * released, so a destructor that looks at the map does not meet the dying object.
 */
#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>
#include <sys/types.h>

#include "base/CCRef.h"

namespace cocos2d {

// Key to engine-object map that holds a reference on each value.
template <class K, class V>
class Map {
    using Storage = std::unordered_map<K, V>;

public:
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    Map() = default;
    ~Map() { clear(); }
    Map(const Map& other) : data_(other.data_) { addRefForAll(); }
    // The references move along with the entries, so no count changes; the clear makes sure other
    // is left empty and releases nothing later.
    Map(Map&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the new values before its destructor releases the old ones, so an
            // object held by both maps never drops to zero.
            Map copy(other);
            data_.swap(copy.data_);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            clear();
            data_ = std::move(other.data_);
            other.data_.clear();
        }
        return *this;
    }

    iterator begin() { return data_.begin(); }
    const_iterator begin() const { return data_.begin(); }
    iterator end() { return data_.end(); }
    const_iterator end() const { return data_.end(); }
    const_iterator cbegin() const { return data_.cbegin(); }
    const_iterator cend() const { return data_.cend(); }

    ssize_t size() const { return static_cast<ssize_t>(data_.size()); }
    bool empty() const { return data_.empty(); }
    void reserve(ssize_t n) { data_.reserve(n); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(data_.size());
        for (const auto& entry : data_) result.push_back(entry.first);
        return result;
    }
    std::vector<K> keys(V object) const {
        std::vector<K> result;
        for (const auto& entry : data_) {
            if (entry.second == object) result.push_back(entry.first);
        }
        return result;
    }

    // Null means the key is absent, as insert refuses null.
    V at(const K& key) const {
        auto it = data_.find(key);
        return it == data_.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return data_.find(key); }
    iterator find(const K& key) { return data_.find(key); }

    void insert(const K& key, V object) {
        // Null is ignored and does not clear the key: an entry already there stays.
        if (!object) return;
        // Retained before the erase: putting an object with a count of 1 back under its own key
        // goes to 2, then 1; the other way round the erase would delete it.
        object->retain();
        erase(key);
        data_.emplace(key, object);
    }
    iterator erase(const_iterator position) {
        V object = position->second;
        iterator next = data_.erase(position);
        object->release();
        return next;
    }
    size_t erase(const K& key) {
        auto it = data_.find(key);
        if (it == data_.end()) return 0;
        V object = it->second;
        data_.erase(it);
        object->release();
        return 1;
    }
    void erase(const std::vector<K>& keys) {
        for (const K& key : keys) erase(key);
    }
    void clear() {
        Storage old;
        old.swap(data_);
        for (auto& entry : old) entry.second->release();
    }

private:
    void addRefForAll() {
        for (auto& entry : data_) entry.second->retain();
    }
    Storage data_;
};

} // namespace cocos2d
