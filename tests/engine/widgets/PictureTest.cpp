/*
 * Checks how pictures are decoded, refused, cached and held as textures, on small inputs the tests
 * encode themselves. Samples pass through an encoder, then through Image, and the decoded bytes
 * are compared with the samples; the parameterised tests repeat this for the formats in the
 * FormatCase list. Other tests forge sizes in file headers, change or delete a file between its
 * header being read and its pixels being needed, and pass decoder frames into Texture2D. Helpers
 * return pixels as 0xRRGGBBAA or as tightly packed RGBA rows with the top row first, so expected
 * values read in channel order.
 */
#include "TestFolder.h"

#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

#include <gtest/gtest.h>
#include <png.h>
#include <webp/encode.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using cocos2d::Image;
using cocos2d::Texture2D;
using cocos2d::TextureCache;

namespace {

// A 7 x 5 picture whose every pixel differs, so a flipped or shifted decode shows.
std::vector<unsigned char> samplePixels(int width, int height, bool withAlpha) {
    // Rows are packed with no padding, so pixel (x, y) starts at (y * width + x) * 4; the
    // comparisons below use the same formula.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // At 7 x 5 this gives 0 to 180 without wrapping. The larger samples wrap by the cast,
            // for example x = 10 gives 300, stored as 44, so they are for tests that do not
            // compare colours.
            p[0] = static_cast<unsigned char>(x * 30);
            p[1] = static_cast<unsigned char>(y * 50);
            p[2] = static_cast<unsigned char>(200 - x * 10 - y * 10);
            // 255 minus an even number is odd even after wrapping, so no pixel is fully
            // transparent. Lossless WebP with the library's default settings may change the
            // colours of fully transparent pixels, which would break the exact comparison.
            p[3] = withAlpha ? static_cast<unsigned char>(255 - x * 20) : 255;
        }
    }
    return rgba;
}

// Write callback for libpng: it is called with successive pieces of the file and appends them to
// the vector that encodeIndexedPng registered as the I/O pointer.
void pngToVector(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Grey and palette PNGs the engine's own encoder never writes.
std::vector<unsigned char> encodeIndexedPng(bool palette) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The structs are released and the caller gets an empty vector instead of half a file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngToVector, nullptr);
    // The picture is 4 x 2 at 8 bits. Grey and palette pictures both use one byte per pixel at
    // that depth, so the same 4-byte rows serve both kinds.
    png_set_IHDR(png, info, 4, 2, 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[2] = {{255, 0, 0}, {0, 0, 255}};
    // tRNS may hold fewer entries than the palette, and the entries it leaves out are opaque. One
    // zero therefore makes index 0 transparent and leaves index 1, blue, at alpha 255.
    png_byte alpha[1] = {0};
    if (palette) {
        png_set_PLTE(png, info, colours, 2);
        png_set_tRNS(png, info, alpha, 1, nullptr);
    }
    // The header chunks, including PLTE and tRNS, go out here, so they have to be set before this
    // call and the rows written after it.
    png_write_info(png, info);
    png_byte rows[2][4] = {{0, 1, 0, 1}, {1, 1, 0, 0}};
    // For grey the bytes are brightness, not indices: 0 stays black and 1 becomes 200, which the
    // test expects as 0xC8.
    if (!palette) {
        for (auto& row : rows) {
            for (auto& v : row) {
                v = static_cast<png_byte>(v * 200);
            }
        }
    }
    for (auto& row : rows) {
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Reads one pixel as 0xRRGGBBAA. Coordinates are not checked, and the image must already hold
// decoded 4-byte pixels.
uint32_t pixelAt(const Image& image, int x, int y) {
    const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    // Built by shifts rather than by copying four bytes, so the result does not depend on the
    // machine's byte order.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// One row of the parameterised tests: how to make a file of a kind and what the decoder should
// report for it. The encoders share one signature, taking RGBA even when the format stores no
// alpha.
struct FormatCase {
    const char* name;
    std::vector<unsigned char> (*encode)(const std::vector<unsigned char>& rgba, int w, int h);
    Image::Format format;
    bool exact;      // lossless formats give back every byte
    // Used twice: it decides whether the sample gets varying alpha, and it is what hasAlpha() must
    // return. With false the sample is opaque, so the expected fourth byte is 255, the value a
    // decoder fills in.
    bool keepsAlpha;
};

std::vector<unsigned char> asPngRgba(const std::vector<unsigned char>& rgba, int w, int h) {
    return Image::encodePNG(rgba.data(), w, h, true);
}
// The last argument drops alpha from the file, so this covers PNG decoding where the fourth byte
// has to be added.
std::vector<unsigned char> asPngRgb(const std::vector<unsigned char>& rgba, int w, int h) {
    return Image::encodePNG(rgba.data(), w, h, false);
}
std::vector<unsigned char> asJpeg(const std::vector<unsigned char>& rgba, int w, int h) {
    return Image::encodeJPEG(rgba.data(), w, h, 100);
}
std::vector<unsigned char> asWebpLossless(const std::vector<unsigned char>& rgba, int w, int h) {
    uint8_t* out = nullptr;
    // The stride is in bytes, w * 4 for packed RGBA. On failure the size is 0 and out stays null,
    // which gives an empty vector that the callers' decode checks then catch.
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    std::vector<unsigned char> bytes(out, out + size);
    // The output buffer was allocated by the WebP library and has to go back through its own free
    // function, after the bytes are copied.
    WebPFree(out);
    return bytes;
}
std::vector<unsigned char> asWebpLossy(const std::vector<unsigned char>& rgba, int w, int h) {
    std::vector<unsigned char> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Copies three of each four bytes, since WebPEncodeRGB takes packed RGB with a stride of w
        // * 3.
        rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    }
    uint8_t* out = nullptr;
    size_t size = WebPEncodeRGB(rgb.data(), w, h, w * 3, 100, &out);
    std::vector<unsigned char> bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

} // namespace

// Carries no state of its own; the parameter is what changes. A TEST_P on this class runs once for
// each FormatCase in the list below.
class PictureFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormats, DecodeToRgbaOfTheSameSize) {
    const FormatCase& c = GetParam();
    // Both sides are odd, so the half-resolution colour planes of lossy WebP have to round up at
    // the right and bottom edges.
    const int w = 7, h = 5;
    std::vector<unsigned char> rgba = samplePixels(w, h, c.keepsAlpha);
    std::vector<unsigned char> bytes = c.encode(rgba, w, h);
    ASSERT_FALSE(bytes.empty());

    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size())));
    EXPECT_EQ(image.getFileType(), c.format);
    EXPECT_EQ(image.getWidth(), w);
    EXPECT_EQ(image.getHeight(), h);
    // An assertion rather than an expectation, because the loop below reads all 7 * 5 * 4 = 140
    // bytes through a raw pointer.
    ASSERT_EQ(image.getDataLen(), w * h * 4);
    EXPECT_EQ(image.hasAlpha(), c.keepsAlpha);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* want = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            const unsigned char* got = image.getData() + (static_cast<size_t>(y) * w + x) * 4;
            for (int k = 0; k < 4; ++k) {
                if (c.exact) {
                    ASSERT_EQ(got[k], want[k]) << c.name << " pixel " << x << "," << y << " channel " << k;
                } else {
                    // Lossy formats shift colours even at quality 100, and this sample changes at
                    // each pixel, which is hard on them. A margin of 40 still catches a flip over
                    // the full height, where green would differ by 200 in the first row.
                    ASSERT_NEAR(got[k], want[k], 40) << c.name << " pixel " << x << "," << y << " channel " << k;
                }
            }
        }
    }
}

