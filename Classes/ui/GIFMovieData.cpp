/*
 * Reads a GIF held in memory through giflib into a list of frames, then builds the picture of a
 * chosen frame on a canvas. Opening resets the playback state and decodes every record at once;
 * extension blocks wait in a pending list until the image that follows takes them. Selecting a
 * frame only moves currentIndex, and the drawing happens in getBitmap, which continues from
 * lastIndex when it can and replays from frame 0 otherwise. Canvas, backup and lastIndex must
 * therefore change together, because each frame is drawn over what the one before left behind.
 */
#include "ui/GIFMovieData.h"

#include "renderer/CCImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kGraphicControl = 0xF9;
constexpr int kMinimumDelayMs = 50;

// Copying bytes instead of shifting keeps red first in memory whatever the machine's byte order,
// as the Bitmap layout requires.
uint32_t packColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

// Colour channels scaled by alpha, as the canvas keeps a partly transparent
// clearing colour.
uint32_t premultiplied(uint32_t colour) {
    // A channel of 200 with alpha 128 becomes 200 * 128 / 256 = 100. The clearing colours used
    // here are either 0 or fully opaque, and both come out unchanged, so the first fill matches
    // the raw clearColour that disposePrevious writes.
    uint8_t bytes[4];
    std::memcpy(bytes, &colour, sizeof(bytes));
    if (bytes[3] < 255) {
        for (int i = 0; i < 3; ++i) {
            bytes[i] = static_cast<uint8_t>(bytes[i] * bytes[3] / 256);
        }
    }
    return packColour(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// What a frame's graphic control blocks say about drawing and removing it. The index -1 matches no
// raster value, so a frame without transparency skips no pixel on that account.
struct FrameLook {
    bool transparent = false;
    int disposal = 0;
    bool selfClearing = false;
    int transparentIndex = -1;
};

FrameLook lookOf(const GIFMovieData::Frame& frame) {
    FrameLook look;
    for (const auto& extension : frame.extensions) {
        if (extension.function != kGraphicControl || extension.bytes.size() != 4) {
            continue;
        }
        // The lowest bit marks transparency and the next three above bit 1 hold the disposal.
        // Flags of 9 (binary 1001) give transparent = true and disposal = (9 >> 2) & 7 = 2.
        const uint8_t flags = extension.bytes[0];
        look.transparent = (flags & 1) != 0;
        look.disposal = (flags >> 2) & 7;
        if (look.disposal == 2 || look.disposal == 3) {
            look.selfClearing = true;
        }
        if (flags & 1) {
            look.transparentIndex = extension.bytes[3];
        }
    }
    return look;
}

// Copies the colours out, since giflib frees its own maps when the file is closed and the frames
// are drawn long after that.
void copyTable(const ColorMapObject* map, GIFMovieData::ColourTable& table) {
    table.bitsPerPixel = map->BitsPerPixel;
    table.colours.clear();
    const int count = std::max(0, std::min(map->ColorCount, 256));
    for (int i = 0; i < count; ++i) {
        table.colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    }
}

// The range test comes first so the shift stays small. A table of 3 bits must hold exactly 8
// colours; drawFrame paints nothing with one that fails.
bool validTable(const GIFMovieData::ColourTable& table) {
    return table.bitsPerPixel >= 1 && table.bitsPerPixel <= 8 &&
           table.colours.size() == (static_cast<size_t>(1) << table.bitsPerPixel);
}

// Lets unique_ptr close the giflib handle on each way out of decode, early error returns included.
struct GifCloser {
    void operator()(GifFileType* file) const {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

} // namespace

bool Bitmap::allocate(int w, int h) {
    // The product is taken in 64 bits so that large sides cannot overflow before the comparison.
    // 4096 x 1024 reaches the limit exactly and passes; 4096 x 4096 does not.
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > GIFMovieData::kMaxPixels) {
        width = height = 0;
        pixels.clear();
        return false;
    }
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    return true;
}

void Bitmap::swap(Bitmap& other) {
    std::swap(width, other.width);
    std::swap(height, other.height);
    pixels.swap(other.pixels);
}

GIFMovieData::GIFMovieData() = default;
GIFMovieData::~GIFMovieData() = default;

// giflib's read callback; UserData is the Input that decode hands to DGifOpen. Near the end it
// returns fewer bytes than asked, which giflib treats as a read error, and position never passes
// the size, so the subtraction below cannot wrap.
int GIFMovieData::readInput(GifFileType* file, unsigned char* out, int count) {
    auto* in = static_cast<Input*>(file->UserData);
    if (!in || count <= 0) {
        return 0;
    }
    const size_t left = in->bytes.size() - in->position;
    const size_t n = std::min(static_cast<size_t>(count), left);
    std::memcpy(out, in->bytes.data() + in->position, n);
    in->position += n;
    return static_cast<int>(n);
}

bool GIFMovieData::openFromPath(const std::string& path) {
    std::vector<unsigned char> bytes = cocos2d::Image::readFileBytes(path);
    if (bytes.empty()) {
        error = "cannot read " + path;
        return false;
    }
    return openFromBytes(bytes.data(), bytes.size());
}

bool GIFMovieData::openFromBytes(const unsigned char* bytes, size_t count) {
    // Both indexes go back to -1 and the canvas becomes invalid, so the next getBitmap allocates
    // again and starts at frame 0 instead of building on the previous movie.
    decoded = false;
    frames.clear();
    currentIndex = lastIndex = -1;
    canvas = Bitmap();
    if (!bytes || count == 0 || count > kMaxFileBytes) {
        error = "no GIF data or too much of it";
        return false;
    }
    input.bytes.assign(bytes, bytes + count);
    input.position = 0;
    decoded = decode();
    // The frames own copies of all they need, so the file bytes are released at once;
    // shrink_to_fit asks for the capacity back too.
    input.bytes.clear();
    input.bytes.shrink_to_fit();
    // Decoding is all or nothing: damage in a late record also drops the frames read before it.
    if (!decoded) {
        frames.clear();
    }
    return decoded;
}

bool GIFMovieData::decode() {
    int openError = 0;
    std::unique_ptr<GifFileType, GifCloser> file(DGifOpen(&input, &GIFMovieData::readInput, &openError));
    if (!file) {
        error = "not a GIF file";
        return false;
    }
    screenWidth = file->SWidth;
    screenHeight = file->SHeight;
    if (screenWidth < 1 || screenHeight < 1 || screenWidth > kMaxSide || screenHeight > kMaxSide ||
        static_cast<int64_t>(screenWidth) * screenHeight > kMaxPixels) {
        error = "logical screen out of bounds";
        return false;
    }
    const int64_t screenPixels = static_cast<int64_t>(screenWidth) * screenHeight;
    backgroundIndex = file->SBackGroundColor;
    hasGlobalTable = file->SColorMap != nullptr;
    if (hasGlobalTable) {
        copyTable(file->SColorMap, globalTable);
    }

    std::vector<Extension> pending;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file.get(), &type) == GIF_ERROR) {
            error = "damaged record";
            return false;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            break;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            if (!readExtension(file.get(), pending)) return false;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            // The extensions read since the last image belong to this one.
            if (!readImage(file.get(), screenPixels, pending)) return false;
            // readImage has moved the list away, and a moved-from vector has no promised content;
            // clearing it makes sure the next image starts with no extensions.
            pending.clear();
        }
    }
    return true;
}

