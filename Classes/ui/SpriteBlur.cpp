#include "ui/SpriteBlur.h"

#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/WorkThread.h"
#include "net/HttpSettings.h"
#include "net/NetImageCache.h"

#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "renderer/CCImage.h"
#include "renderer/CCTextureCache.h"
#include "ui/UIImageView.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include <unistd.h>

namespace {

enum class Direction { Horizontal, Vertical };

void blurPass(const GaussianBlur::Kernel& kernel, const unsigned char* source, unsigned char* target, int width,
              int height, Direction direction) {
    const size_t stride = static_cast<size_t>(width) * 4;
    const int length = direction == Direction::Horizontal ? width : height;
    const int lines = direction == Direction::Horizontal ? height : width;
    for (int line = 0; line < lines; ++line) {
        const auto offset = [&](int position) {
            position = std::clamp(position, 0, length - 1); // edge pixels repeat
            return direction == Direction::Horizontal
                       ? static_cast<size_t>(line) * stride + static_cast<size_t>(position) * 4
                       : static_cast<size_t>(position) * stride + static_cast<size_t>(line) * 4;
        };
        for (int at = 0; at < length; ++at) {
            const size_t out = offset(at);
            for (int channel = 0; channel < 3; ++channel) {
                float sum = 0;
                for (int k = -kernel.radius; k <= kernel.radius; ++k) {
                    sum += kernel.weights[static_cast<size_t>(std::abs(k))] * source[offset(at + k) + channel];
                }
                target[out + channel] = static_cast<unsigned char>(std::min(static_cast<int>(sum), 255));
            }
            target[out + 3] = source[out + 3];
        }
    }
}

} // namespace

GaussianBlur::Kernel GaussianBlur::makeKernel(float sigma) {
    Kernel kernel;
    kernel.sigma = sigma;
    kernel.radius = std::max(static_cast<int>(3 * sigma + 0.5f), 1);
    const float c = -0.5f / (sigma * sigma);
    kernel.weights.resize(static_cast<size_t>(kernel.radius) + 1);
    float total = 0;
    for (int i = 0; i <= kernel.radius; ++i) {
        kernel.weights[static_cast<size_t>(i)] = std::exp(static_cast<float>(i * i) * c);
        total += i == 0 ? kernel.weights[0] : 2 * kernel.weights[static_cast<size_t>(i)];
    }
    const float scale = 1.0f / total;
    for (float& weight : kernel.weights) {
        weight *= scale;
    }
    return kernel;
}

std::vector<unsigned char> GaussianBlur::blurPixels(const unsigned char* rgba, int width, int height, float sigma) {
    if (!rgba || width < 1 || height < 1 || !(sigma > 0)) {
        return {};
    }
    const Kernel kernel = makeKernel(sigma);
    const size_t bytes = static_cast<size_t>(width) * 4 * static_cast<size_t>(height);
    std::vector<unsigned char> temporary(bytes);
    std::vector<unsigned char> result(bytes);
    blurPass(kernel, rgba, temporary.data(), width, height, Direction::Horizontal);
    blurPass(kernel, temporary.data(), result.data(), width, height, Direction::Vertical);
    return result;
}

cocos2d::Image* GaussianBlur::blurImage(const cocos2d::Image* image, float sigma) {
    if (!image || !image->getData() || image->getWidth() < 1 || image->getHeight() < 1) {
        return nullptr;
    }
    // Engine images are always RGBA8888, so no conversion comes first.
    std::vector<unsigned char> pixels = blurPixels(image->getData(), image->getWidth(), image->getHeight(), sigma);
    if (pixels.empty()) {
        return nullptr;
    }
    auto* result = new (std::nothrow) cocos2d::Image();
    if (result && !result->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), image->getWidth(),
                                           image->getHeight(), 8, false)) {
        result->release();
        result = nullptr;
    }
    return result;
}

SpriteBlur* SpriteBlur::create() {
    return createNode<SpriteBlur>();
}

bool SpriteBlur::init() {
    if (!Layout::init()) {
        return false;
    }
    setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    setClippingEnabled(true);
    imageView = cocos2d::ui::ImageView::create();
    if (!imageView) {
        return false;
    }
    imageView->ignoreContentAdaptWithSize(false);
    addChild(imageView);
    listenerId = NetImageCache::newListenerId();
    return true;
}

