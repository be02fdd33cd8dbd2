/*
 * Wraps a std::vector of object pointers and pairs every entry with one reference count. Adding an
 * entry retains the object and removing it releases it, while moving or reordering entries leaves
 * the counts alone. Removal generally takes the pointer out of the storage before releasing it,
 * because a release may destroy the object and run further code. T must be a pointer type whose
 * target has retain() and release().
 */
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>
#include <cstdlib>
#include <sys/types.h>

#include "base/CCRef.h"

namespace cocos2d {

// Sequence of engine objects that holds a reference on each element.
template <class T>
class Vector {

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    // Sets aside room only: Vector(5) still has size 0.
    explicit Vector(ssize_t capacity) { data_.reserve(capacity); }
    Vector(std::initializer_list<T> list) {
        for (T object : list) pushBack(object);
    }
    ~Vector() { clear(); }
    // The pointers are copied first, then each gets the extra reference that this second holder
    // needs.
    Vector(const Vector& other) : data_(other.data_) { addRefForAll(); }
    // The references pass over with the pointers, so no count changes; the source is emptied so
    // that its destructor releases nothing.
    Vector(Vector&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy retains the new objects before the old ones are released, when the copy
            // leaves scope holding the former storage. An object present in both vectors therefore
            // cannot drop to zero in between.
            Vector copy(other);
            swapData(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            data_ = std::move(other.data_);
            other.data_.clear();
        }
        return *this;
    }

    // Writing a different pointer through a mutable iterator bypasses the counting; use replace()
    // for that.
    iterator begin() { return data_.begin(); }
    const_iterator begin() const { return data_.begin(); }
    iterator end() { return data_.end(); }
    const_iterator end() const { return data_.end(); }
    const_iterator cbegin() const { return data_.cbegin(); }
    const_iterator cend() const { return data_.cend(); }
    reverse_iterator rbegin() { return data_.rbegin(); }
    const_reverse_iterator rbegin() const { return data_.rbegin(); }
    reverse_iterator rend() { return data_.rend(); }
    const_reverse_iterator rend() const { return data_.rend(); }

    void reserve(ssize_t n) { data_.reserve(n); }
    ssize_t capacity() const { return data_.capacity(); }
    ssize_t size() const { return static_cast<ssize_t>(data_.size()); }
    bool empty() const { return data_.empty(); }
    ssize_t max_size() const { return data_.max_size(); }

    // Compares pointers, not contents, and gives the first match or -1.
    ssize_t getIndex(T object) const {
        auto it = std::find(data_.begin(), data_.end(), object);
        return it == data_.end() ? -1 : static_cast<ssize_t>(it - data_.begin());
    }
    const_iterator find(T object) const { return std::find(data_.begin(), data_.end(), object); }
    iterator find(T object) { return std::find(data_.begin(), data_.end(), object); }

    // Bounds are checked: an index past the end throws std::out_of_range, and so does a negative
    // one, which becomes a huge size_t. front() and back() have no check and need a non-empty
    // vector.
    T at(ssize_t index) const { return data_.at(static_cast<size_t>(index)); }
    T front() const { return data_.front(); }
    T back() const { return data_.back(); }
    T getRandomObject() const;
    bool contains(T object) const { return find(object) != data_.end(); }
    bool equals(const Vector& other) const { return data_ == other.data_; }
    const std::vector<T>& asStdVector() const { return data_; }

    void pushBack(T object) {
        // Null is silently skipped, so entries added here can be dereferenced unchecked. Adding
        // the same object twice is allowed and takes two references.
        if (!object) return;
        data_.push_back(object);
        object->retain();
    }
    void pushBack(const Vector<T>& other) {
        for (T object : other) pushBack(object);
    }
    // The index must lie between 0 and size(); size() itself appends.
    void insert(ssize_t index, T object) {
        if (!object) return;
        data_.insert(data_.begin() + index, object);
        object->retain();
    }

    void popBack() {
        if (data_.empty()) return;
        T last = data_.back();
        data_.pop_back();
        last->release();
    }
    // Removes the first match, or every match with removeAll, giving back one reference for each
    // entry removed. An object that is not found is left untouched.
    void eraseObject(T object, bool removeAll = false) {
        if (removeAll) {
            for (auto it = data_.begin(); it != data_.end();) {
                if (*it == object) {
                    it = data_.erase(it);
                    object->release();
                } else {
                    ++it;
                }
            }
        } else {
            auto it = std::find(data_.begin(), data_.end(), object);
            if (it != data_.end()) {
                data_.erase(it);
                object->release();
            }
        }
    }
    iterator erase(iterator position) {
        T object = *position;
        iterator next = data_.erase(position);
        object->release();
        return next;
    }
    iterator erase(iterator first, iterator last) {
        // Remembers the pointers, since the range is gone after the erase but its references must
        // still be released.
        std::vector<T> removed(first, last);
        iterator next = data_.erase(first, last);
        for (T object : removed) object->release();
        return next;
    }
    iterator erase(ssize_t index) { return erase(data_.begin() + index); }
    void clear() {
        // The storage is swapped out first, so code run by a release finds this vector already
        // empty and cannot disturb the loop.
        std::vector<T> old;
        old.swap(data_);
        for (T object : old) object->release();
    }

    // Does nothing unless both objects are present. With duplicates, the first entry of each is
    // exchanged.
    void swap(T a, T b) {
        ssize_t ia = getIndex(a), ib = getIndex(b);
        if (ia >= 0 && ib >= 0) std::swap(data_[ia], data_[ib]);
    }
    void swap(ssize_t a, ssize_t b) { std::swap(data_[a], data_[b]); }
    void replace(ssize_t index, T object) {
        if (!object) return;
        // Retaining first matters when the new object is the one already there: with a count of 1,
        // releasing first would destroy it.
        object->retain();
        data_[index]->release();
        data_[index] = object;
    }
    void reverse() { std::reverse(data_.begin(), data_.end()); }
    void shrinkToFit() { data_.shrink_to_fit(); }

private:
    void addRefForAll() {
        for (T object : data_) object->retain();
    }
    void swapData(Vector& other) { data_.swap(other.data_); }

    std::vector<T> data_;
};

template <class T>
T Vector<T>::getRandomObject() const {
    if (data_.empty()) return nullptr;
    // The remainder keeps the index within 0 to size - 1.
    return data_[static_cast<size_t>(std::rand()) % data_.size()];
}

} // namespace cocos2d
