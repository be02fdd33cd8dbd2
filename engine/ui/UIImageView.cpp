/*
 * Shows one picture through a single nine-slice renderer, taking it from a file, a cached texture
 * or a sprite frame. The ways of loading differ in how they find the picture, then meet in
 * textureChanged, which reads the natural size, puts the view's settings back on the renderer,
 * resizes the widget and runs the callback last. Nine-slicing turns size adaptation off and
 * remembers the earlier setting for when it is turned off again.
 */
#include "ui/UIImageView.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "ui/UIScale9Sprite.h"

namespace cocos2d {
namespace ui {

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create() {
    auto* view = new (std::nothrow) ImageView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    auto* view = new (std::nothrow) ImageView();
    if (view && view->init(imageFileName, texType)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ImageView::init() {
    return Widget::init();
}

bool ImageView::init(const std::string& imageFileName, TextureResType texType) {
    // The base comes first because loadTexture uses the renderer that initRenderer creates.
    if (!Widget::init()) {
        return false;
    }
    loadTexture(imageFileName, texType);
    return true;
}

void ImageView::initRenderer() {
    imageRenderer_ = Scale9Sprite::create();
    imageRenderer_->setScale9Enabled(false);
    addProtectedChild(imageRenderer_, -1, -1);
}

Node* ImageView::getVirtualRenderer() {
    return imageRenderer_;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) {
        return;
    }
    // Recorded before the lookup, so getFileName gives the last name asked for even when nothing
    // was found.
    textureFile_ = fileName;
    imageTexType_ = texType;
    bool loaded = false;
    if (texType == TextureResType::PLIST) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(fileName)) {
            imageRenderer_->setSpriteFrame(frame, capInsets_);
            loaded = true;
        }
    } else {
        // A generated picture is kept in the texture cache under a key that
        // is no file; look there before the file system.
        Texture2D* texture = TextureCache::getInstance()->getTextureForKey(fileName);
        if (!texture) {
            // The program's own pictures, named relative to its resources,
            // are decoded when first drawn (a page not yet shown costs
            // nothing); a file named by its whole path (a download, a cached
            // picture) is checked whole at once, so a bad one is refused here.
            const bool ownPicture = fileName[0] != '/';
            texture = ownPicture ? TextureCache::getInstance()->addImageWhenUsed(fileName)
                                 : TextureCache::getInstance()->addImage(fileName);
        }
        if (texture) {
            showTexture(texture);
            loaded = true;
        }
    }
    // A name that finds nothing causes no resize and no callback.
    if (!loaded) {
        return;
    }
    textureChanged();
}

void ImageView::loadTexture(Texture2D* texture, const std::string& fileName) {
    // Checked before anything is stored, so a null texture leaves the recorded name and type as
    // they were.
    if (!texture) return;
    textureFile_ = fileName;
    imageTexType_ = TextureResType::LOCAL;
    showTexture(texture);
    textureChanged();
}

void ImageView::showTexture(Texture2D* texture) {
    // The temporary sprite covers the whole texture; the renderer takes its picture from it with
    // the current insets.
    Sprite* sprite = Sprite::createWithTexture(texture);
    imageRenderer_->updateWithSprite(sprite, sprite->getTextureRect(), false, capInsets_);
}

void ImageView::loadTexture(SpriteFrame* spriteFrame) {
    if (!spriteFrame || !spriteFrame->getTexture()) {
        return;
    }
    SpriteFrame* frame = spriteFrame;
    // The frame passed in is not altered; a new one is made over the full texture. For a 64 by 32
    // texture its rectangle is (0, 0, 64, 32).
    if (frame->getRect().size.equals(Size::ZERO)) {
        Size whole = frame->getTexture()->getContentSize();
        frame = SpriteFrame::createWithTexture(frame->getTexture(), Rect(0, 0, whole.width, whole.height));
    }
    // A frame object carries no name here, so an earlier file name must not linger in getFileName.
    textureFile_.clear();
    imageTexType_ = TextureResType::PLIST;
    imageRenderer_->setSpriteFrame(frame, capInsets_);
    textureChanged();
}

// Every successful load ends here. The renderer's content has just been replaced, so mode, insets
// and flips are applied again before the widget is resized, and the callback sees the finished
// state.
void ImageView::textureChanged() {
    textureLoaded_ = true;
    imageTextureSize_ = imageRenderer_->getOriginalSize();
    imageRenderer_->setScale9Enabled(scale9Enabled_);
    imageRenderer_->setCapInsets(capInsets_);
    imageRenderer_->setFlippedX(flippedX_);
    imageRenderer_->setFlippedY(flippedY_);
    updateContentSizeWithTextureSize(imageTextureSize_);
    if (onTextureChanged_) {
        // The callback may replace this view's texture again or remove it.
        retain();
        // Runs a copy, because the callback may set a new one and so destroy the stored function
        // while it is still executing.
        auto callback = onTextureChanged_;
        callback();
        release();
    }
}

void ImageView::setTextureRect(const Rect& rect) {
    if (Sprite* sprite = imageRenderer_->getSprite()) {
        sprite->setTextureRect(rect);
        imageRenderer_->updateWithSprite(sprite, rect, false, capInsets_);
        // The cut-out becomes the natural size: a 32 by 16 rectangle makes an adapting view 32 by
        // 16. This path does not run the texture callback.
        imageTextureSize_ = rect.size;
        updateContentSizeWithTextureSize(imageTextureSize_);
    }
}

void ImageView::setScale9Enabled(bool enabled) {
    if (scale9Enabled_ == enabled) {
        return;
    }
    // Must change before the calls to ignoreContentAdaptWithSize below, whose override tests it;
    // otherwise restoring a saved true would be refused.
    scale9Enabled_ = enabled;
    imageRenderer_->setScale9Enabled(enabled);
    if (scale9Enabled_) {
        // Nine-slicing stretches to the set size; the adaptation before it
        // comes back when nine-slicing is turned off.
        prevIgnoreSize_ = ignoreSize_;
        ignoreContentAdaptWithSize(false);
    } else {
        ignoreContentAdaptWithSize(prevIgnoreSize_);
    }
    setCapInsets(capInsets_);
    adaptRenderers();
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // In nine-slice mode a request to adapt to the picture is ignored, and only turning adaptation
    // off is let through.
    if (!scale9Enabled_ || (scale9Enabled_ && !ignore)) {
        Widget::ignoreContentAdaptWithSize(ignore);
    }
}

void ImageView::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    // In plain mode the insets are just stored; setScale9Enabled passes them on when nine-slicing
    // starts.
    if (scale9Enabled_) {
        imageRenderer_->setCapInsets(capInsets);
    }
}

void ImageView::adaptRenderers() {
    // Sizing may be asked for before initRenderer has made the picture.
    if (!imageRenderer_) {
        return;
    }
    fitRendererToWidget(imageRenderer_, imageTextureSize_, contentSize_, scale9Enabled_, ignoreSize_);
}

void ImageView::onFlipsChanged() {
    if (imageRenderer_) {
        imageRenderer_->setFlippedX(flippedX_);
        imageRenderer_->setFlippedY(flippedY_);
    }
}

} // namespace ui
} // namespace cocos2d
