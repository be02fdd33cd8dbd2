#include "ninja/NinjaStoreTurnButton.h"

#include <new>

#include "net/NetImageCache.h"
#include "ui/UIButton.h"

NinjaStoreTurnButton* NinjaStoreTurnButton::create(const std::string& normalUrl, const std::string& focusUrl) {
    auto* button = new (std::nothrow) NinjaStoreTurnButton(normalUrl, focusUrl);
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

NinjaStoreTurnButton::~NinjaStoreTurnButton() {
    NetImageCache* cache = NetImageCache::getInstance();
    if (normalListener) cache->removeListener(normalUrl, normalListener);
    if (focusListener) cache->removeListener(focusUrl, focusListener);
}

bool NinjaStoreTurnButton::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(2, 2));
    cocos2d::ui::Button* inner = cocos2d::ui::Button::create();
    inner->setTag(kButtonTag);
    inner->setAnchorPoint(cocos2d::Vec2::ZERO);
    inner->setPosition(cocos2d::Vec2::ZERO);
    // Added before the downloads start: a cached picture completes at once.
    addChild(inner);

    NetImageCache* cache = NetImageCache::getInstance();
    normalListener = NetImageCache::newListenerId();
    focusListener = NetImageCache::newListenerId();
    // On a cache hit the completion runs (and clears its id) before load() returns.
    cache->load(normalUrl, normalListener,
                [this](int code, const std::string& path) { onPicture(true, code, path); }, nullptr, true);
    cache->load(focusUrl, focusListener, [this](int code, const std::string& path) { onPicture(false, code, path); },
                nullptr, true);
    return true;
}

void NinjaStoreTurnButton::onPicture(bool normal, int code, const std::string& path) {
    (normal ? normalListener : focusListener) = 0;
    cocos2d::ui::Button* inner = getButton();
    if (code != 0 || !inner) return;
    if (normal) {
        inner->loadTextureNormal(path);
        setContentSize(inner->getNormalTextureSize());
    } else {
        inner->loadTexturePressed(path);
    }
}

void NinjaStoreTurnButton::setClickCallback(std::function<void(cocos2d::Ref*)> callback) {
    if (cocos2d::ui::Button* inner = getButton()) inner->addClickEventListener(std::move(callback));
}

cocos2d::ui::Button* NinjaStoreTurnButton::getButton() const {
    return static_cast<cocos2d::ui::Button*>(getChildByTag(kButtonTag));
}
