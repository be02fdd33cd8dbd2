#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/types.h>

namespace cocos2d {

// An owned byte buffer.
class Data {
public:
    static const Data Null;

    Data() = default;
    Data(const Data& other) = default;
    Data(Data&& other) noexcept = default;
    Data& operator=(const Data& other) = default;
    Data& operator=(Data&& other) noexcept = default;

    unsigned char* getBytes() { return bytes_.empty() ? nullptr : bytes_.data(); }
    const unsigned char* getBytes() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    ssize_t getSize() const { return static_cast<ssize_t>(bytes_.size()); }
    // Copies the bytes.
    void copy(const unsigned char* bytes, ssize_t size);
    // Takes a buffer allocated with malloc and frees it.
    void fastSet(unsigned char* bytes, ssize_t size);
    void clear() { bytes_.clear(); }
    bool isNull() const { return bytes_.empty(); }
    // Hands the bytes out as a malloc'ed buffer; the Data becomes empty.
    unsigned char* takeBuffer(ssize_t* size);

private:
    std::vector<unsigned char> bytes_;
};

} // namespace cocos2d
