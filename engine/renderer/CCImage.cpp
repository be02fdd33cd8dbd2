/*
 * Turns PNG, JPEG and WebP bytes into 8-bit RGBA rows, top row first and without padding, and
 * turns such rows back into PNG or JPEG. initWithImageData picks a decoder from the leading bytes,
 * and a decoder checks the header's size against pixelBudget_ before it makes room for pixels. A
 * failed load ends in clear(), so no half-filled picture stays behind. libpng and libjpeg report
 * errors by longjmp to a setjmp in the calling function, which frees the codec's state there. The
 * encoders and scaleRGBA work on the caller's buffer and return an empty vector on failure.
 */
#include "renderer/CCImage.h"

#include "renderer/CCImageFiles.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <webp/decode.h>

extern "C" {
#include <libswscale/swscale.h>
}

namespace cocos2d {

namespace {

// Pictures made in memory (captures, encodes) larger than this are refused.
constexpr long long kMaxPixels = Image::kMaxPixelBudget;

// Each side is compared with the budget before the two are multiplied, so the product is only
// worked out for sides already within it. With a budget of 10,000,000, a 4000 x 3000 picture
// passes both side checks and is refused at 12,000,000.
bool sizeAcceptable(long long width, long long height, long long budget = kMaxPixels) {
    return width > 0 && height > 0 && width <= budget && height <= budget && width * height <= budget;
}

// The read position in a block of memory that the decoder's caller owns; nothing is copied, so the
// block has to outlive the decode.
struct PngReadState {
    const unsigned char* data;
    size_t len;
    size_t pos;
};

void pngReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    // With 100 bytes in all and 96 read, a request for 8 fails, as 104 is past the end. png_error
    // does not return, so the copy below runs only for a request that can be met whole.
    if (state->pos + count > state->len) {
        png_error(png, "truncated PNG");
    }
    std::memcpy(out, state->data + state->pos, count);
    state->pos += count;
}

// Appends whatever libpng hands over. An error later in the encode leaves those bytes in the
// vector, which is why encodePNG empties it on its error path.
void pngWriteToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void pngFlushNothing(png_structp) {}

// Broken pictures come from the network; they are refused quietly.
void pngError(png_structp png, png_const_charp) {
    // libpng needs its error handler not to return. This jumps to the setjmp in decodePNG or
    // encodePNG, whichever created the struct.
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// base has to stay the first member: libjpeg only knows a pointer to it, and jpegErrorExit casts
// that pointer back to the whole struct to reach the jump buffer.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

void jpegSilent(j_common_ptr) {}

// Warnings are kept quiet, except that data ending before the picture does
// refuses it: libjpeg would otherwise paint the rest grey, and the picture
// is not complete.
void jpegWarning(j_common_ptr info, int level) {
    // libjpeg passes a negative level for warnings about damaged data and zero or more for trace
    // messages. Other warnings return, and decoding carries on.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        jpegErrorExit(info);
    }
}

} // namespace

Image::Image() = default;
Image::~Image() = default;

// Clamped to 1..kMaxPixelBudget, so zero or a negative value allows a single pixel rather than
// lifting the limit.
void Image::setPixelBudget(long long pixels) {
    pixelBudget_ = pixels < 1 ? 1 : (pixels > kMaxPixelBudget ? kMaxPixelBudget : pixels);
}

// Leaves pixelBudget_ alone, so a budget set before a load holds for it even though the load
// begins by clearing.
void Image::clear() {
    data_.clear();
    width_ = height_ = 0;
    hasAlpha_ = false;
    fileType_ = Format::UNKNOWN;
}

Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen) {
    // Twelve bytes are the most looked at below: the WebP test reads bytes 8 to 11. With this
    // check first, none of the comparisons can run past the data.
    if (!data || dataLen < 12) {
        return Format::UNKNOWN;
    }
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(data, pngSignature, 8) == 0) {
        return Format::PNG;
    }
    if (data[0] == 0xFF && data[1] == 0xD8) {
        return Format::JPG;
    }
    if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        return Format::WEBP;
    }
    return Format::UNKNOWN;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    clear();
    bool ok = false;
    switch (detectFormat(data, dataLen)) {
    case Format::PNG:
        ok = decodePNG(data, static_cast<size_t>(dataLen));
        fileType_ = Format::PNG;
        break;
    case Format::JPG:
        ok = decodeJPEG(data, static_cast<size_t>(dataLen));
        fileType_ = Format::JPG;
        break;
    case Format::WEBP:
        ok = decodeWEBP(data, static_cast<size_t>(dataLen));
        fileType_ = Format::WEBP;
        break;
    default:
        break;
    }
    // A decoder may fail with data_ already sized and partly written, as when a JPEG breaks off
    // midway, and fileType_ is set whatever the outcome. Clearing here undoes both.
    if (!ok) {
        clear();
    }
    return ok;
}

