/*
 * Declares the button widget, which layers three picture renderers and a label under the
 * press-state and sizing hooks of Widget. Public loaders and setters update the stored names,
 * sizes, insets and flags, and the protected overrides turn that state into what is visible and
 * how large it is. The renderers are created in initRenderer and are null until then, while most
 * setters use them without a check, so a button should come from create or be initialised first.
 */
#pragma once

#include "ui/UIWidget.h"

namespace cocos2d {

// Named only through pointers here, so code that calls methods on the title has to include the
// label's own header.
class Label;

namespace ui {

class Scale9Sprite;

// A pressable picture with an optional title. It shows its pressed picture
// while highlighted and its disabled picture when not bright; a missing
// pressed or disabled picture falls back to the normal one. Buttons take
// touches and are focus candidates from creation.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

    Button();
    ~Button() override;

    bool init() override;
    // The version without arguments forwards here, so a subclass that overrides this one sees both
    // ways of initialising.
    virtual bool init(const std::string& normalImage, const std::string& selectedImage = "",
                      const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    // Loading replaces the name, the loaded flag and the size together, even when the picture is
    // not found.
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);

    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    // Gives the three pictures the same insets; the setters after it change one picture each.
    // Insets are remembered and used again when a picture is loaded later.
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return capInsetsNormal_; }
    const Rect& getCapInsetsPressedRenderer() const { return capInsetsPressed_; }
    const Rect& getCapInsetsDisabledRenderer() const { return capInsetsDisabled_; }

    // Only stores the choice. It is read when the press state next changes, so calling it does not
    // rescale anything by itself.
    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    void setTitleAlignment(TextHAlignment hAlignment);
    void setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    // Returns the same label as getTitleLabel. The button's child list holds it, so the pointer is
    // good until setTitleLabel replaces it or the button goes away.
    Label* getTitleRenderer() const { return titleRenderer_; }
    Label* getTitleLabel() const { return titleRenderer_; }
    void setTitleLabel(Label* label);

    Scale9Sprite* getRendererNormal() const { return buttonNormalRenderer_; }
    Scale9Sprite* getRendererClicked() const { return buttonClickedRenderer_; }
    Scale9Sprite* getRendererDisabled() const { return buttonDisabledRenderer_; }
    // Which picture shows now: 0 normal, 1 pressed, 2 disabled.
    int getShownRendererIndex() const;
    Size getNormalTextureSize() const { return normalTextureSize_; }
    // The picture names last given, loaded or not.
    const std::string& getNormalFileName() const { return normalFileName_; }
    const std::string& getPressedFileName() const { return clickedFileName_; }
    const std::string& getDisabledFileName() const { return disabledFileName_; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void adaptRenderers() override;
    void onSizeChanged() override;
    void onFlipsChanged() override;
    // Returns false, with the renderer left as it was, for an empty or unknown name.
    bool loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType, const Rect& insets);
    void updateTitleLocation();

    // Plain pointers: the protected child list keeps these nodes alive.
    Scale9Sprite* buttonNormalRenderer_ = nullptr;
    Scale9Sprite* buttonClickedRenderer_ = nullptr;
    Scale9Sprite* buttonDisabledRenderer_ = nullptr;
    Label* titleRenderer_ = nullptr;
    bool scale9Enabled_ = false;
    // The adaptation setting from before nine-slicing was turned on; it has meaning only while
    // scale9Enabled_ is true.
    bool prevIgnoreSize_ = true;
    Rect capInsetsNormal_;
    Rect capInsetsPressed_;
    Rect capInsetsDisabled_;
    // Natural picture sizes before any fitting, zero for a picture that is not loaded.
    Size normalTextureSize_;
    Size pressedTextureSize_;
    Size disabledTextureSize_;
    // The loaded flags, not the file names, decide the fallbacks: a name can be recorded for a
    // picture that was never found.
    bool normalLoaded_ = false;
    bool pressedLoaded_ = false;
    bool disabledLoaded_ = false;
    bool pressedActionEnabled_ = false;
    // Extra scale while pressed, added to 1, and used only with pressedActionEnabled_.
    float zoomScale_ = 0.1f;
    std::string normalFileName_;
    std::string clickedFileName_;
    std::string disabledFileName_;
    TextureResType normalTexType_ = TextureResType::LOCAL;
};

} // namespace ui
} // namespace cocos2d