TEST_P(PictureFormats, TruncatedFileIsRefusedAndLeavesNoPixels) {
    const FormatCase& c = GetParam();
    std::vector<unsigned char> rgba = samplePixels(16, 16, c.keepsAlpha);
    std::vector<unsigned char> bytes = c.encode(rgba, 16, 16);
    // Half of the file keeps its beginning, so the type can still be recognised while the picture
    // data is incomplete. A decoder that returned the rows it had managed to read would fail here.
    bytes.resize(bytes.size() / 2);
    Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size())));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getWidth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Image, PictureFormats,
                         ::testing::Values(FormatCase{"png-rgba", asPngRgba, Image::Format::PNG, true, true},
                                           FormatCase{"png-rgb", asPngRgb, Image::Format::PNG, true, false},
                                           FormatCase{"jpeg", asJpeg, Image::Format::JPG, false, false},
                                           FormatCase{"webp-lossless", asWebpLossless, Image::Format::WEBP, true, true},
                                           FormatCase{"webp-lossy", asWebpLossy, Image::Format::WEBP, false, false}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             // googletest accepts only letters, digits and underscores in these
                             // names, so "png-rgba" is registered as "png_rgba".
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == '-') ch = '_';
                             }
                             return name;
                         });

// Stands after the instantiation yet still runs for the same list: googletest pairs tests with
// parameters when the program starts, not in source order.
TEST_P(PictureFormats, PicturesAboveThePixelBudgetAreRefusedUnlessTheCallerRaisesIt) {
    const FormatCase& c = GetParam();
    std::vector<unsigned char> bytes = c.encode(samplePixels(20, 20, c.keepsAlpha), 20, 20);
    Image image;
    EXPECT_EQ(image.getPixelBudget(), 4096LL * 4096LL);
    // The picture has 20 * 20 = 400 pixels, so 399 and 400 pin the limit to the exact pixel: a
    // picture equal to the budget is accepted.
    image.setPixelBudget(399);
    EXPECT_FALSE(image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size())));
    EXPECT_EQ(image.getData(), nullptr);
    // The same Image is used again after a refusal, so a refused load must leave it able to take
    // the next one.
    image.setPixelBudget(400);
    ASSERT_TRUE(image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size())));
    EXPECT_EQ(image.getWidth(), 20);
}