bool Image::initWithImageFile(const std::string& path) {
    std::string full;
    std::vector<unsigned char> bytes = readFileBytes(path, &full);
    if (bytes.empty()) {
        clear();
        return false;
    }
    if (!initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) {
        return false;
    }
    filePath_ = full;
    return true;
}

// For a caller that relies on exact dimensions: a picture that decodes well but has another size
// is dropped and counts as a failure.
bool Image::initWithImageFileOfSize(const std::string& path, int width, int height) {
    if (!initWithImageFile(path)) return false;
    if (width_ == width && height_ == height &&
        data_.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return true;
    }
    clear();
    return false;
}

// Reads the size from the header without decoding any pixels. width and height are written only on
// success, while alpha may be set before a later check fails, so use it only after true.
bool Image::readPictureSize(const std::string& path, int& width, int& height, bool& alpha) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[64] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A file that could not be opened gives zero bytes here, which detectFormat reports as
    // UNKNOWN, so it ends in false.
    const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
    auto be16 = [](const unsigned char* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; };
    auto be32 = [](const unsigned char* p) {
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    };
    uint32_t w = 0, h = 0;
    switch (detectFormat(head, static_cast<ssize_t>(got))) {
    case Format::PNG:
        // Signature, then the IHDR chunk: length, "IHDR", width, height, depth, colour type.
        if (got < 26 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
        w = be32(head + 16);
        h = be32(head + 20);
        alpha = head[25] == 4 || head[25] == 6 || head[25] == 3;  // palettes may carry transparency
        break;
    case Format::JPG: {
        // Segments up to the frame header (SOF0..SOF15 but DHT, JPG, DAC).
        in.clear();
        // Skips the two-byte start marker FF D8, so that the loop begins on the first segment.
        in.seekg(2);
        unsigned char marker[4];
        // Four bytes are read per segment: FF, the type and a two-byte length. The cap of 256
        // bounds the walk through a file that has no frame header; w and h then stay 0 and are
        // refused at the end.
        for (int segments = 0; segments < 256 && in.read(reinterpret_cast<char*>(marker), 4); ++segments) {
            if (marker[0] != 0xFF) return false;
            const unsigned type = marker[1];
            const uint32_t length = be16(marker + 2);
            if (length < 2) return false;
            if (type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC) {
                unsigned char frame[5];
                if (!in.read(reinterpret_cast<char*>(frame), 5)) return false;
                // Byte 0 of the frame header is the sample precision; the height comes before the
                // width.
                h = be16(frame + 1);
                w = be16(frame + 3);
                break;
            }
            // The length counts its own two bytes, which are already read. A segment FF E0 00 10
            // has length 16, so 14 more bytes are skipped.
            in.seekg(static_cast<std::streamoff>(length - 2), std::ios::cur);
        }
        alpha = false;
        break;
    }
    case Format::WEBP: {
        WebPBitstreamFeatures features;
        // Only the first 64 bytes are passed, as the size stands near the start; a status of too
        // little data is a failure like the others.
        if (WebPGetFeatures(head, got, &features) != VP8_STATUS_OK) return false;
        w = static_cast<uint32_t>(features.width);
        h = static_cast<uint32_t>(features.height);
        alpha = features.has_alpha != 0;
        break;
    }
    default:
        return false;
    }
    // Held to the default budget, not to a pixelBudget_ set on an image.
    if (w == 0 || h == 0 || static_cast<long long>(w) * h > kDefaultPixelBudget) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                            int bitsPerComponent, bool /*preMulti*/) {
    clear();
    if (!data || bitsPerComponent != 8 || !sizeAcceptable(width, height)) {
        return false;
    }
    // Four bytes a pixel: 2 x 2 needs 16. A longer buffer is accepted and the rest ignored, a
    // shorter one is refused.
    size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (dataLen < 0 || static_cast<size_t>(dataLen) < needed) {
        return false;
    }
    data_.assign(data, data + needed);
    width_ = width;
    height_ = height;
    // Set without looking at the pixels, so even fully opaque raw data reports alpha.
    hasAlpha_ = true;
    fileType_ = Format::RAW_DATA;
    return true;
}