SpriteBlur::~SpriteBlur() {
    if (!pendingUrls.empty()) {
        if (NetImageCache* cache = NetImageCache::getInstance()) {
            for (const auto& url : pendingUrls) {
                cache->removeListener(url, listenerId);
            }
        }
    }
}

cocos2d::Size SpriteBlur::coverSize(int pictureWidth, int pictureHeight, const cocos2d::Size& area) {
    float aspect = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight + 1);
    if (aspect < 0.001f) {
        aspect = 0.001f;
    }
    const float w = area.width;
    const float h = area.height;
    float width = 0;
    float height = 0;
    if (w / (h + 1) <= aspect) {
        width = std::trunc(h * aspect);
        height = std::trunc(h);
    } else {
        width = std::trunc(w);
        height = std::trunc(width / aspect);
    }
    if (width < 1 || height < 1) {
        return cocos2d::Size::ZERO;
    }
    return cocos2d::Size(width, height);
}

std::string SpriteBlur::requestUrlFor(const std::string& url) {
    const std::string host = HttpSettings::getPictureHost();
    if (!host.empty() && url.find(host) != std::string::npos) {
        return url + kSizeSuffix;
    }
    return url;
}

void SpriteBlur::setImage(const cocos2d::Image* image) {
    if (!image || !image->getData() || image->getWidth() < 1 || image->getHeight() < 1) {
        return;
    }
    auto* copy = new (std::nothrow) cocos2d::Image();
    if (!copy || !copy->initWithRawData(image->getData(), image->getDataLen(), image->getWidth(), image->getHeight(),
                                        8, false)) {
        if (copy) {
            copy->release();
        }
        return;
    }
    // Held until the show step has run, or by whichever step is dropped
    // unrun; the sprite moves on to the UI thread's step, so the worker
    // never gives back the last reference to a node.
    WorkThread::getInstance()->post([self = cocos2d::RefPtr<SpriteBlur>(this),
                                     source = cocos2d::RefPtr<cocos2d::Image>::adopt(copy)]() mutable {
        auto blurred = cocos2d::RefPtr<cocos2d::Image>::adopt(GaussianBlur::blurImage(source.get(), kSigma));
        source.reset();
        ui_thread::post([self = std::move(self), blurred = std::move(blurred)] { self->show(blurred.get()); });
    });
}

void SpriteBlur::show(cocos2d::Image* blurred) {
    if (!blurred) {
        return;
    }
    // The picture reaches the image view through a private file: made by
    // mkstemps (owner-only, a name nobody can predict), removed right after.
    std::string path = NodeUtils::getTempPath() + "SPRITEBLUR_XXXXXX.png";
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) {
        LOG(WARNING) << "cannot make a temporary file for a blurred picture";
        return;
    }
    const std::vector<unsigned char> png =
        cocos2d::Image::encodePNG(blurred->getData(), blurred->getWidth(), blurred->getHeight(), false);
    size_t written = 0;
    while (written < png.size()) {
        const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    const cocos2d::Size size = coverSize(blurred->getWidth(), blurred->getHeight(), getContentSize());
    if (!png.empty() && written == png.size() && size.width >= 1 && size.height >= 1) {
        imageView->setContentSize(size);
        imageView->setPosition(cocos2d::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
        imageView->loadTexture(path);
        // The image view holds the texture; the cache must not keep an entry
        // for a file that is about to go.
        cocos2d::TextureCache::getInstance()->removeTextureForKey(path);
    }
    ::unlink(path.c_str());
}

void SpriteBlur::setImageUrl(const std::string& url) {
    if (url.empty()) {
        return;
    }
    requestedUrl = requestUrlFor(url);
    const std::string requested = requestedUrl;
    pendingUrls.push_back(requested);
    NetImageCache::getInstance()->load(
        requested, listenerId,
        [this, requested](int code, const std::string& path) {
            pendingUrls.erase(std::remove(pendingUrls.begin(), pendingUrls.end(), requested), pendingUrls.end());
            onDownloaded(code, path);
        },
        [](int, int, float) {}, true);
}

void SpriteBlur::onDownloaded(int code, const std::string& path) {
    if (code != 0) {
        return;
    }
    auto* image = new (std::nothrow) cocos2d::Image();
    if (image && image->initWithImageFile(path)) {
        setImage(image);
    }
    if (image) {
        image->release();
    }
}
