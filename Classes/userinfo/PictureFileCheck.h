#pragma once

#include <string>
#include <vector>

// The gate in front of every picture the user picks from the disk: nothing
// is uploaded or decoded before it has passed. A picture passes when it is
// a regular file of 1 byte up to the kind's size limit, is PNG, JPEG or BMP
// by its first bytes, and its header gives a width and a height inside the
// kind's bounds. The checked bytes are copied into a private file (owner
// only, a name nobody can predict) in "Temp/" of the writable folder, and
// that copy is what goes out: a file changed after the check is never sent.
class PictureFileCheck {
public:
    // Feedback: a screenshot sent with a feedback (5 MiB, sides 16..8192).
    enum class Kind { Avatar, Background, Feedback };

    struct Limits {
        size_t maxBytes;
        int minSide;
        int maxSide;
    };
    static Limits limitsOf(Kind kind);

    // Width and height read from a PNG, JPEG or BMP header; false for
    // anything else or a header cut short.
    static bool readPictureSize(const std::vector<unsigned char>& bytes, int* width, int* height);
    // Whether the bytes make a picture of the kind.
    static bool accepts(const std::vector<unsigned char>& bytes, Kind kind);

    // Reads and checks the file; the path of the private copy, or empty
    // when the file is refused or the copy cannot be written.
    static std::string checkedCopy(const std::string& path, Kind kind);
    // True for a path checkedCopy made (so its holder may delete it).
    static bool isPrivateCopy(const std::string& path);
    // Deletes a private copy; other paths are left alone.
    static void removeCopy(const std::string& path);

    static constexpr const char* kCopyPrefix = "picture-";
};