bool Image::decodePNG(const unsigned char* data, size_t len) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Kept outside the setjmp frame so an error longjmp does not leave it
    // half-destroyed.
    std::vector<png_bytep>* rows = new std::vector<png_bytep>();
    // An error raised by any libpng call below comes back here with a non-zero value. data_ may be
    // partly filled by then; initWithImageData clears it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        return false;
    }
    PngReadState state{data, len, 0};
    png_set_read_fn(png, &state, pngReadFromMemory);
    // The reader refuses larger headers itself, before any row is read.
    const long long side = pixelBudget_ < 0x7fffffffLL ? pixelBudget_ : 0x7fffffffLL;
    // libpng limits each side, while the budget is an area. With a budget of 1,000,000, a
    // 1,000,000 x 2 picture gets through here and is stopped by sizeAcceptable below.
    png_set_user_limits(png, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side));
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (!sizeAcceptable(width, height, pixelBudget_)) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        return false;
    }
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    // Taken from the file's own colour type and transparency chunk, before the filler gives every
    // picture a fourth channel; afterwards an opaque PNG could not be told apart.
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);

    // From here to png_read_update_info, each PNG kind is brought to 8-bit RGBA, the only layout
    // the row pointers below fit. A 2-bit grey value of 3, for instance, becomes 255, then three
    // equal colour bytes, then gets an alpha of 255.
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Adds an opaque fourth byte only where the row has no alpha channel by now.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow all the transformations: it fixes the row layout that png_read_image then
    // writes.
    png_read_update_info(png, info);

    data_.assign(static_cast<size_t>(width) * height * 4, 0);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        (*rows)[y] = data_.data() + static_cast<size_t>(y) * width * 4;
    }
    png_read_image(png, rows->data());
    // Reads on to the end of the file, so a PNG cut off after its last pixel row is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete rows;

    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    hasAlpha_ = alpha;
    return true;
}

bool Image::decodeJPEG(const unsigned char* data, size_t len) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    // Fills the struct with libjpeg's default handlers, so the replacements have to come after it.
    // The default error_exit would end the process.
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegErrorExit;
    error.base.output_message = jpegSilent;
    error.base.emit_message = jpegWarning;
    // Set before setjmp: after a longjmp only volatile-safe state is used,
    // and objects made after it would never be destroyed.
    data_.clear();
    std::vector<unsigned char> row;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(len));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // jpeg_read_header chooses default output settings, so this has to come after it. Greyscale
    // and YCbCr files then give three bytes a pixel as well.
    cinfo.out_color_space = JCS_RGB;
    // From the header, before the decoder allocates anything for the picture
    // (a progressive one keeps all its coefficients).
    if (!sizeAcceptable(cinfo.image_width, cinfo.image_height, pixelBudget_)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const unsigned width = cinfo.output_width;
    const unsigned height = cinfo.output_height;
    row.resize(static_cast<size_t>(width) * 3);
    // The 0xFF fill supplies the alpha: the loop below writes just the three colour bytes of each
    // pixel.
    data_.assign(static_cast<size_t>(width) * height * 4, 0xFF);
    while (cinfo.output_scanline < height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        unsigned y = cinfo.output_scanline;
        JSAMPROW rowPointer = row.data();
        jpeg_read_scanlines(&cinfo, &rowPointer, 1);
        unsigned char* out = data_.data() + static_cast<size_t>(y) * width * 4;
        for (unsigned x = 0; x < width; ++x) {
            out[x * 4 + 0] = row[x * 3 + 0];
            out[x * 4 + 1] = row[x * 3 + 1];
            out[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    hasAlpha_ = false;
    return true;
}

bool Image::decodeWEBP(const unsigned char* data, size_t len) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, len, &features) != VP8_STATUS_OK) {
        return false;
    }
    if (!sizeAcceptable(features.width, features.height, pixelBudget_)) {
        return false;
    }
    data_.assign(static_cast<size_t>(features.width) * features.height * 4, 0);
    // Gives null on damaged data, or if the buffer were too small for the stride of width times 4.
    if (!WebPDecodeRGBAInto(data, len, data_.data(), data_.size(), features.width * 4)) {
        return false;
    }
    width_ = features.width;
    height_ = features.height;
    hasAlpha_ = features.has_alpha != 0;
    return true;
}

