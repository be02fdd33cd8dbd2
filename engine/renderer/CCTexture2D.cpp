/*
 * Holds a picture and tracks where its pixels are: in memory (pixels_), in a file to decode
 * (whenUsed_), behind a callback that draws them again (redraw_), on the GPU (readBack_) or in the
 * planes of a video frame (frame_). Taking a new picture drops the sources of the old one and
 * increases generation_. letUploadedPixelsGo and letPixelsGoToGpu free memory but leave
 * generation_ alone, because the picture is still the same. getPixels brings the pixels back
 * through decodeWhenUsed, or converts the planes to RGBA.
 */
#include "renderer/CCTexture2D.h"

#include <unistd.h>

#include "renderer/CCImage.h"
#include "renderer/CCVideoPicture.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstring>
#include <mutex>

namespace cocos2d {

namespace {

int bytesPerPixel(Texture2D::PixelFormat format) {
    switch (format) {
    case Texture2D::PixelFormat::RGBA8888:
    case Texture2D::PixelFormat::BGRA8888:
    case Texture2D::PixelFormat::AUTO:
        return 4;
    case Texture2D::PixelFormat::RGB888:
        return 3;
    case Texture2D::PixelFormat::AI88:
        return 2;
    case Texture2D::PixelFormat::A8:
    case Texture2D::PixelFormat::I8:
        return 1;
    default:
        return 0;
    }
}

// One answer for all textures to whether video planes can be drawn as they are. The reason is
// empty exactly when drawn is true; the accessors copy both out under the mutex.
struct PlanarDrawing {
    std::mutex mutex;
    bool drawn = false;
    std::string unsupported = "no GL context";
};

PlanarDrawing& planarDrawing() {
    static PlanarDrawing drawing;
    return drawing;
}

// Luma and chroma weights of a matrix: Kr, Kb.
void weights(Texture2D::ColourMatrix matrix, float& kr, float& kb) {
    // Green is not listed: colourConversion derives it as 1 - Kr - Kb, for BT.601 1 - 0.299 -
    // 0.114 = 0.587.
    switch (matrix) {
    case Texture2D::ColourMatrix::BT709: kr = 0.2126f; kb = 0.0722f; break;
    case Texture2D::ColourMatrix::BT2020: kr = 0.2627f; kb = 0.0593f; break;
    default: kr = 0.299f; kb = 0.114f; break;
    }
}

} // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() { av_frame_free(&frameStore_); }

bool Texture2D::initWithImage(Image* image) {
    return initWithImage(image, PixelFormat::RGBA8888);
}

bool Texture2D::initWithImage(Image* image, PixelFormat /*format*/) {
    if (!image || !image->getData()) {
        return false;
    }
    bool ok = initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, image->getWidth(),
                           image->getHeight(),
                           Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())));
    hasAlpha_ = image->hasAlpha();
    return ok;
}

void Texture2D::becomePicture(std::vector<unsigned char> pixels, std::string whenUsed, int pixelsWide, int pixelsHigh,
                              bool hasAlpha) {
    pixels_ = std::move(pixels);
    // Copied before whenUsed is moved from. whenUsed_ is used up by the first decode; this copy
    // lets letUploadedPixelsGo schedule the same file again.
    sourceFile_ = whenUsed;
    regions_.clear();
    whenUsed_ = std::move(whenUsed);
    redraw_ = nullptr;
    redrawWhenUsed_ = false;
    readBack_ = nullptr;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    contentSize_ = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    hasAlpha_ = hasAlpha;
    releaseVideoFrame();
    layout_ = PlaneLayout::NONE;
    ++generation_;
}

bool Texture2D::initWhenUsed(const std::string& fullPath, int pixelsWide, int pixelsHigh, bool hasAlpha) {
    if (fullPath.empty() || pixelsWide <= 0 || pixelsHigh <= 0) return false;
    // Nothing is opened here: the size is taken as given, and decodeWhenUsed later leaves the
    // texture without pixels if the file does not match it.
    becomePicture({}, fullPath, pixelsWide, pixelsHigh, hasAlpha);
    return true;
}