namespace {

// Overwrites size bytes in place, highest byte first; the range must already exist in the vector.
// For example 23873 is 0x5D41, so with size 2 it writes 5D then 41. Higher bits than fit are
// dropped.
void putBigEndian(std::vector<unsigned char>& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
}

// The CRC-32 that PNG chunks carry over their type and data.
uint32_t pngCrc(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Shifts out one bit at a time, lowest first. When that bit is 1, 0u - 1 is all ones and
        // the polynomial is XORed in; when it is 0 the mask is zero and only the shift remains.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A small real file whose header is rewritten to declare `width` x `height`
// (valid checksums included), cut to `keep` bytes when that is above 0.
std::vector<unsigned char> declaringSize(const char* format, uint32_t width, uint32_t height, size_t keep) {
    // The sample is 8 x 8 whatever size is declared, so the compressed data stays tiny and only
    // the header claims a huge picture.
    const std::vector<unsigned char> rgba = samplePixels(8, 8, true);
    std::vector<unsigned char> bytes;
    const std::string kind = format;
    if (kind == "png") {
        bytes = Image::encodePNG(rgba.data(), 8, 8, true);
        putBigEndian(bytes, 16, width, 4);  // IHDR data starts at 16
        putBigEndian(bytes, 20, height, 4);
        // The checksum covers the chunk type at byte 12 and the 13 bytes of IHDR data, 17 in all,
        // and is stored right after them at 29. It has to be computed after both sizes are
        // written, or the file would be refused for a bad checksum instead of its size.
        putBigEndian(bytes, 29, pngCrc(&bytes[12], 17), 4);
    } else if (kind == "jpeg" || kind == "progressive-jpeg") {
        bytes = Image::encodeJPEG(rgba.data(), 8, 8, 90);
        // Starts after the two-byte start marker. The bound keeps i + 8, the last byte written for
        // the width, inside the vector.
        for (size_t i = 2; i + 9 < bytes.size(); ++i) {
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {  // start of frame: P, height, width
                // Only the marker changes; the compressed data behind it is still baseline. This
                // kind is therefore useful for header checks, not for decoding.
                if (kind == "progressive-jpeg") bytes[i + 1] = 0xC2;
                putBigEndian(bytes, i + 5, height, 2);
                putBigEndian(bytes, i + 7, width, 2);
                break;
            }
        }
    } else {
        bytes = asWebpLossless(rgba, 8, 8);
        // VP8L: 14 bits of width - 1, then 14 bits of height - 1, little-endian.
        uint32_t bits = bytes[21] | (bytes[22] << 8) | (bytes[23] << 16) | (uint32_t(bytes[24]) << 24);
        // The top four bits are not part of the size and are kept as the encoder wrote them. A
        // side of 16384 is stored as 16383, or 0x3FFF, the largest value 14 bits can hold.
        bits = (bits & 0xF0000000u) | ((width - 1) & 0x3FFF) | (((height - 1) & 0x3FFF) << 14);
        for (int i = 0; i < 4; ++i) bytes[21 + i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    // Cut only after the rewriting, so the offsets above refer to the complete file.
    if (keep > 0 && bytes.size() > keep) bytes.resize(keep);
    return bytes;
}

} // namespace

TEST(Image, AHeaderDeclaringAHugePictureIsRefusedBeforeDecoding) {
    // 4097 x 4097 is 16785409 pixels, just 8193 above the default budget of 4096 x 4096, while
    // 23873 x 10241 is about 244 million. 100000 x 1 is far below the budget in pixels, so that
    // row expects a refusal that the pixel count alone does not explain.
    const struct {
        const char* format;
        uint32_t width, height;
        size_t keep;
    } cases[] = {
        {"jpeg", 23873, 10241, 255},
        {"progressive-jpeg", 23873, 10241, 255},
        {"progressive-jpeg", 4097, 4097, 0},
        {"png", 23873, 10241, 0},
        {"png", 100000, 1, 0},
        {"webp", 16384, 16384, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<unsigned char> bytes = declaringSize(c.format, c.width, c.height, c.keep);
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size())));
        EXPECT_EQ(image.getData(), nullptr);
    }
    // The rewriting itself keeps a file that reads: at its own size it decodes.
    for (const char* format : {"png", "jpeg", "webp"}) {
        // Guards against a false pass above: if the rewriting damaged files, the refusals would
        // prove nothing. The progressive kind is left out because its data does not match its
        // marker.
        const std::vector<unsigned char> bytes = declaringSize(format, 8, 8, 0);
        Image image;
        EXPECT_TRUE(image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) << format;
    }
}

TEST_P(PictureFormats, APictureDecodedWhenFirstReadIsTheOneDecodedAtOnce) {
    const FormatCase& c = GetParam();
    TestFolder folder;
    const int w = 7, h = 5;
    // The file name has no extension, so the format has to be recognised from the bytes.
    folder.write("picture", c.encode(samplePixels(w, h, c.keepsAlpha), w, h));

    // Two caches, because one cache returns the same texture for a path it already knows and there
    // would be nothing to compare.
    TextureCache atOnce, whenUsed;
    Texture2D* eager = atOnce.addImage(folder.file("picture"));
    Texture2D* lazy = whenUsed.addImageWhenUsed(folder.file("picture"));
    ASSERT_NE(eager, nullptr);
    ASSERT_NE(lazy, nullptr);
    // Known from the header alone: what layouts and sprites ask before drawing.
    EXPECT_EQ(lazy->getPixelsWide(), w);
    EXPECT_EQ(lazy->getPixelsHigh(), h);
    EXPECT_EQ(lazy->getContentSize().width, static_cast<float>(w));
    EXPECT_EQ(lazy->hasAlpha(), eager->hasAlpha());
    // Here the pixels of the lazy texture are asked for, so this comes after the checks on size
    // and alpha. Both paths must give the same bytes.
    EXPECT_EQ(lazy->getPixels(), eager->getPixels());
    // Both ways of adding share one entry per path: a later call returns the existing texture
    // whichever function made it.
    EXPECT_EQ(whenUsed.addImageWhenUsed(folder.file("picture")), lazy);
    EXPECT_EQ(whenUsed.addImage(folder.file("picture")), lazy);
}

TEST(TextureCache, APictureThatNoLongerMatchesItsHeaderIsDrawnEmptyAndABadHeaderLoadsAtOnce) {
    TestFolder folder;
    const std::vector<unsigned char> rgba = samplePixels(8, 8, true);
    const std::vector<unsigned char> whole = Image::encodePNG(rgba.data(), 8, 8, true);
    // One pixel wider than the first picture, so this is a file that decodes well but no longer
    // fits the size already given out.
    const std::vector<unsigned char> other = Image::encodePNG(samplePixels(9, 8, true).data(), 9, 8, true);
    // What the file holds when the picture is first read.
    const struct {
        const char* name;
        // Empty stands for deleting the file, not for writing an empty one.
        std::vector<unsigned char> laterBytes;
    } changed[] = {
        {"cut", std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))},
        {"another size", other},
        {"gone", {}},
    };
    for (const auto& c : changed) {
        SCOPED_TRACE(c.name);
        // A new cache for each case, and the whole file written back below, so no case meets the
        // texture or the damaged file left by the one before.
        TextureCache cache;
        folder.write("sheet.png", whole);
        // Only the header is needed for this call. The file is replaced before the first request
        // for pixels, and that gap is what the test is about.
        Texture2D* texture = cache.addImageWhenUsed(folder.file("sheet.png"));
        ASSERT_NE(texture, nullptr);
        if (c.laterBytes.empty()) {
            std::remove(folder.file("sheet.png").c_str());
        } else {
            folder.write("sheet.png", c.laterBytes);
        }
        EXPECT_TRUE(texture->getPixels().empty());
        // A pixel read from a texture without pixels gives 0, transparent black, rather than
        // reading out of bounds.
        EXPECT_EQ(texture->getPixelRGBA(1, 1), 0u);
        EXPECT_EQ(texture->getPixelsWide(), 8);  // the layout it was given stays
        EXPECT_TRUE(texture->getPixels().empty()); // and is not decoded again
    }
    // Without a header that reads, the file is decoded at once, as addImage
    // does: a picture that cannot load is null.
    const struct {
        const char* name;
        // The 20 bytes of the last case end right after the PNG width at bytes 16 to 19, so the
        // signature is right but the height is missing.
        std::vector<unsigned char> bytes;
    } unread[] = {
        {"garbage", std::vector<unsigned char>(40, 'x')},
        {"above the pixel budget", declaringSize("png", 23873, 10241, 0)},
        {"cut header", std::vector<unsigned char>(whole.begin(), whole.begin() + 20)},
    };
    for (const auto& c : unread) {
        SCOPED_TRACE(c.name);
        TextureCache cache;
        folder.write("bad.png", c.bytes);
        EXPECT_EQ(cache.addImageWhenUsed(folder.file("bad.png")), nullptr);
    }
    TextureCache cache;
    EXPECT_EQ(cache.addImageWhenUsed(folder.file("missing.png")), nullptr);
    EXPECT_EQ(cache.addImageWhenUsed(""), nullptr);
}

