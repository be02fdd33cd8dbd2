#pragma once

#include "base/CCRef.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {

// A decoded picture in CPU memory. Whatever the file held (PNG, JPEG or
// WebP, grey, palette or RGB), the pixels end up as straight-alpha RGBA8888
// rows, top row first, so every consumer (textures, blur, QR pictures) reads
// one layout.
class Image : public Ref {
public:
    enum class Format { JPG, PNG, WEBP, RAW_DATA, UNKNOWN };

    // Pictures whose header declares more pixels than the budget are refused
    // before any pixel is decoded: a file of a few bytes must not make us
    // spend seconds and gigabytes. Callers that really show larger pictures
    // raise the budget for their image (up to kMaxPixelBudget).
    static constexpr long long kDefaultPixelBudget = 4096LL * 4096LL;
    static constexpr long long kMaxPixelBudget = 16384LL * 16384LL;

    Image();
    ~Image() override;

    void setPixelBudget(long long pixels);
    long long getPixelBudget() const { return pixelBudget_; }

    // Decodes a whole file's bytes; the format is recognised from its
    // signature, not from a file name. False (and an empty image) for bytes
    // that are not a complete picture of a known format, and for pictures
    // above the pixel budget.
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    bool initWithImageFile(const std::string& path);
    // The same for a file known to hold a picture of exactly width x height
    // (measured before, decoded only now): false, and an empty image, for
    // any other size too (the file changed meanwhile).
    bool initWithImageFileOfSize(const std::string& path, int width, int height);
    // The size (and whether it has an alpha channel) a PNG, JPEG or WebP
    // file's header declares, without decoding it; false for anything else,
    // or a size above the default budget.
    static bool readPictureSize(const std::string& path, int& width, int& height, bool& alpha);
    // Takes RGBA8888 pixels (bitsPerComponent must be 8) as they are.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                         int bitsPerComponent = 8, bool preMulti = false);

    unsigned char* getData() { return data_.empty() ? nullptr : data_.data(); }
    const unsigned char* getData() const { return data_.empty() ? nullptr : data_.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(data_.size()); }
    // Hands the pixels over (a texture that takes them instead of a copy);
    // the image is empty afterwards.
    std::vector<unsigned char> releaseData() {
        std::vector<unsigned char> out;
        out.swap(data_);
        return out;
    }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Format getFileType() const { return fileType_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool isPremultipliedAlpha() const { return false; }
    int getBitPerPixel() const { return 32; }
    const std::string& getFilePath() const { return filePath_; }

    // Writes a PNG, or a JPEG when the name ends in ".jpg"/".jpeg". With
    // isToRGB the alpha channel is dropped. False when nothing was written.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    static Format detectFormat(const unsigned char* data, ssize_t dataLen);

    // Reads a file's bytes through the engine's file search; empty when absent.
    static std::vector<unsigned char> readFileBytes(const std::string& path, std::string* fullPath = nullptr);

    // Encoders used by saveToFile, also handy to make pictures in memory.
    static std::vector<unsigned char> encodePNG(const unsigned char* rgba, int width, int height, bool withAlpha);
    static std::vector<unsigned char> encodeJPEG(const unsigned char* rgba, int width, int height, int quality);
    // RGBA pixels at another size, each the average of the pixels it covers
    // (a smaller copy of a picture that keeps its detail); empty when a size
    // is not positive.
    static std::vector<unsigned char> scaleRGBA(const unsigned char* rgba, int width, int height, int toWidth,
                                                int toHeight);

private:
    bool decodePNG(const unsigned char* data, size_t len);
    bool decodeJPEG(const unsigned char* data, size_t len);
    bool decodeWEBP(const unsigned char* data, size_t len);
    void clear();

    std::vector<unsigned char> data_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    Format fileType_ = Format::UNKNOWN;
    std::string filePath_;
    long long pixelBudget_ = kDefaultPixelBudget;
};

} // namespace cocos2d