bool GIFMovieData::readExtension(GifFileType* file, std::vector<Extension>& pending) {
    int function = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(file, &function, &block) == GIF_ERROR) {
        error = "damaged extension";
        return false;
    }
    bool first = true;
    while (block) {
        // The first byte of a giflib block is its length and the data follows, so a block starting
        // with 4 yields 4 bytes. Only the first block carries the function code; the 0 on later
        // ones keeps them from being taken for a graphic control.
        pending.push_back({first ? function : 0, std::vector<uint8_t>(block + 1, block + 1 + block[0])});
        first = false;
        if (DGifGetExtensionNext(file, &block) == GIF_ERROR) {
            error = "damaged extension";
            return false;
        }
    }
    return true;
}

bool GIFMovieData::readImage(GifFileType* file, int64_t screenPixels, std::vector<Extension>& pending) {
    if (DGifGetImageDesc(file) == GIF_ERROR) {
        error = "damaged image descriptor";
        return false;
    }
    const GifImageDesc& desc = file->Image;
    const int64_t area = static_cast<int64_t>(desc.Width) * desc.Height;
    if (desc.Width < 1 || desc.Height < 1 || desc.Width > kMaxSide || desc.Height > kMaxSide || area > kMaxPixels) {
        error = "image rectangle out of bounds";
        return false;
    }
    // The budget counts whole screens, not image rectangles. With a 2048 x 2048 screen it is used
    // up by 32 frames and the 33rd is refused.
    if (static_cast<int>(frames.size()) >= kMaxFrames ||
        screenPixels * static_cast<int64_t>(frames.size() + 1) > kMaxTotalPixels) {
        error = "too many frames";
        return false;
    }
    Frame frame;
    frame.left = desc.Left;
    frame.top = desc.Top;
    frame.width = desc.Width;
    frame.height = desc.Height;
    if (desc.ColorMap) {
        frame.hasLocalTable = true;
        copyTable(desc.ColorMap, frame.localTable);
    }
    frame.raster.assign(static_cast<size_t>(area), 0);
    const auto readRow = [&](int row) {
        return DGifGetLine(file, frame.raster.data() + static_cast<size_t>(row) * frame.width, frame.width) !=
               GIF_ERROR;
    };
    bool ok = true;
    // Rows of an interlaced image arrive in four passes and are stored at their final place. For a
    // height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (desc.Interlace) {
        static const int kStart[] = {0, 4, 2, 1};
        static const int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4 && ok; ++pass) {
            for (int row = kStart[pass]; row < frame.height && ok; row += kStep[pass]) {
                ok = readRow(row);
            }
        }
    } else {
        for (int row = 0; row < frame.height && ok; ++row) {
            ok = readRow(row);
        }
    }
    if (!ok) {
        error = "damaged raster data";
        return false;
    }
    frame.extensions = std::move(pending);
    frames.push_back(std::move(frame));
    return true;
}