TEST(Image, GreyAndPalettePngsBecomeRgba) {
    Image grey;
    std::vector<unsigned char> greyBytes = encodeIndexedPng(false);
    ASSERT_TRUE(grey.initWithImageData(greyBytes.data(), static_cast<ssize_t>(greyBytes.size())));
    // Row 0 is 0, 1, 0, 1, scaled by 200 for grey, so x = 1 holds 200. The value is copied to red,
    // green and blue, and alpha is filled with 255.
    EXPECT_EQ(pixelAt(grey, 1, 0), 0xC8C8C8FFu);
    EXPECT_EQ(pixelAt(grey, 0, 0), 0x000000FFu);

    Image palette;
    std::vector<unsigned char> paletteBytes = encodeIndexedPng(true);
    ASSERT_TRUE(palette.initWithImageData(paletteBytes.data(), static_cast<ssize_t>(paletteBytes.size())));
    EXPECT_TRUE(palette.hasAlpha());
    EXPECT_EQ(pixelAt(palette, 0, 0), 0xFF000000u);  // index 0: red, made transparent by tRNS
    EXPECT_EQ(pixelAt(palette, 1, 0), 0x0000FFFFu);
}

TEST(Image, UnknownBytesAndEmptyInputAreRefused) {
    const unsigned char garbage[] = "this is not a picture at all";
    Image image;
    // sizeof counts the terminating zero too, which makes no difference to bytes that match no
    // format.
    EXPECT_FALSE(image.initWithImageData(garbage, sizeof garbage));
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    EXPECT_FALSE(image.initWithImageFile("/nonexistent/folder/picture.png"));
}

