/*
 * Writes GIFs with giflib's encoder into a byte vector instead of a file. make passes the vector
 * to giflib as user data, and appendBytes, the write callback, adds each piece to it. Frames go
 * out in order, and the result is complete once the encoder has been closed.
 */
#include "GifTestFiles.h"

#include <gif_lib.h>

#include <fstream>

namespace GifTestFiles {

namespace {

// giflib takes a return value other than count as a failed write.
int appendBytes(GifFileType* file, const GifByteType* bytes, int count) {
    auto* out = static_cast<std::vector<unsigned char>*>(file->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// Null tells giflib that there is no table. Otherwise the caller owns the map and must free it.
ColorMapObject* mapOf(const std::vector<Rgb>& table) {
    if (table.empty()) {
        return nullptr;
    }
    std::vector<GifColorType> colours;
    for (const Rgb& c : table) {
        colours.push_back({c.r, c.g, c.b});
    }
    return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

} // namespace

std::vector<unsigned char> make(int width, int height, const std::vector<Rgb>& globalTable, int background,
                                const std::vector<Frame>& frames) {
    std::vector<unsigned char> out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, appendBytes, &error);
    if (!file) {
        return {};
    }
    EGifSetGifVersion(file, true);
    ColorMapObject* global = mapOf(globalTable);
    EGifPutScreenDesc(file, width, height, 8, background, global);
    // giflib has made its own copy by now. Freeing null is allowed, which covers an empty table.
    GifFreeMapObject(global);
    for (const Frame& frame : frames) {
        if (frame.control) {
            // Disposal sits in bits 2 to 4 and the transparency flag in bit 0, so disposal 2 with
            // a transparent index gives 2 << 2 | 1 = 9. The delay follows with its low byte first.
            GifByteType block[4] = {
                static_cast<GifByteType>((frame.disposal & 7) << 2 | (frame.transparentIndex >= 0 ? 1 : 0)),
                static_cast<GifByteType>(frame.delayCs & 0xff), static_cast<GifByteType>(frame.delayCs >> 8),
                static_cast<GifByteType>(frame.transparentIndex >= 0 ? frame.transparentIndex : 0)};
            // Has to precede the image descriptor, since a control block applies to the image
            // after it.
            EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, block);
        }
        ColorMapObject* local = mapOf(frame.localTable);
        EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, false, local);
        GifFreeMapObject(local);
        std::vector<GifPixelType> row(static_cast<size_t>(frame.width));
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // frame.indexes must hold width * height entries, row by row from the top.
                row[static_cast<size_t>(x)] = frame.indexes[static_cast<size_t>(y * frame.width + x)];
            }
            EGifPutLine(file, row.data(), frame.width);
        }
    }
    // Closing writes the trailer and frees the encoder, so out must not be returned before this.
    EGifCloseFile(file, &error);
    return out;
}

Frame solid(int left, int top, int width, int height, uint8_t index) {
    Frame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.indexes.assign(static_cast<size_t>(width * height), index);
    return frame;
}

bool write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace GifTestFiles
