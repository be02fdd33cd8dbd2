#pragma once

#include "base/CCRef.h"
#include "math/CCGeometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AVFrame;

namespace cocos2d {

class Image;

// A picture ready for drawing. Headless it holds its RGBA8888 pixels in CPU
// memory; a renderer uploads them and re-uploads whenever getGeneration()
// moves on (the video picture is re-initialised every frame).
//
// A video picture may instead be its decoder's planes (takeVideoFrame): the
// decoder's reference-counted frame, never copied: the renderer uploads its
// planes once and draws them through a shader that converts them with the
// picture's own colour matrix and range. The frame goes back to its decoder
// when the next picture takes its place (or the texture goes); until then a
// reader (a screenshot, a test) can have its RGBA pixels, which getPixels
// converts on the CPU when asked, exactly as the RGBA path converts.
class Texture2D : public Ref {
public:
    // How the planes of a video picture lie.
    enum class PlaneLayout { NONE, I420, NV12 };
    enum class ColourMatrix { BT601, BT709, BT2020 };
    enum class PixelFormat { AUTO, RGBA8888, RGB888, BGRA8888, A8, I8, AI88, DEFAULT = RGBA8888, NONE = -1 };

    Texture2D();
    ~Texture2D() override;

    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    // The image's pixels themselves, without a copy (the image is left
    // empty): a sheet of 4096 x 2048 is 32 MB the start does not copy. A
    // picture of a file names it: its pixels then go once they are on the
    // GPU, and come again from the file when wanted (letUploadedPixelsGo).
    bool initTakingImage(Image* image, const std::string& sourceFile = std::string());
    // Draws a texture's pixels again, pixelsWide x pixelsHigh RGBA; empty
    // when they can no longer be drawn as they were.
    using Redraw = std::function<std::vector<unsigned char>()>;
    // RGBA pixels of that size themselves, without a copy (the vector is
    // left empty): a label's text. Given a way to draw them again, they go
    // once they are on the GPU, as a file's do, and are drawn again when
    // wanted (a reader, a context made anew).
    bool initTakingRgba(std::vector<unsigned char>& rgba, int pixelsWide, int pixelsHigh, Redraw redraw = Redraw());
    // What drew the pixels is gone: the pixels held stay, those let go are
    // not drawn again (a reader then sees none).
    void forgetRedraw();
    // A picture file of this size whose pixels are decoded when first
    // wanted (getPixels: the renderer's upload, a reader). A file that then
    // does not decode to that size leaves the texture without pixels (it
    // draws nothing) and says so in the log.
    bool initWhenUsed(const std::string& fullPath, int pixelsWide, int pixelsHigh, bool hasAlpha);
    // data holds pixelsWide x pixelsHigh pixels of pixelFormat; they are
    // converted and kept as RGBA8888. False when data is shorter than that.
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                      int pixelsHigh, const Size& contentSize);
    // RGBA8888 rows `rowBytes` apart (a decoder's picture, whose rows are
    // aligned and longer than its pixels), kept as tight rows; the content
    // size is the pixel size. False when a row is shorter than its pixels.
    bool initWithRgbaRows(const unsigned char* rows, int rowBytes, int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    const Size& getContentSize() const { return contentSize_; }
    Size getContentSizeInPixels() const { return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)); }
    PixelFormat getPixelFormat() const { return PixelFormat::RGBA8888; }
    bool hasPremultipliedAlpha() const { return false; }
    bool hasAlpha() const { return hasAlpha_; }

    // The RGBA pixels, top row first (a video picture's converted when asked).
    const std::vector<unsigned char>& getPixels() const;
    // Exchanges the pixels with a buffer of exactly the same size, without a
    // copy, and moves the generation on (the video picture hands over its
    // newest frame this way and gets the old one back to fill next). False,
    // and nothing changes, when the sizes differ or the texture is empty.
    bool swapPixels(std::vector<unsigned char>& pixels);
    // RGBA of one pixel, (0, 0) the top-left; zero outside the picture.
    uint32_t getPixelRGBA(int x, int y) const;
    uint64_t getGeneration() const { return generation_; }

    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

    // Hooks a renderer uses to keep its GPU object beside this texture.
    void setBackendHandle(uintptr_t handle, uint64_t uploadedGeneration) { backend_ = handle; uploaded_ = uploadedGeneration; }
    uintptr_t getBackendHandle() const { return backend_; }
    uint64_t getUploadedGeneration() const { return uploaded_; }
    // The renderer has the pixels on the GPU: a picture of one of the
    // program's files lets its own copy go (the GPU's is the one drawn) and
    // decodes the file again should its pixels be read or uploaded anew;
    // pixels with a way to draw them again go the same way. Other pictures
    // keep theirs.
    void letUploadedPixelsGo();
    // A still picture: its pixels come again from its file or its redraw
    // (those that letUploadedPixelsGo lets go).
    // What its pixels come from again (its file, the file a copy of it was
    // drawn from) is about to go: they come now if they are not at hand and
    // stay from then on, read or drawn again from nothing (they go with the
    // texture). Pixels only the GPU has, or a video's, are left as they are.
    void keepPixelsFromNowOn();
    bool isStillPicture() const { return (!sourceFile_.empty() || static_cast<bool>(redraw_)) && !isPlanar(); }
    // Whether its pixels are at hand or can come again (a file still there
    // to decode, a text to draw again): a renderer may then let its GPU
    // copy go and upload it anew when the picture is drawn again.
    bool canUploadAgain() const;
    // Bytes of pixels this texture holds in memory itself (not the GPU's).
    size_t getHeldPixelBytes() const { return pixels_.capacity(); }
    // The pixels as they are, on the GPU alone: a renderer that has them
    // there takes this texture's copy in memory (a web page's picture at
    // rest), and `readBack` gives them back when they are wanted (a
    // reader) or before the GPU's copy goes. Meanwhile the texture cannot
    // be uploaded again from memory; new pixels end it. The renderer's
    // thread only.
    void letPixelsGoToGpu(Redraw readBack);
    bool arePixelsOnGpuAlone() const { return static_cast<bool>(readBack_); }

    // A renderer's reference (the GPU's copy, a frame's sum), told apart
    // from those of the nodes and caches that show the picture: a texture
    // that only renderers and a cache hold is shown nowhere.
    void holdForDrawing() {
        retain();
        ++drawingHolds_;
    }
    void releaseFromDrawing() {
        --drawingHolds_;
        release();
    }
    unsigned int getDrawingHolds() const { return drawingHolds_; }

    std::string getDescription() const;

    // ----- a sheet's regions -----
    // A sprite sheet whose frames lie in regions, each also a picture file
    // of its own (the sheet's pixels in that rectangle, (x, y) its top-left):
    // a renderer then uploads only the regions it draws. False, and none
    // kept, when one leaves the picture or two overlap.
    struct Region {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::string file;
    };
    bool setRegions(std::vector<Region> regions);
    const std::vector<Region>& getRegions() const { return regions_; }
    // The region's RGBA pixels: the sheet's own where they are in memory,
    // else decoded from the region's file. Empty (and said in the log) when
    // the file does not decode to the region's size.
    std::vector<unsigned char> decodeRegion(size_t index) const;

    // ----- video pictures as planes -----
    // Takes the frame's references (the caller's frame is left empty) when
    // it is YUV 4:2:0 of 8 bits or NV12; false, and the frame untouched,
    // otherwise. The picture it replaces goes back to its decoder.
    bool takeVideoFrame(AVFrame* frame);
    bool isPlanar() const { return layout_ != PlaneLayout::NONE; }
    PlaneLayout getPlaneLayout() const { return layout_; }
    ColourMatrix getColourMatrix() const { return matrix_; }
    bool isFullRange() const { return fullRange_; }
    // The picture's frame, for the renderer's upload; null when not planar.
    const AVFrame* getVideoFrame() const { return frame_; }
    // rgb = matrix * ((y, u, v) - offset): the colour conversion of the
    // picture's matrix and range for plane values of 0..1, `matrix` column
    // by column; colourConversion gives it for any matrix and range.
    void getColourConversion(float matrix[9], float offset[3]) const;
    static void colourConversion(ColourMatrix colours, bool fullRange, float matrix[9], float offset[3]);

    // Whether the renderer of the moment draws planes (set by it); where it
    // does not, video pictures are converted to RGBA on the CPU, and the
    // reason says why (for the log).
    static void setPlanesDrawn(bool drawn, const std::string& whyNot = std::string());
    static bool arePlanesDrawn();
    static std::string planesUnsupportedReason();

