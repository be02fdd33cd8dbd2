/*
 * Asks the image cache for up to two pictures and keeps, for each, its address and a listener id,
 * where 0 means nothing is outstanding. Both values are needed to cancel a request.
 */
#include "ninja/NinjaStoreButtonPictures.h"

#include "net/NetImageCache.h"
#include "ui/UIButton.h"

void NinjaStoreButtonPictures::load(cocos2d::ui::Button* button, const std::string& normalUrl,
                                    const std::string& focusUrl, std::function<void()> onNormal) {
    withdraw();
    start(normal, normalUrl, [button, onNormal](const std::string& path) {
        button->loadTextureNormal(path);
        if (onNormal) onNormal();
    });
    start(focus, focusUrl, [button](const std::string& path) { button->loadTexturePressed(path); });
}

void NinjaStoreButtonPictures::start(Download& download, const std::string& url,
                                     std::function<void(const std::string&)> onFile) {
    if (url.empty()) return;
    download.url = url;
    // Stored before the request, because a cached picture answers inside it and the callback's 0
    // must be the last write.
    download.listener = NetImageCache::newListenerId();
    NetImageCache::getInstance()->load(
        url, download.listener,
        [&download, onFile](int code, const std::string& path) {
            // Cleared on failure too, so withdraw() does not remove a listener that has already
            // answered.
            download.listener = 0;
            if (code == 0) onFile(path);
        },
        nullptr, true);
}

void NinjaStoreButtonPictures::withdraw() {
    for (Download* download : {&normal, &focus}) {
        if (download->listener) NetImageCache::getInstance()->removeListener(download->url, download->listener);
        download->listener = 0;
    }
}