bool Texture2D::initTakingImage(Image* image, const std::string& sourceFile) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    const size_t bytes = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight()) * 4;
    // Only tightly packed RGBA can be taken over; any other length goes through the copying init,
    // which leaves sourceFile_ empty.
    if (static_cast<size_t>(image->getDataLen()) != bytes) return initWithImage(image);
    const int width = image->getWidth(), height = image->getHeight();
    const bool alpha = image->hasAlpha();
    becomePicture(image->releaseData(), std::string(), width, height, alpha);
    // Set last, as becomePicture has just replaced it with the empty path.
    sourceFile_ = sourceFile;
    return true;
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                             int pixelsHigh, const Size& contentSize) {
    const int bpp = bytesPerPixel(pixelFormat);
    if (!data || bpp == 0 || pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    const size_t count = static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh);
    // Surplus data is accepted and ignored, too little is refused: 2 x 2 pixels of RGB888 need 12
    // bytes. Nothing has changed when these checks fail, so the old picture stays.
    if (dataLen < 0 || static_cast<size_t>(dataLen) < count * static_cast<size_t>(bpp)) {
        return false;
    }
    const auto* in = static_cast<const unsigned char*>(data);
    pixels_.resize(count * 4);
    unsigned char* out = pixels_.data();
    switch (pixelFormat) {
    case PixelFormat::RGBA8888:
    case PixelFormat::AUTO:
        std::memcpy(out, in, count * 4);
        break;
    case PixelFormat::BGRA8888:
        for (size_t i = 0; i < count; ++i) {
            out[i * 4 + 0] = in[i * 4 + 2];
            out[i * 4 + 1] = in[i * 4 + 1];
            out[i * 4 + 2] = in[i * 4 + 0];
            out[i * 4 + 3] = in[i * 4 + 3];
        }
        break;
    case PixelFormat::RGB888:
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(out + i * 4, in + i * 3, 3);
            out[i * 4 + 3] = 0xFF;
        }
        break;
    case PixelFormat::AI88:
        for (size_t i = 0; i < count; ++i) {
            // Grey first, then alpha: in hex, 80 FF becomes 80 80 80 FF.
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = in[i * 2];
            out[i * 4 + 3] = in[i * 2 + 1];
        }
        break;
    case PixelFormat::A8:
        for (size_t i = 0; i < count; ++i) {
            // The byte is the alpha of a white pixel, not a grey: in hex, 40 becomes FF FF FF 40.
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = 0xFF;
            out[i * 4 + 3] = in[i];
        }
        break;
    case PixelFormat::I8:
        for (size_t i = 0; i < count; ++i) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = in[i];
            out[i * 4 + 3] = 0xFF;
        }
        break;
    default:
        return false;
    }
    tookPixels(pixelsWide, pixelsHigh, contentSize, pixelFormat != PixelFormat::RGB888 && pixelFormat != PixelFormat::I8);
    return true;
}

bool Texture2D::initTakingRgba(std::vector<unsigned char>& rgba, int pixelsWide, int pixelsHigh, Redraw redraw) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 ||
        rgba.size() != static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh) * 4) {
        return false;
    }
    pixels_ = std::move(rgba);
    // A moved-from vector has no guaranteed content; the swap leaves the caller's vector empty and
    // without memory.
    std::vector<unsigned char>().swap(rgba);
    tookPixels(pixelsWide, pixelsHigh, Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)), true);
    // Must follow tookPixels, which forgets any redraw callback.
    redraw_ = std::move(redraw);
    return true;
}

void Texture2D::forgetRedraw() {
    redraw_ = nullptr;
    redrawWhenUsed_ = false;
}