TEST(Image, SaveToFileWritesAPngThatReadsBack) {
    TestFolder folder;
    std::vector<unsigned char> rgba = samplePixels(6, 3, true);
    Image image;
    // 6 * 3 * 4 = 72 bytes, exactly what the stated size needs.
    ASSERT_TRUE(image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), 6, 3));
    ASSERT_TRUE(image.saveToFile(folder.file("out.png"), false));

    Image again;
    ASSERT_TRUE(again.initWithImageFile(folder.file("out.png")));
    EXPECT_EQ(again.getFileType(), Image::Format::PNG);
    ASSERT_EQ(again.getDataLen(), image.getDataLen());
    // PNG is lossless, so the file must give back the same bytes, alpha included. The lengths are
    // asserted equal first, since memcmp reads both buffers for the full 72 bytes.
    EXPECT_EQ(0, std::memcmp(again.getData(), image.getData(), rgba.size()));

    // isToRGB drops alpha: every pixel comes back opaque.
    ASSERT_TRUE(image.saveToFile(folder.file("opaque.png"), true));
    Image opaque;
    ASSERT_TRUE(opaque.initWithImageFile(folder.file("opaque.png")));
    EXPECT_FALSE(opaque.hasAlpha());
    EXPECT_EQ(opaque.getData()[3], 255);
}

TEST(Image, RawDataShorterThanItsSizeIsRefused) {
    // 399 bytes where 10 x 10 RGBA pixels need 400: one missing byte is enough to be refused.
    std::vector<unsigned char> rgba(10 * 10 * 4 - 1);
    Image image;
    EXPECT_FALSE(image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), 10, 10));
}

TEST(Texture2D, InitWithDataConvertsAndCountsGenerations) {
    const unsigned char rgb[] = {10, 20, 30, 40, 50, 60};
    Texture2D texture;
    EXPECT_EQ(texture.getGeneration(), 0u);
    ASSERT_TRUE(texture.initWithData(rgb, sizeof rgb, Texture2D::PixelFormat::RGB888, 2, 1, cocos2d::Size(2, 1)));
    // The second pixel is 40, 50, 60, or 28 32 3C in hexadecimal, with the alpha that RGB888 lacks
    // filled in as FF.
    EXPECT_EQ(texture.getPixelRGBA(1, 0), 0x28323CFFu);
    EXPECT_EQ(texture.getGeneration(), 1u);

    // The video picture re-initialises every frame: each one must be seen as new.
    std::vector<unsigned char> frame(4 * 4 * 4, 7);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(texture.initWithData(frame.data(), static_cast<ssize_t>(frame.size()),
                                         Texture2D::PixelFormat::RGBA8888, 4, 4, cocos2d::Size(4, 4)));
    }
    // One from the RGB picture and three from the loop. Identical frames count as well, because
    // the number rises per successful initialisation and not per change of content.
    EXPECT_EQ(texture.getGeneration(), 4u);
    EXPECT_EQ(texture.getPixelsWide(), 4);
    // A 4 x 4 RGBA picture needs 64 bytes, so 10 are refused before the texture changes.
    EXPECT_FALSE(texture.initWithData(frame.data(), 10, Texture2D::PixelFormat::RGBA8888, 4, 4, cocos2d::Size(4, 4)));
    EXPECT_EQ(texture.getPixelsWide(), 4) << "a refused frame keeps the last picture";
}

