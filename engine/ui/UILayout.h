#pragma once

#include "ui/UIWidget.h"

namespace cocos2d {

class LayerColor;

namespace ui {

class Scale9Sprite;

// A widget that holds other widgets: optional clipping of its children to
// its rectangle, a background colour or picture, and a layout type that
// places children in a column or a row by their layout parameters.
// Layouts are not focus candidates of their own (a full-screen page layout
// must never take the focus); pages enable focus on the layouts they make
// into buttons.
class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();

    bool init() override;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    virtual void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }
    void setClippingType(ClippingType type) { clippingType_ = type; }
    ClippingType getClippingType() const { return clippingType_; }
    // The clipping rectangle in world space, cut by clipping ancestors.
    Rect getClippingRect();

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundColor() const { return color_; }
    const Color3B& getBackGroundStartColor() const { return startColor_; }
    const Color3B& getBackGroundEndColor() const { return endColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { colorOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }
    void setBackGroundColorVector(const Vec2& vector) { colorVector_ = vector; }

    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return backGroundScale9Enabled_; }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return backGroundImageCapInsets_; }
    void setBackGroundImageColor(const Color3B& color);
    void setBackGroundImageOpacity(uint8_t opacity);
    void removeBackGroundImage();
    const Size& getBackGroundImageTextureSize() const { return backGroundImageTextureSize_; }
    Scale9Sprite* getBackGroundImageRenderer() const { return backGroundImage_; }
    const std::string& getBackGroundImageFileName() const { return backGroundImageFileName_; }

    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return layoutType_; }
    // Marks the children's placement stale; it is redone before the next
    // draw or by forceDoLayout.
    virtual void requestDoLayout() { doLayoutDirty_ = true; }
    virtual void forceDoLayout();
    virtual void doLayout();
    bool isLayoutDirty() const { return doLayoutDirty_; }

    void setLoopFocus(bool loop) { loopFocus_ = loop; }
    bool isLoopFocus() const { return loopFocus_; }
    void setPassFocusToChild(bool pass) { passFocusToChild_ = pass; }
    bool isPassFocusToChild() const { return passFocusToChild_; }

    // Places the widgets one after another in a column (top down) or a row
    // (left to right) inside this layout, by their linear layout parameters.
    void layoutWidgetsLinearly(bool vertical, const std::vector<Widget*>& widgets);

    bool hitTest(const Vec2& point, const Camera* camera = nullptr, Vec3* p = nullptr) const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    Layout();
    ~Layout() override;

protected:
    void onSizeChanged() override;
    void layoutLinear(bool vertical);
    void layoutRelative();

    bool clippingEnabled_ = false;
    ClippingType clippingType_ = ClippingType::STENCIL;
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B color_ = Color3B::WHITE;
    Color3B startColor_ = Color3B::WHITE;
    Color3B endColor_ = Color3B::WHITE;
    Vec2 colorVector_ = Vec2(0.0f, -1.0f);
    uint8_t colorOpacity_ = 255;
    Scale9Sprite* backGroundImage_ = nullptr;
    std::string backGroundImageFileName_;
    Rect backGroundImageCapInsets_;
    Size backGroundImageTextureSize_;
    bool backGroundScale9Enabled_ = false;
    TextureResType bgImageTexType_ = TextureResType::LOCAL;
    Type layoutType_ = Type::ABSOLUTE;
    bool doLayoutDirty_ = true;
    bool loopFocus_ = false;
    bool passFocusToChild_ = true;
};

} // namespace ui
} // namespace cocos2d