std::vector<unsigned char> Image::encodePNG(const unsigned char* rgba, int width, int height, bool withAlpha) {
    std::vector<unsigned char> out;
    if (!rgba || !sizeAcceptable(width, height)) {
        return out;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) {
        return out;
    }
    png_infop info = png_create_info_struct(png);
    // On the heap and made before setjmp, so the error path can delete it whatever point the
    // encode had reached.
    std::vector<unsigned char>* rgbRows = new std::vector<unsigned char>();
    // A null info is caught first, and shares the cleanup with errors that jump back here.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        delete rgbRows;
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, pngWriteToVector, pngFlushNothing);
    png_set_IHDR(png, info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    if (withAlpha) {
        for (int y = 0; y < height; ++y) {
            png_write_row(png, const_cast<png_bytep>(rgba + y * stride));
        }
    } else {
        // One row is reused for the whole picture: the first three of every four bytes are packed
        // together and the alpha dropped, without blending it into the colour.
        rgbRows->resize(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            const unsigned char* in = rgba + y * stride;
            for (int x = 0; x < width; ++x) {
                std::memcpy(rgbRows->data() + x * 3, in + x * 4, 3);
            }
            png_write_row(png, rgbRows->data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    delete rgbRows;
    return out;
}

// JPEG has no alpha, so it is dropped and the colours of transparent pixels are written as they
// stand.
std::vector<unsigned char> Image::encodeJPEG(const unsigned char* rgba, int width, int height, int quality) {
    std::vector<unsigned char> out;
    if (!rgba || !sizeAcceptable(width, height)) {
        return out;
    }
    jpeg_compress_struct cinfo;
    JpegErrorManager error;
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegErrorExit;
    error.base.output_message = jpegSilent;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    // With a null buffer, libjpeg allocates the memory and enlarges it as needed, and it stays the
    // caller's to free. buffer and size are final only after jpeg_finish_compress, so the copy is
    // made after that.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantisation values within baseline JPEG's 8-bit range.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const unsigned char* in = rgba + static_cast<size_t>(cinfo.next_scanline) * width * 4;
        for (int x = 0; x < width; ++x) {
            std::memcpy(row.data() + x * 3, in + x * 4, 3);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// The extension alone picks the format, in either letter case: .jpg and .jpeg give JPEG at quality
// 90, where isToRGB makes no difference, and other names give PNG.
bool Image::saveToFile(const std::string& filename, bool isToRGB) {
    if (data_.empty()) {
        return false;
    }
    std::string lower = filename;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto endsWith = [&lower](const char* suffix) {
        size_t n = std::strlen(suffix);
        // The length test comes first because size() - n would wrap round for a name shorter than
        // the suffix. For "a.jpg" and ".jpg", the comparison starts at index 1.
        return lower.size() >= n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    std::vector<unsigned char> bytes;
    if (endsWith(".jpg") || endsWith(".jpeg")) {
        bytes = encodeJPEG(data_.data(), width_, height_, 90);
    } else {
        bytes = encodePNG(data_.data(), width_, height_, !isToRGB);
    }
    if (bytes.empty()) {
        return false;
    }
    return writeWholeFile(filename, bytes);
}

std::vector<unsigned char> Image::readFileBytes(const std::string& path, std::string* fullPath) {
    return readWholeFile(path, fullPath);
}

std::vector<unsigned char> Image::scaleRGBA(const unsigned char* rgba, int width, int height, int toWidth,
                                            int toHeight) {
    if (!rgba || width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0) return {};
    // SWS_AREA averages the source pixels that fall on each target pixel, which keeps fine detail
    // from flickering or breaking up when shrinking.
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, toWidth, toHeight, AV_PIX_FMT_RGBA, SWS_AREA,
                                        nullptr, nullptr, nullptr);
    if (!scaler) return {};
    std::vector<unsigned char> scaled(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight) * 4);
    // RGBA is packed into one plane, so just the first of swscale's four plane pointers and
    // strides is used.
    const uint8_t* from[4] = {rgba, nullptr, nullptr, nullptr};
    const int fromStride[4] = {width * 4, 0, 0, 0};
    uint8_t* to[4] = {scaled.data(), nullptr, nullptr, nullptr};
    const int toStride[4] = {toWidth * 4, 0, 0, 0};
    const int rows = sws_scale(scaler, from, fromStride, 0, height, to, toStride);
    sws_freeContext(scaler);
    // sws_scale returns the number of rows it wrote; a short count or an error code gives an empty
    // result instead of a partly black picture.
    if (rows != toHeight) return {};
    return scaled;
}

} // namespace cocos2d
