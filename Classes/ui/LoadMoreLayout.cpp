/*
 * Places an image and a text side by side and changes the text from a timer that init starts. The
 * four variants of the tip are built once, and rotateTip walks through them by index.
 */
#include "ui/LoadMoreLayout.h"

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using namespace cocos2d;

LoadMoreLayout* LoadMoreLayout::create() {
    return createNode<LoadMoreLayout>();
}

bool LoadMoreLayout::init() {
    if (!ui::Layout::init()) {
        return false;
    }
    const std::string tip = Utils::getString("load_more_tips");
    // The longest variant comes first: init measures the layout's width with it, so the shorter
    // ones fit too.
    tips = {tip + "...", tip, tip + ".", tip + ".."};

    image = ui::ImageView::create("ListView_LoadMore_Img.png", ui::Widget::TextureResType::PLIST);
    image->setAnchorPoint(Vec2(0, 0.5f));
    image->setPosition(Vec2(0, 19));
    addChild(image);

    const float imageWidth = image->getContentSize().width;
    text = ui::Text::create();
    text->setTextColor(Color4B(188, 188, 188, 255));
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setFontSize(32);
    text->setPosition(Vec2(imageWidth + 17, 19));
    text->setString(tips[0]);
    addChild(text);

    setContentSize(Size(imageWidth + 17 + text->getContentSize().width, 38));
    schedule([this](float) { rotateTip(); }, 0.5f, "load_more_tips");
    return true;
}

void LoadMoreLayout::rotateTip() {
    // Shows first, then steps, so the first tick repeats tips[0] and the dotless tip follows one
    // tick later.
    text->setString(tips[static_cast<size_t>(tipIndex)]);
    ++tipIndex;
    if (tipIndex >= static_cast<int>(tips.size())) {
        tipIndex = 0;
    }
}

const std::string& LoadMoreLayout::getShownTip() const { return text->getString(); }