int GIFMovieData::getFrameCount() const { return static_cast<int>(frames.size()); }

// The delay is stored low byte first in hundredths of a second: bytes 10 and 0 give 100 ms, while
// 2 and 0 give 20 ms, raised to 50. A bad index or a frame without a usable control block gets the
// minimum as well.
int GIFMovieData::getFrameDelay(int index) const {
    if (index < 0 || index >= getFrameCount()) {
        return kMinimumDelayMs;
    }
    for (const auto& extension : frames[static_cast<size_t>(index)].extensions) {
        if (extension.function == kGraphicControl) {
            if (extension.bytes.size() < 4) {
                return kMinimumDelayMs;
            }
            const int delay = (extension.bytes[2] * 256 + extension.bytes[1]) * 10;
            return std::max(delay, kMinimumDelayMs);
        }
    }
    return kMinimumDelayMs;
}

bool GIFMovieData::getInfo(Info* info) {
    if (!decoded || !info) {
        return false;
    }
    info->duration = 0;
    for (int i = 0; i < getFrameCount(); ++i) {
        info->duration += static_cast<unsigned>(getFrameDelay(i));
    }
    info->width = screenWidth;
    info->height = screenHeight;
    info->opaque = false;
    return true;
}

// Walks the running sum of delays, each frame including its end time. With delays of 100 and 50
// ms, time 100 selects frame 0 and 101 selects frame 1. Times past the total stay on the last
// frame, so looping is up to the caller.
bool GIFMovieData::setTime(unsigned ms) {
    const int count = getFrameCount();
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += static_cast<unsigned>(getFrameDelay(i));
        if (sum >= ms) {
            currentIndex = i;
            return i != lastIndex;
        }
    }
    currentIndex = count - 1;
    return true;
}

bool GIFMovieData::composeFrame(int index) {
    if (index < 0 || index >= getFrameCount()) {
        return false;
    }
    currentIndex = index;
    // Null skips the copy; the result is read through getCanvas.
    return getBitmap(nullptr);
}