TEST(Texture2D, SwapPixelsTradesBuffersOfTheSameSizeOnly) {
    Texture2D texture;
    std::vector<unsigned char> back(2 * 2 * 4, 9);
    EXPECT_FALSE(texture.swapPixels(back)) << "an empty texture has nothing to trade";
    std::vector<unsigned char> first(2 * 2 * 4, 1);
    ASSERT_TRUE(texture.initWithData(first.data(), static_cast<ssize_t>(first.size()), Texture2D::PixelFormat::RGBA8888,
                                     2, 2, cocos2d::Size(2, 2)));
    // Remembered before the swap: finding this address in the texture afterwards shows that the
    // storage itself changed hands.
    const unsigned char* backBytes = back.data();
    ASSERT_TRUE(texture.swapPixels(back));
    EXPECT_EQ(texture.getGeneration(), 2u) << "the renderer must upload the new picture";
    EXPECT_EQ(texture.getPixels().data(), backBytes) << "no copy: the buffer itself moved in";
    EXPECT_EQ(texture.getPixelRGBA(1, 1), 0x09090909u);
    EXPECT_EQ(back, first) << "the caller gets the old picture to fill next";

    // 3 x 2 pixels take 24 bytes against the 16 the texture holds. The refused swap must leave
    // both buffers, their sizes and the generation as they were.
    std::vector<unsigned char> wrong(3 * 2 * 4, 5);
    EXPECT_FALSE(texture.swapPixels(wrong));
    EXPECT_EQ(texture.getGeneration(), 2u);
    EXPECT_EQ(wrong.size(), 24u);
    EXPECT_EQ(texture.getPixelRGBA(0, 0), 0x09090909u);
}

// A decoder's picture of one colour, in its own buffers.
AVFrame* pictureOf(AVPixelFormat format, int width, int height, int y, int u, int v) {
    // The caller owns the frame and releases it with av_frame_free, even after a texture has taken
    // its buffers.
    AVFrame* frame = av_frame_alloc();
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0) return frame;
    // linesize can be larger than the width because rows are padded for alignment, so rows are
    // stepped by linesize and only width bytes are filled.
    for (int row = 0; row < height; ++row) std::memset(frame->data[0] + row * frame->linesize[0], y, width);
    // Colour planes have half the size, rounded up: a 6 x 4 picture has 3 x 2 colour samples.
    for (int row = 0; row < (height + 1) / 2; ++row) {
        if (format == AV_PIX_FMT_NV12) {
            // NV12 keeps both colour components in one plane as alternating U and V bytes, where
            // the planar formats use a plane for each.
            for (int x = 0; x < (width + 1) / 2; ++x) {
                frame->data[1][row * frame->linesize[1] + 2 * x] = static_cast<uint8_t>(u);
                frame->data[1][row * frame->linesize[1] + 2 * x + 1] = static_cast<uint8_t>(v);
            }
        } else {
            std::memset(frame->data[1] + row * frame->linesize[1], u, (width + 1) / 2);
            std::memset(frame->data[2] + row * frame->linesize[2], v, (width + 1) / 2);
        }
    }
    return frame;
}

// The shader's arithmetic on the CPU: rgb = matrix * (yuv - offset), 0..255.
std::array<int, 3> converted(const Texture2D& texture, int y, int u, int v) {
    float m[9], o[3];
    texture.getColourConversion(m, o);
    const float in[3] = {y / 255.0f - o[0], u / 255.0f - o[1], v / 255.0f - o[2]};
    std::array<int, 3> rgb{};
    for (int c = 0; c < 3; ++c) {
        // The matrix is stored column by column, as shaders expect: entries c, 3 + c and 6 + c
        // form the row for channel c.
        const float value = m[c] * in[0] + m[3 + c] * in[1] + m[6 + c] * in[2];
        // Clamping matters for saturated colours. For limited BT.601 with 81, 90, 240, green comes
        // out at about -0.5 on the 0 to 255 scale and has to become 0.
        rgb[c] = static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    }
    return rgb;
}

