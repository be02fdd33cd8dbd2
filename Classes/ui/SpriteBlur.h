#pragma once

#include <string>
#include <vector>

#include "core/CreateNode.h"
#include "ui/UILayout.h"

namespace cocos2d {
class Image;
namespace ui {
class ImageView;
}
} // namespace cocos2d

// Separable Gaussian blur over 8-bit colour channels.
class GaussianBlur {
public:
    struct Kernel {
        float sigma = 0;
        int radius = 1;
        std::vector<float> weights; // radius + 1: the centre, then one per distance
    };
    // radius = int(3 sigma + 0.5), at least 1; weights normalised so both
    // sides together add up to 1.
    static Kernel makeKernel(float sigma);
    // RGBA8888 in, RGBA8888 out; colour channels blurred (edges repeat),
    // alpha copied. Empty for a bad size.
    static std::vector<unsigned char> blurPixels(const unsigned char* rgba, int width, int height, float sigma);
    // A new image (the caller releases it), or null for an image without pixels.
    static cocos2d::Image* blurImage(const cocos2d::Image* image, float sigma);
};

// A clipping layout that shows a blurred copy of a picture scaled to cover
// its area: the dialog shade's screen capture, or a downloaded picture.
class SpriteBlur : public cocos2d::ui::Layout {
public:
    static constexpr float kSigma = 8.0f;
    static constexpr const char* kSizeSuffix = "@200w_90Q_1x.webp";

    static SpriteBlur* create();
    bool init() override;

    // Blurs a copy on the delayed-task worker; the caller keeps the image.
    void setImage(const cocos2d::Image* image);
    void setImageUrl(const std::string& url);

    const std::string& getRequestedUrl() const { return requestedUrl; }
    cocos2d::ui::ImageView* getImageView() const { return imageView; }

    // The child's size for a picture in an area (both truncated); 0 x 0 when
    // it cannot be sized.
    static cocos2d::Size coverSize(int pictureWidth, int pictureHeight, const cocos2d::Size& area);
    // The address asked of the image cache: the first picture host's pictures
    // get the size suffix.
    static std::string requestUrlFor(const std::string& url);

protected:
    friend struct ::CreateNodeAccess;
    SpriteBlur() = default;
    ~SpriteBlur() override;

private:
    void show(cocos2d::Image* blurred);
    void onDownloaded(int code, const std::string& path);

    std::string requestedUrl;
    cocos2d::ui::ImageView* imageView = nullptr;
    int listenerId = 0;
    std::vector<std::string> pendingUrls;
};