private:
    std::vector<unsigned char> pixels_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    Size contentSize_;
    bool hasAlpha_ = true;
    bool antiAlias_ = true;
    unsigned int drawingHolds_ = 0;
    uint64_t generation_ = 0;
    uintptr_t backend_ = 0;
    uint64_t uploaded_ = 0;

    PlaneLayout layout_ = PlaneLayout::NONE;
    ColourMatrix matrix_ = ColourMatrix::BT601;
    bool fullRange_ = false;
    void releaseVideoFrame();
    // A still picture of that size: its pixels, or the file they are to be decoded from.
    void becomePicture(std::vector<unsigned char> pixels, std::string whenUsed, int pixelsWide, int pixelsHigh,
                       bool hasAlpha);
    // The pixels just written into pixels_ are the picture now.
    void tookPixels(int pixelsWide, int pixelsHigh, const Size& contentSize, bool hasAlpha);
    void decodeWhenUsed();
    bool pixelsToCome() const { return !whenUsed_.empty() || redrawWhenUsed_ || readBack_; }
    mutable std::string whenUsed_;    // the file whose pixels are still to be decoded
    Redraw redraw_;                   // draws the pixels again, if they can be
    bool redrawWhenUsed_ = false;     // the pixels are to be drawn again when wanted
    Redraw readBack_;                 // reads the pixels back from the GPU, while only it has them
    std::string sourceFile_;          // the file the still picture is decoded from, if any
    std::vector<Region> regions_;     // a sheet's regions, if it has them
    AVFrame* frame_ = nullptr;        // the picture, while planar
    AVFrame* frameStore_ = nullptr;   // allocated once, with the first frame
    mutable std::vector<unsigned char> converted_;
    mutable uint64_t convertedGeneration_ = 0;
};

} // namespace cocos2d
