#pragma once

#include "ui/UIWidget.h"

#include <functional>

namespace cocos2d {

class SpriteFrame;
class Texture2D;

namespace ui {

class Scale9Sprite;

// A picture widget: a local file, a texture-cache key or a sprite-sheet
// frame, drawn plain or nine-sliced. Every texture replacement runs the
// function given to setOnTextureChanged.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);

    ImageView();
    ~ImageView() override;

    bool init() override;
    virtual bool init(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);

    // LOCAL: a file, or a key of the texture cache (a generated picture);
    // PLIST: a frame name. A name that finds nothing leaves the view empty.
    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    // A frame with an empty rectangle shows its whole texture.
    void loadTexture(SpriteFrame* spriteFrame);
    // The picture of a file as the texture given (a copy of it at the size
    // shown): the view names the file as loadTexture(fileName) does.
    void loadTexture(Texture2D* texture, const std::string& fileName);
    void setOnTextureChanged(const std::function<void()>& callback) { onTextureChanged_ = callback; }

    void setTextureRect(const Rect& rect);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void ignoreContentAdaptWithSize(bool ignore) override;

    Size getVirtualRendererSize() const override { return imageTextureSize_; }
    Node* getVirtualRenderer() override;
    Scale9Sprite* getImageRenderer() const { return imageRenderer_; }
    const std::string& getFileName() const { return textureFile_; }
    TextureResType getRenderFile() const { return imageTexType_; }
    bool hasTexture() const { return textureLoaded_; }

protected:
    void initRenderer() override;
    void adaptRenderers() override;
    void onFlipsChanged() override;
    void textureChanged();
    void showTexture(Texture2D* texture);

    Scale9Sprite* imageRenderer_ = nullptr;
    std::string textureFile_;
    TextureResType imageTexType_ = TextureResType::LOCAL;
    Size imageTextureSize_;
    Rect capInsets_;
    bool scale9Enabled_ = false;
    bool prevIgnoreSize_ = true;
    bool textureLoaded_ = false;
    std::function<void()> onTextureChanged_;
};

} // namespace ui
} // namespace cocos2d