// A decoder's picture kept as its planes: taken over without a copy, its
// colours read from the frame, its buffers back with the decoder once the
// next picture replaces it, its pixels to be had as the RGBA path makes them.
TEST(Texture2D, AVideoPictureIsKeptAsItsDecodersPlanes) {
    const struct {
        const char* what;
        AVPixelFormat format;
        AVColorSpace space;
        // The YUVJ420P row leaves the range unspecified and still expects full range, so that
        // pixel format has to imply it without a tag.
        AVColorRange range;
        Texture2D::ColourMatrix matrix;
        bool full;
        int y, u, v;
        // For the first row, red is 1.164 * (81 - 16) + 1.596 * (240 - 128), about 254.4. It
        // rounds to 254, which is why the check below allows a difference of 1.
        std::array<int, 3> rgb;  // by the matrix's own definition
    } cases[] = {
        {"untagged: BT.601, limited", AV_PIX_FMT_YUV420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED,
         Texture2D::ColourMatrix::BT601, false, 81, 90, 240, {255, 0, 0}},
        {"BT.709 limited white", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, Texture2D::ColourMatrix::BT709,
         false, 235, 128, 128, {255, 255, 255}},
        {"BT.709 limited green", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, Texture2D::ColourMatrix::BT709,
         false, 173, 42, 26, {0, 255, 0}},
        {"full range (JPEG) black", AV_PIX_FMT_YUVJ420P, AVCOL_SPC_BT470BG, AVCOL_RANGE_UNSPECIFIED,
         Texture2D::ColourMatrix::BT601, true, 0, 128, 128, {0, 0, 0}},
        {"NV12, BT.2020, full", AV_PIX_FMT_NV12, AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_JPEG, Texture2D::ColourMatrix::BT2020,
         true, 128, 128, 128, {128, 128, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AVFrame* frame = pictureOf(c.format, 6, 4, c.y, c.u, c.v);
        // The tags are set before the texture takes the frame, since the matrix and range are read
        // from it.
        frame->colorspace = c.space;
        frame->color_range = c.range;
        AVBufferRef* luma = av_buffer_ref(frame->buf[0]);  // to watch the decoder's buffer
        Texture2D texture;
        ASSERT_TRUE(texture.takeVideoFrame(frame));
        EXPECT_EQ(frame->buf[0], nullptr) << "the references moved, nothing was copied";
        EXPECT_EQ(texture.getVideoFrame()->data[0], luma->data);
        EXPECT_TRUE(texture.isPlanar());
        EXPECT_EQ(texture.getPlaneLayout(),
                  c.format == AV_PIX_FMT_NV12 ? Texture2D::PlaneLayout::NV12 : Texture2D::PlaneLayout::I420);
        EXPECT_EQ(texture.getColourMatrix(), c.matrix);
        EXPECT_EQ(texture.isFullRange(), c.full);
        EXPECT_EQ(texture.getPixelsWide(), 6);
        EXPECT_EQ(texture.getGeneration(), 1u);
        const auto rgb = converted(texture, c.y, c.u, c.v);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], c.rgb[i], 1) << "channel " << i;
        // The CPU's conversion for a reader agrees with the shader's.
        const uint32_t read = texture.getPixelRGBA(3, 2);
        // Unpacks 0xRRGGBBAA into red, green and blue; alpha is not compared.
        const int cpu[3] = {static_cast<int>(read >> 24), static_cast<int>((read >> 16) & 0xff),
                            static_cast<int>((read >> 8) & 0xff)};
        // Allows 2 rather than 1, because two separately rounded conversions are compared with
        // each other.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(cpu[i], rgb[i], 2) << "channel " << i;
        // One reference belongs to luma in this test and one to the texture. After the next frame
        // replaces the picture, the count of 1 below shows that the texture has let go.
        EXPECT_EQ(av_buffer_get_ref_count(luma), 2) << "the texture holds the picture";

        // The next picture takes its place; the old one is the decoder's again.
        AVFrame* next = pictureOf(c.format, 6, 4, 16, 128, 128);
        ASSERT_TRUE(texture.takeVideoFrame(next));
        EXPECT_EQ(av_buffer_get_ref_count(luma), 1);
        EXPECT_EQ(texture.getGeneration(), 2u);
        av_buffer_unref(&luma);
        // The frame structs still belong to the test although their buffers moved; freeing them
        // does not touch what the texture holds.
        av_frame_free(&next);
        av_frame_free(&frame);
    }

    // A format the planes do not take is refused and left as it was; RGBA
    // pixels afterwards end the planar picture.
    AVFrame* other = pictureOf(AV_PIX_FMT_YUV422P, 4, 2, 16, 128, 128);
    Texture2D texture;
    EXPECT_FALSE(texture.takeVideoFrame(other));
    // After a refusal the buffers must still be in the frame, so the caller can convert it another
    // way and remains the one to free it.
    EXPECT_NE(other->buf[0], nullptr);
    EXPECT_FALSE(texture.isPlanar());
    AVFrame* planes = pictureOf(AV_PIX_FMT_YUV420P, 4, 2, 16, 128, 128);
    ASSERT_TRUE(texture.takeVideoFrame(planes));
    std::vector<unsigned char> rgba(4 * 2 * 4, 5);
    ASSERT_TRUE(texture.initWithData(rgba.data(), static_cast<ssize_t>(rgba.size()), Texture2D::PixelFormat::RGBA8888,
                                     4, 2, cocos2d::Size(4, 2)));
    EXPECT_FALSE(texture.isPlanar());
    EXPECT_EQ(texture.getVideoFrame(), nullptr);
    EXPECT_EQ(texture.getPixelRGBA(0, 0), 0x05050505u);
    av_frame_free(&other);
    av_frame_free(&planes);
}

