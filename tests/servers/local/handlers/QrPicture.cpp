/*
 * Turns text into a QR symbol with libqrencode and has libpng write it, row by row, into a string
 * in memory; a failure in either library gives an empty string.
 */
#include "QrPicture.h"

#include <png.h>
#include <qrencode.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace localservice {

namespace {

constexpr int kQrModulePixels = 8;
constexpr int kQrMargin = 4;

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

std::string qrPng(const std::string& text) {
    std::unique_ptr<QRcode, void (*)(QRcode*)> symbol(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                      QRcode_free);
    if (!symbol) return {};
    // The light margin counts on both sides: a 21-module symbol gives (21 + 8) * 8 = 232 pixels,
    // or 29 bytes a row.
    const int side = (symbol->width + 2 * kQrMargin) * kQrModulePixels;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string out;
    // libpng reports errors by jumping back here, so this must come before the writing calls.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>((side + 7) / 8));
    for (int y = 0; y < side; ++y) {
        // Set bits are white, so margins need no drawing.
        std::fill(row.begin(), row.end(), 0xFF);
        // Negative in the top margin: y 0 gives -4, y 32 the first module row.
        const int my = y / kQrModulePixels - kQrMargin;
        for (int x = 0; x < side && my >= 0 && my < symbol->width; ++x) {
            const int mx = x / kQrModulePixels - kQrMargin;
            // Only the lowest bit of a module's byte tells dark from light.
            if (mx < 0 || mx >= symbol->width || !(symbol->data[my * symbol->width + mx] & 1)) continue;
            // Leftmost pixel is the highest bit: x 35 clears 0x10 in byte 4.
            row[static_cast<size_t>(x / 8)] &= static_cast<png_byte>(~(0x80 >> (x % 8)));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace localservice
