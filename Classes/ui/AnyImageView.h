#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "core/CreateNode.h"
#include "ui/UIImageView.h"

namespace cocos2d {
class Image;
}

// The picture widget: fetches a remote picture through the image cache,
// checks or decodes it on the delayed-task worker and shows it (animated
// GIFs through the GIF sprite). A failed download is retried every 10 seconds
// for as long as the view lives.
class AnyImageView : public cocos2d::ui::ImageView {
public:
    using LoadCallback = std::function<void(int status, const std::string& path)>;

    static constexpr const char* kDefaultImage = "image/zerva_default_image.png";
    static constexpr const char* kTransparentFrame = "transparency_img.png";
    static constexpr float kRetrySeconds = 10.0f;

    static AnyImageView* create();
    static AnyImageView* create(bool withDefaultImage);

    bool init() override;
    void onEnter() override;
    // Off the stage the view holds no download (and so not itself): the
    // request starts again once it is back and visible.
    void onExit() override;
    void update(float dt) override;

    void loadImage(const std::string& address, LoadCallback callback, bool useCache);
    // Forgets every picture asked for (a download on its way, a retry, a
    // decode still on the worker) and shows the default picture, or nothing
    // for a view without one: a reused row whose new entry has no picture
    // must not keep the one of the entry before.
    void clearImage();

    // The address the next request will fetch (the resize query added), or
    // the latest one handed to the image cache.
    const std::string& getRequestUrl() const { return requestUrl; }
    const std::string& getPendingUrl() const { return pendingUrl; }
    bool isGifRequest() const { return isGif; }
    cocos2d::Node* getGifSprite() const { return gifSprite; }
    int getListenerId() const { return listenerId; }
    // The key of the scheduled retry.
    std::string retryKey() const;

    // The address as it is requested: host pictures come resized to the
    // view's width as WebP.
    static std::string resizedAddress(const std::string& address, bool isGif, bool withDefaultImage, float width);
    static bool isGifAddress(const std::string& address);
    // Whether the file lies inside one of the image cache's own folders of
    // the writable folder: the only files the view may delete.
    static bool isInsideCacheFolders(const std::string& path);

    // Makes the animated sprite of a GIF file (null when it cannot); the
    // GIF sprite by default. A GIF it cannot animate stays on the
    // transparent frame.
    using AnimationFactory = std::function<cocos2d::Node*(const std::string& path)>;
    static void setAnimationFactory(AnimationFactory factory);

protected:
    friend struct ::CreateNodeAccess;
    explicit AnyImageView(bool withDefaultImage);
    ~AnyImageView() override;

private:
    // Schedules the update that starts a load once the view is shown, while
    // there is one to start.
    void watchForWork();
    bool hasWork() const;
    void startRequest();
    void onRequestDone(int status, const std::string& path);
    void withdrawRequest();
    void queueDecode(const std::string& path);
    void showDefault();
    void showFile(const std::string& path, bool gif);
    void showPicture(cocos2d::Image* picture);
    void presentAnimation(const std::string& path);

    cocos2d::Node* gifSprite = nullptr;
    bool isGif = false;
    bool withDefaultImage = true;
    std::string localPath;
    std::string requestUrl;
    LoadCallback loadCallback;
    bool useCache = true;
    std::string pendingUrl;
    std::shared_ptr<std::atomic<bool>> alive;

    int listenerId = 0;
    // The request's own reference on the view, dropped when it completes or
    // is withdrawn.
    bool requestHeld = false;
    // The image cache still holds our listener for pendingUrl.
    bool listening = false;
};