bool Texture2D::initWithRgbaRows(const unsigned char* rows, int rowBytes, int pixelsWide, int pixelsHigh) {
    // Rows may have padding: 270 pixels with rowBytes 1088 pass (1088 / 4 = 272), and 1080 bytes
    // of each row are copied. Dividing rowBytes avoids the int overflow that pixelsWide * 4 could
    // cause.
    if (!rows || pixelsWide <= 0 || pixelsHigh <= 0 || rowBytes / 4 < pixelsWide) return false;
    const size_t row = static_cast<size_t>(pixelsWide) * 4;
    pixels_.resize(row * static_cast<size_t>(pixelsHigh));
    for (int y = 0; y < pixelsHigh; ++y) {
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * row, rows + static_cast<size_t>(y) * rowBytes, row);
    }
    tookPixels(pixelsWide, pixelsHigh, Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)), true);
    return true;
}

// Common end of the inits that fill pixels_ themselves: it drops every other source of pixels and
// a held video frame, then marks a new picture through generation_.
void Texture2D::tookPixels(int pixelsWide, int pixelsHigh, const Size& contentSize, bool hasAlpha) {
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    contentSize_ = contentSize;
    hasAlpha_ = hasAlpha;
    whenUsed_.clear();
    sourceFile_.clear();
    regions_.clear();
    forgetRedraw();
    readBack_ = nullptr;
    releaseVideoFrame();
    layout_ = PlaneLayout::NONE;
    ++generation_;
}

bool Texture2D::swapPixels(std::vector<unsigned char>& pixels) {
    // Pixels the GPU alone has are not read back only to be replaced.
    if (readBack_) return false;
    if (pixelsToCome()) decodeWhenUsed();
    // Only an equal size is accepted, so the dimensions stay valid. The caller gets the old pixels
    // in its vector and can reuse that buffer.
    if (pixels_.empty() || pixels.size() != pixels_.size()) {
        return false;
    }
    pixels_.swap(pixels);
    // The file, the regions and the redraw callback describe the old picture; if kept, they could
    // bring it back in place of the new pixels.
    sourceFile_.clear();
    regions_.clear();
    forgetRedraw();
    ++generation_;
    return true;
}

