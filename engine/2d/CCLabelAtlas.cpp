/*
 * Shows a string by cutting fixed-size cells out of one character map texture. Initialisation
 * loads and retains the texture and stores the cell size, setString derives the content size from
 * the string's length, and fillCharRects turns each byte into a texture cell. The cell size must
 * be set before setString, since the content size is computed from it at that moment.
 */
#include "2d/CCLabelAtlas.h"

#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "renderer/Renderer.h"

namespace cocos2d {

LabelAtlas::LabelAtlas() = default;

LabelAtlas::~LabelAtlas() {
    CC_SAFE_RELEASE(texture_);
}

LabelAtlas* LabelAtlas::create() {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label && label->init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label && label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    // Zero or negative cell sizes are refused here because fillCharRects divides by both values.
    if (!Node::init() || itemWidth <= 0 || itemHeight <= 0) {
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture) {
        return false;
    }
    // The new texture is retained before the old one is released, so initialising again with the
    // same picture cannot destroy it in between.
    texture->retain();
    CC_SAFE_RELEASE(texture_);
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startCharMap_ = startCharMap;
    setAnchorPoint(Vec2::ZERO);
    setString(string);
    return true;
}

void LabelAtlas::setString(const std::string& label) {
    string_ = label;
    // The width counts bytes, not characters: "123" with 16 by 24 cells gives 48 by 24, and a
    // character that takes two bytes in UTF-8 takes two cells.
    setContentSize(Size(static_cast<float>(label.size() * itemWidth_), static_cast<float>(itemHeight_)));
}

std::vector<Rect> LabelAtlas::getCharRects() const {
    std::vector<Rect> rects;
    fillCharRects(rects);
    return rects;
}

void LabelAtlas::fillCharRects(std::vector<Rect>& rects) const {
    rects.clear();
    // A label made by the plain create() has no texture and zero cell sizes, so this exit also
    // keeps the divisions below from running with zero.
    if (!texture_) {
        return;
    }
    const int columns = texture_->getPixelsWide() / itemWidth_;
    const int rows = texture_->getPixelsHigh() / itemHeight_;
    // Reading bytes as unsigned keeps codes above 127 positive.
    for (unsigned char c : string_) {
        int index = static_cast<int>(c) - startCharMap_;
        if (columns <= 0 || index < 0 || index >= columns * rows) {
            rects.emplace_back();
            continue;
        }
        // With a 160 by 48 texture, 16 by 24 cells and startCharMap 48, there are 10 columns and 2
        // rows. Code 61 gives index 13, so column 3 of row 1, and the cell starts at (48, 24).
        rects.emplace_back(static_cast<float>((index % columns) * itemWidth_),
                           static_cast<float>((index / columns) * itemHeight_), static_cast<float>(itemWidth_),
                           static_cast<float>(itemHeight_));
    }
}

void LabelAtlas::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer && texture_ && !string_.empty()) {
        renderer->drawNode(this, transform, flags);
    }
}

} // namespace cocos2d
