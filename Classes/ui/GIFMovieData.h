#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A canvas of 32-bit pixels, bytes in the order red, green, blue, alpha.
class Bitmap {
public:
    Bitmap() = default;
    virtual ~Bitmap() = default;
    Bitmap(const Bitmap&) = default;
    Bitmap& operator=(const Bitmap&) = default;

    // False (and an empty bitmap) when the size is not positive or too large.
    bool allocate(int width, int height);
    bool isValid() const { return width > 0 && height > 0 && !pixels.empty(); }
    void swap(Bitmap& other);

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // row by row, width * height
};

// Abstract animated picture composed into a canvas.
class Movie {
public:
    struct Info {
        unsigned duration = 0; // ms
        int width = 0;
        int height = 0;
        bool opaque = false;
    };
    virtual ~Movie() = default;
    virtual bool getInfo(Info* info) = 0;
    // Selects the frame that shows at `ms`; true when it differs from the
    // last composed one.
    virtual bool setTime(unsigned ms) = 0;
    // Composes the selected frame into the canvas and copies it to `bitmap`
    // when one is given.
    virtual bool getBitmap(Bitmap* bitmap) = 0;

    const Bitmap& getCanvas() const { return canvas; }

protected:
    Bitmap canvas;
};

// GIF87a / GIF89a decoded whole, then composed frame by frame. GIFs come from
// the network, so the screen size, the frame count and every image
// rectangle are bounded before anything is allocated for them.
class GIFMovieData : public Movie {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr int64_t kMaxPixels = 2048LL * 2048;
    static constexpr int kMaxFrames = 1000;
    // Every frame becomes a texture of the screen size.
    static constexpr int64_t kMaxTotalPixels = 1LL << 27;
    static constexpr size_t kMaxFileBytes = 64u << 20;

    GIFMovieData();
    ~GIFMovieData() override;

    bool openFromPath(const std::string& path);
    bool openFromBytes(const unsigned char* bytes, size_t count);

    bool getInfo(Info* info) override;
    bool setTime(unsigned ms) override;
    bool getBitmap(Bitmap* bitmap) override;

    int getFrameCount() const;
    // Selects frame `index` and composes it into the movie's own canvas;
    // false for an index outside the file or a frame that cannot be composed.
    bool composeFrame(int index);
    // ms; at least 50.
    int getFrameDelay(int index) const;
    const std::string& lastError() const { return error; }

    struct Colour {
        uint8_t r = 0, g = 0, b = 0;
    };
    struct ColourTable {
        int bitsPerPixel = 0;
        std::vector<Colour> colours;
    };
    struct Extension {
        int function = 0; // 0 for a continuation block
        std::vector<uint8_t> bytes;
    };
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        bool hasLocalTable = false;
        ColourTable localTable;
        std::vector<uint8_t> raster; // de-interlaced, width * height indexes
        std::vector<Extension> extensions;
    };

private:
    struct Input {
        std::vector<unsigned char> bytes;
        size_t position = 0;
    };
    static int readInput(struct GifFileType* file, unsigned char* out, int count);
    bool decode();
    // One extension's blocks, kept for the next image; one image and its raster.
    bool readExtension(struct GifFileType* file, std::vector<Extension>& pending);
    bool readImage(struct GifFileType* file, int64_t screenPixels, std::vector<Extension>& pending);

    void disposePrevious(int current, uint32_t clearColour);
    void drawFrame(const Frame& frame);

    Input input;
    bool decoded = false;
    int screenWidth = 0;
    int screenHeight = 0;
    int backgroundIndex = 0;
    bool hasGlobalTable = false;
    ColourTable globalTable;
    std::vector<Frame> frames;

    int currentIndex = -1;
    int lastIndex = -1;
    Bitmap backup;
    uint32_t clearColour = 0;
    std::string error;
};