uint32_t Texture2D::getPixelRGBA(int x, int y) const {
    // May decode or read back first. The result is 0xRRGGBBAA: bytes 12 34 56 FF give 0x123456FF.
    // Outside the picture, or without pixels, it is 0, the same value as transparent black.
    const std::vector<unsigned char>& pixels = getPixels();
    if (x < 0 || y < 0 || x >= pixelsWide_ || y >= pixelsHigh_ ||
        pixels.size() < static_cast<size_t>(pixelsWide_) * static_cast<size_t>(pixelsHigh_) * 4) {
        return 0;
    }
    const unsigned char* p = pixels.data() + (static_cast<size_t>(y) * pixelsWide_ + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Texture2D::decodeWhenUsed() {
    const size_t bytes = static_cast<size_t>(pixelsWide_) * static_cast<size_t>(pixelsHigh_) * 4;
    if (readBack_ || redrawWhenUsed_) {
        // Tried once, as a file is. Read back from the GPU, they stay in
        // memory until the renderer takes them again.
        const bool fromGpu = static_cast<bool>(readBack_);
        // readBack_ is moved out because it serves once; redraw_ is copied because
        // letUploadedPixelsGo can ask for it again. Both markers are reset before the call, so a
        // failure is not repeated at the next draw.
        const Redraw give = fromGpu ? std::move(readBack_) : redraw_;
        readBack_ = nullptr;
        redrawWhenUsed_ = false;
        std::vector<unsigned char> drawn = give ? give() : std::vector<unsigned char>();
        if (drawn.size() == bytes) {
            pixels_ = std::move(drawn);
        } else {
            std::fprintf(stderr, "Texture2D: its %d x %d pixels cannot be %s: drawn without pixels\n", pixelsWide_,
                         pixelsHigh_, fromGpu ? "read back from the GPU" : "drawn again");
        }
        return;
    }
    // Tried once: a file that failed stays without pixels instead of being
    // read again at every draw.
    const std::string path = std::move(whenUsed_);
    whenUsed_.clear();
    Image image;
    if (image.initWithImageFileOfSize(path, pixelsWide_, pixelsHigh_)) {
        // The alpha flag given to initWhenUsed gives way to what the decoder found. generation_
        // stays, since the picture has not changed, only arrived.
        hasAlpha_ = image.hasAlpha();
        pixels_ = image.releaseData();
    } else {
        std::fprintf(stderr, "Texture2D: %s does not decode to %d x %d: drawn without pixels\n", path.c_str(),
                     pixelsWide_, pixelsHigh_);
    }
}

const std::vector<unsigned char>& Texture2D::getPixels() const {
    // A const reader can fill pixels_ here, or converted_ below, without a lock, so threads
    // sharing a texture must take turns.
    if (pixelsToCome()) const_cast<Texture2D*>(this)->decodeWhenUsed();
    if (!isPlanar() || !frame_) return pixels_;
    // One conversion per generation. The mark is set even when the conversion fails; converted_
    // then stays all zeros, transparent black, until the picture changes.
    if (convertedGeneration_ == generation_) return converted_;
    // As the RGBA path converts (bilinear scaler, the picture's colours), so
    // a reader sees what that path would have shown.
    const auto format = static_cast<AVPixelFormat>(frame_->format);
    SwsContext* scaler = sws_getContext(pixelsWide_, pixelsHigh_, format, pixelsWide_, pixelsHigh_, AV_PIX_FMT_RGBA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    converted_.assign(static_cast<size_t>(pixelsWide_) * static_cast<size_t>(pixelsHigh_) * 4, 0);
    if (scaler) {
        const int space = matrix_ == ColourMatrix::BT709    ? SWS_CS_ITU709
                          : matrix_ == ColourMatrix::BT2020 ? SWS_CS_BT2020
                                                            : SWS_CS_DEFAULT;
        // swscale already takes YUVJ420P as full range and uses BT.601 by default, so a BT.601
        // picture needs this only when it is full range in another format.
        if (space != SWS_CS_DEFAULT || (fullRange_ && format != AV_PIX_FMT_YUVJ420P)) {
            int* inverse = nullptr;
            int* table = nullptr;
            int sourceRange = 0, targetRange = 0, brightness = 0, contrast = 0, saturation = 0;
            // The setter replaces all the details at once, so the present ones are read first and
            // only the source matrix and range are changed.
            if (sws_getColorspaceDetails(scaler, &inverse, &sourceRange, &table, &targetRange, &brightness, &contrast,
                                         &saturation) >= 0) {
                sws_setColorspaceDetails(scaler, sws_getCoefficients(space), fullRange_ ? 1 : 0, table, targetRange,
                                         brightness, contrast, saturation);
            }
        }
        // Into FFmpeg's own buffer (the scaler writes whole blocks of
        // pixels), then copied into the tight rows the texture's pixels are.
        AVFrame* rgba = av_frame_alloc();
        if (reuseVideoPicture(rgba, AV_PIX_FMT_RGBA, pixelsWide_, pixelsHigh_)) {
            sws_scale(scaler, frame_->data, frame_->linesize, 0, pixelsHigh_, rgba->data, rgba->linesize);
            const size_t row = static_cast<size_t>(pixelsWide_) * 4;
            for (int y = 0; y < pixelsHigh_; ++y) {
                std::memcpy(converted_.data() + static_cast<size_t>(y) * row,
                            rgba->data[0] + static_cast<size_t>(y) * static_cast<size_t>(rgba->linesize[0]), row);
            }
        }
        av_frame_free(&rgba);
        sws_freeContext(scaler);
    }
    convertedGeneration_ = generation_;
    return converted_;
}

bool Texture2D::takeVideoFrame(AVFrame* frame) {
    if (!frame || frame->width <= 0 || frame->height <= 0 || !frame->data[0]) return false;
    PlaneLayout layout;
    switch (frame->format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: layout = PlaneLayout::I420; break;
    case AV_PIX_FMT_NV12: layout = PlaneLayout::NV12; break;
    default: return false;
    }
    // frameStore_ is allocated once and reused for later frames. Up to here a refusal has changed
    // neither the picture nor the caller's frame.
    if (!frameStore_ && !(frameStore_ = av_frame_alloc())) return false;
    // av_frame_move_ref overwrites its target without releasing it, so the old picture's buffers
    // must go first. Afterwards the caller's frame is blank, but still the caller's to free.
    av_frame_unref(frameStore_);
    av_frame_move_ref(frameStore_, frame);
    frame_ = frameStore_;
    layout_ = layout;
    // The picture's own colour: what it says, and for a picture that says
    // nothing what the decoders and the RGBA conversion assume (BT.601,
    // limited range), so both ways show it alike.
    switch (frame_->colorspace) {
    case AVCOL_SPC_BT709: matrix_ = ColourMatrix::BT709; break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: matrix_ = ColourMatrix::BT2020; break;
    default: matrix_ = ColourMatrix::BT601; break;
    }
    fullRange_ = frame_->color_range == AVCOL_RANGE_JPEG || frame_->format == AV_PIX_FMT_YUVJ420P;
    pixelsWide_ = frame_->width;
    pixelsHigh_ = frame_->height;
    contentSize_ = Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_));
    hasAlpha_ = false;
    // Its planes are the picture now: the RGBA buffer goes, not only its contents.
    std::vector<unsigned char>().swap(pixels_);
    whenUsed_.clear();
    sourceFile_.clear();
    regions_.clear();
    forgetRedraw();
    readBack_ = nullptr;
    ++generation_;
    return true;
}

void Texture2D::letPixelsGoToGpu(Redraw readBack) {
    // From here getPixels obtains the pixels through the callback, so a texture that has none in
    // memory to give up is left as it is.
    if (!readBack || isPlanar() || pixelsToCome() || pixels_.empty()) return;
    std::vector<unsigned char>().swap(pixels_);
    readBack_ = std::move(readBack);
}

void Texture2D::letUploadedPixelsGo() {
    if (!isStillPicture() || pixels_.empty()) return;
    std::vector<unsigned char>().swap(pixels_);
    // A file wins over the redraw callback. The choice is only noted here; decodeWhenUsed acts on
    // it when the pixels are next asked for.
    if (!sourceFile_.empty()) {
        whenUsed_ = sourceFile_;
    } else {
        redrawWhenUsed_ = true;
    }
}

void Texture2D::keepPixelsFromNowOn() {
    if (isPlanar() || readBack_) return;
    // The pixels must be in memory before both sources are forgotten, or nothing could produce
    // them any more.
    if (pixelsToCome()) decodeWhenUsed();
    sourceFile_.clear();
    whenUsed_.clear();
    forgetRedraw();
}

bool Texture2D::canUploadAgain() const {
    if (isPlanar() || readBack_) return false;
    if (redrawWhenUsed_) return static_cast<bool>(redraw_);
    // Answers without decoding: a readable file counts, though it may still turn out not to have
    // the expected size.
    if (!whenUsed_.empty()) return ::access(whenUsed_.c_str(), R_OK) == 0;
    return !pixels_.empty();
}

bool Texture2D::setRegions(std::vector<Region> regions) {
    regions_.clear();
    if (isPlanar() || regions.empty()) return false;
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        // Subtracting avoids the overflow that x + width could cause. In a picture 100 wide, x 60
        // with width 40 fits and x 61 does not. The old regions are gone even when the new list is
        // refused.
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x > pixelsWide_ - r.width ||
            r.y > pixelsHigh_ - r.height || r.file.empty()) {
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            const Region& o = regions[j];
            // The ranges are half-open, so regions that only touch pass, such as x 0 to 32 beside
            // x 32 to 64.
            if (r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height) {
                return false;
            }
        }
    }
    regions_ = std::move(regions);
    return true;
}