// A cache of downloads is emptied while its pictures are shown, their
// pixels on the GPU alone and to be read from their files again: they keep
// their look once the files are gone, the pictures of a neighbouring folder
// are left as they were, and the next picture asked for at such a path is
// read from the new file there.
TEST(TextureCache, PicturesOfAnEmptiedFolderKeepTheirLookAndTheNextIsReadFromTheNewFile) {
    TestFolder folder;
    std::filesystem::create_directories(folder.file("Cache"));
    // This name begins with the name of the emptied folder, so comparing paths by a bare prefix
    // without the separator would wrongly catch it.
    std::filesystem::create_directories(folder.file("CacheTemp"));
    const auto solid = [](int size, uint32_t rgba) {
        std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // Takes the bytes from the highest down: 0xC0392BFF gives C0, 39, 2B, FF for c = 0 to
            // 3.
            for (int c = 0; c < 4; ++c) pixels[i + c] = static_cast<unsigned char>(rgba >> (24 - 8 * c));
        }
        return Image::encodePNG(pixels.data(), size, size, false);
    };
    // The colours end in FF because solid writes files without alpha, which read back as opaque;
    // any other last byte would not match.
    const uint32_t red = 0xC0392BFF, green = 0x1E8E3EFF, blue = 0x2E86C1FF, yellow = 0xF1C40FFF;
    folder.write("Cache/small", solid(4, red));
    // Large and opaque, shown smaller: kept as a copy drawn again from the file.
    folder.write("Cache/large", solid(1024, green));
    folder.write("CacheTemp/other", solid(4, blue));

    TextureCache cache;
    Texture2D* small = cache.addImage(folder.file("Cache/small"));
    Texture2D* copy = cache.addImageShownAt(folder.file("Cache/large"), 200, 200);
    Texture2D* other = cache.addImage(folder.file("CacheTemp/other"));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(copy->getPixelsWide(), 200);
    for (Texture2D* shown : {small, copy, other}) {
        // The cache forgets two of these textures below. These references keep the pointers valid
        // until the matching release at the end.
        shown->retain();  // the nodes that show them
        shown->letUploadedPixelsGo();  // as once they are on the GPU
        EXPECT_EQ(shown->getHeldPixelBytes(), 0u);
    }

    // Has to run while the files still exist: the textures hold no pixels at this point, so the
    // files removed next are the only source for them.
    cache.keepPicturesOfFilesIn(folder.file("Cache/"));
    std::filesystem::remove(folder.file("Cache/small"));
    std::filesystem::remove(folder.file("Cache/large"));
    EXPECT_EQ(cache.getTextureCount(), 1u) << "the emptied folder's pictures are forgotten";
    EXPECT_EQ(small->getPixelRGBA(1, 1), red);
    EXPECT_EQ(copy->getPixelRGBA(100, 100), green);
    for (Texture2D* kept : {small, copy}) {
        EXPECT_TRUE(kept->canUploadAgain()) << "from the pixels it holds";
        // The same call that emptied these textures earlier must now keep their pixels, because no
        // file is left to restore them from.
        kept->letUploadedPixelsGo();
        EXPECT_GT(kept->getHeldPixelBytes(), 0u) << "nothing to read them again from";
    }
    // Checked before the pixel is read below, since that read needs the pixels back from the file.
    EXPECT_EQ(other->getHeldPixelBytes(), 0u) << "another folder's picture still comes from its file";
    EXPECT_EQ(other->getPixelRGBA(1, 1), blue);

    folder.write("Cache/small", solid(4, yellow));
    Texture2D* again = cache.addImage(folder.file("Cache/small"));
    ASSERT_NE(again, nullptr);
    // small is still retained, so its address cannot have been reused and different pointers
    // really mean different textures.
    EXPECT_NE(again, small);
    EXPECT_EQ(again->getPixelRGBA(1, 1), yellow);
    EXPECT_EQ(small->getPixelRGBA(1, 1), red) << "what was shown keeps its look";
    for (Texture2D* shown : {small, copy, other}) shown->release();
}

TEST(TextureCache, KeepsFilesByPathAndPicturesByKey) {
    TestFolder folder;
    std::vector<unsigned char> rgba = samplePixels(3, 3, true);
    folder.write("a.png", Image::encodePNG(rgba.data(), 3, 3, true));

    TextureCache cache;
    Texture2D* fromFile = cache.addImage(folder.file("a.png"));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(cache.addImage(folder.file("a.png")), fromFile);
    EXPECT_EQ(cache.getTextureForKey(folder.file("a.png")), fromFile);
    // A failed load must not leave an entry behind; the count of 2 below includes only the file
    // and the keyed picture.
    EXPECT_EQ(cache.addImage(folder.file("missing.png")), nullptr);

    Image picture;
    ASSERT_TRUE(picture.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), 3, 3));
    Texture2D* keyed = cache.addImage(&picture, "helperqr_qrcode");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache.getTextureForKey("helperqr_qrcode"), keyed);
    EXPECT_EQ(cache.getTextureCount(), 2u);

    cache.removeTextureForKey("helperqr_qrcode");
    EXPECT_EQ(cache.getTextureForKey("helperqr_qrcode"), nullptr);
    Texture2D* replaced = cache.addImage(&picture, "helperqr_qrcode");
    // Not compared with keyed: that texture may be gone after the removal, and the new one could
    // even have the same address.
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(cache.getTextureCount(), 2u);
}