bool GIFMovieData::getBitmap(Bitmap* out) {
    const int count = getFrameCount();
    if (!decoded || count == 0 || screenWidth < 1 || screenHeight < 1) {
        return false;
    }
    // When the selected frame is already on the canvas, nothing is redrawn and only the copy below
    // is made.
    if (lastIndex != currentIndex || !canvas.isValid()) {
        int start = lastIndex + 1;
        if (lastIndex < 0 || !canvas.isValid()) {
            if (!canvas.allocate(screenWidth, screenHeight) || !backup.allocate(screenWidth, screenHeight)) {
                return false;
            }
            start = 0;
        }
        const int end = std::clamp(currentIndex, 0, count - 1);
        // Frames cannot be undone, so going back means replaying. From lastIndex 5 to frame 2,
        // start is 6, beyond end, and composition begins again at 0.
        if (start > end) {
            start = 0; // the animation wrapped
        }
        uint32_t background = 0;
        if (hasGlobalTable && backgroundIndex >= 0 && backgroundIndex < static_cast<int>(globalTable.colours.size())) {
            const Colour& c = globalTable.colours[static_cast<size_t>(backgroundIndex)];
            background = packColour(c.r, c.g, c.b, 255);
        }
        for (int i = start; i <= end; ++i) {
            const Frame& frame = frames[static_cast<size_t>(i)];
            // Frame 0 wipes both bitmaps. Filling the backup as well gives a first frame with
            // disposal 3 something to be restored to, as disposePrevious does not run for it.
            if (i == 0) {
                clearColour = (!lookOf(frame).transparent && hasGlobalTable) ? background : 0;
                const uint32_t fill = premultiplied(clearColour);
                std::fill(canvas.pixels.begin(), canvas.pixels.end(), fill);
                std::fill(backup.pixels.begin(), backup.pixels.end(), fill);
            } else {
                disposePrevious(i, clearColour);
            }
            // A frame passed over on the way to the target is not drawn if its disposal would
            // remove it again. The target itself is always drawn.
            if (i == end || !lookOf(frame).selfClearing) {
                drawFrame(frame);
            }
        }
        lastIndex = end;
    }
    if (out && out != &canvas) {
        *out = canvas;
    }
    return true;
}

// Runs before the current frame is drawn: first it removes the previous frame as its disposal
// asks, then it saves the canvas if the current one will need restoring. The order matters, since
// the backup must not contain the frame being removed. The caller passes current >= 1.
void GIFMovieData::disposePrevious(int current, uint32_t clear) {
    const Frame& previous = frames[static_cast<size_t>(current - 1)];
    const Frame& frame = frames[static_cast<size_t>(current)];
    const FrameLook before = lookOf(previous);
    const FrameLook now = lookOf(frame);
    if (before.disposal == 2 || before.disposal == 3) {
        const bool covers = frame.left <= previous.left && frame.top <= previous.top &&
                            frame.left + frame.width >= previous.left + previous.width &&
                            frame.top + frame.height >= previous.top + previous.height;
        // Removal is skipped when the new frame has no transparency and its rectangle contains the
        // old one, as it is expected to paint over that area.
        if (now.transparent || !covers) {
            if (before.disposal == 2) {
                // Clamping keeps the fill inside the canvas, because image rectangles are not
                // checked against the screen when read. On a canvas 100 wide, a frame at left 90
                // with width 30 clears columns 90 to 99.
                const int x0 = std::clamp(previous.left, 0, canvas.width);
                const int y0 = std::clamp(previous.top, 0, canvas.height);
                const int x1 = std::clamp(previous.left + previous.width, 0, canvas.width);
                const int y1 = std::clamp(previous.top + previous.height, 0, canvas.height);
                for (int y = y0; y < y1; ++y) {
                    auto row = canvas.pixels.begin() + static_cast<ptrdiff_t>(y) * canvas.width;
                    std::fill(row + x0, row + x1, clear);
                }
            } else {
                // Swapping avoids a copy. The backup then holds the discarded picture, which is
                // harmless because a frame with disposal 3 refreshes it below before it is needed
                // again.
                canvas.swap(backup);
            }
        }
    }
    if (now.disposal == 3) {
        backup = canvas;
    }
}

void GIFMovieData::drawFrame(const Frame& frame) {
    // A local table takes precedence over the global one. With neither, the canvas keeps what
    // disposal left.
    const ColourTable* table = frame.hasLocalTable ? &frame.localTable : (hasGlobalTable ? &globalTable : nullptr);
    if (!table || !validTable(*table)) {
        return;
    }
    const int transparentIndex = lookOf(frame).transparentIndex;
    const int count = static_cast<int>(table->colours.size());
    for (int y = 0; y < frame.height; ++y) {
        const int cy = frame.top + y;
        if (cy >= canvas.height) {
            break;
        }
        const uint8_t* source = frame.raster.data() + static_cast<size_t>(y) * frame.width;
        uint32_t* target = canvas.pixels.data() + static_cast<size_t>(cy) * canvas.width;
        for (int x = 0; x < frame.width; ++x) {
            const int cx = frame.left + x;
            if (cx >= canvas.width) {
                break;
            }
            const int index = source[x];
            // Transparent pixels let the earlier picture show through. Indexes beyond the table
            // are skipped too: with 4 colours, a raster value of 5 leaves its pixel alone and
            // avoids a read past the end.
            if (index == transparentIndex || index >= count) {
                continue;
            }
            const Colour& c = table->colours[static_cast<size_t>(index)];
            target[cx] = packColour(c.r, c.g, c.b, 255);
        }
    }
}