std::vector<unsigned char> Texture2D::decodeRegion(size_t index) const {
    if (index >= regions_.size()) return {};
    const Region& region = regions_[index];
    const size_t stride = static_cast<size_t>(pixelsWide_) * 4, row = static_cast<size_t>(region.width) * 4;
    // Pixels in memory are cut out directly: in a picture 100 wide, a region at x 8 and 4 wide
    // starts 32 bytes into each 400-byte row and takes 16. Otherwise only the region's own file is
    // decoded, not the whole picture.
    if (pixels_.size() == stride * static_cast<size_t>(pixelsHigh_)) {
        std::vector<unsigned char> rows(row * static_cast<size_t>(region.height));
        for (int y = 0; y < region.height; ++y) {
            const unsigned char* from =
                pixels_.data() + stride * static_cast<size_t>(region.y + y) + static_cast<size_t>(region.x) * 4;
            std::copy(from, from + row, rows.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
        }
        return rows;
    }
    Image image;
    if (image.initWithImageFileOfSize(region.file, region.width, region.height)) return image.releaseData();
    std::fprintf(stderr, "Texture2D: the region %s does not decode to %d x %d\n", region.file.c_str(), region.width,
                 region.height);
    return {};
}

void Texture2D::releaseVideoFrame() {
    if (!frame_) return;
    // Drops the picture's buffers but keeps frameStore_ itself for the next takeVideoFrame.
    av_frame_unref(frame_);
    frame_ = nullptr;
}

void Texture2D::getColourConversion(float matrix[9], float offset[3]) const {
    colourConversion(matrix_, fullRange_, matrix, offset);
}

void Texture2D::colourConversion(ColourMatrix colours, bool fullRange, float matrix[9], float offset[3]) {
    float kr = 0, kb = 0;
    weights(colours, kr, kb);
    const float kg = 1.0f - kr - kb;
    // Plane values arrive as 0..1 of 255.
    const float luma = fullRange ? 1.0f : 255.0f / 219.0f;
    const float chroma = fullRange ? 1.0f : 255.0f / 224.0f;
    // The plane values of black and of neutral chroma, to be taken off before the matrix is
    // applied.
    offset[0] = fullRange ? 0.0f : 16.0f / 255.0f;
    offset[1] = offset[2] = 128.0f / 255.0f;
    // Columns: the weights of y, of u, of v in (r, g, b).
    const float column[9] = {luma, luma, luma,
                             0.0f, -chroma * 2.0f * kb * (1.0f - kb) / kg, chroma * 2.0f * (1.0f - kb),
                             chroma * 2.0f * (1.0f - kr), -chroma * 2.0f * kr * (1.0f - kr) / kg, 0.0f};
    // For limited-range BT.601 the columns are about (1.164, 1.164, 1.164), (0, -0.392, 2.017) and
    // (1.596, -0.813, 0).
    std::memcpy(matrix, column, sizeof column);
}

void Texture2D::setPlanesDrawn(bool drawn, const std::string& whyNot) {
    PlanarDrawing& drawing = planarDrawing();
    std::lock_guard<std::mutex> lock(drawing.mutex);
    drawing.drawn = drawn;
    // A caller that gives no reason gets the default one, so planes that are not drawn never come
    // with an empty reason.
    drawing.unsupported = drawn ? std::string() : (whyNot.empty() ? "no GL context" : whyNot);
}

bool Texture2D::arePlanesDrawn() {
    PlanarDrawing& drawing = planarDrawing();
    std::lock_guard<std::mutex> lock(drawing.mutex);
    return drawing.drawn;
}

std::string Texture2D::planesUnsupportedReason() {
    PlanarDrawing& drawing = planarDrawing();
    std::lock_guard<std::mutex> lock(drawing.mutex);
    return drawing.unsupported;
}

std::string Texture2D::getDescription() const {
    return "<Texture2D | " + std::to_string(pixelsWide_) + " x " + std::to_string(pixelsHigh_) + ">";
}

} // namespace cocos2d
