/*
 * Turns an RGBA picture into grey and has zbar search it for QR symbols only, returning the bytes
 * of each symbol found. Bad arguments, a failed allocation and a picture without a symbol all give
 * an empty list.
 */
#include "QrReader.h"

#include <zbar.h>

using namespace zbar;

#include <cstdlib>
#include <cstring>

namespace qrtest {

std::vector<std::string> read(const unsigned char* rgba, int width, int height) {
    std::vector<std::string> texts;
    if (!rgba || width <= 0 || height <= 0) return texts;
    // zbar reads one byte of luminance a pixel ("Y800"); it frees the copy.
    const size_t size = static_cast<size_t>(width) * height;
    // Taken with malloc because zbar_image_free_data releases it with free.
    auto* gray = static_cast<unsigned char*>(std::malloc(size));
    if (!gray) return texts;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char* p = rgba + i * 4;
        // The weights add up to 1000, so white stays 255 and the result fits a byte. Alpha is
        // ignored.
        gray[i] = static_cast<unsigned char>((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
    }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // ZBAR_NONE addresses all symbol types, so this must come before QR codes are switched on
    // again.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // The bytes as they are, not guessed into another character set.
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    zbar_image_set_data(image, gray, size, zbar_image_free_data);
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol;
             symbol = zbar_symbol_next(symbol)) {
            // Copied with its length, so zero bytes survive, and before the image that owns the
            // data is destroyed.
            texts.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
        }
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

} // namespace qrtest
