#include "purchase/FirestShowBuyGameDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

namespace {

// The dialog panel stands in the middle of the screen, from 147 to 933: the
// words go above and below it, clear of what the picture frames.
constexpr float kExplanationY = 1000;
constexpr float kHintY = 80;
const cocos2d::Color4B kHintColour(49, 237, 77, 255);

cocos2d::ui::Text* words(const std::string& key, float size, const cocos2d::Color4B& colour, float y) {
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", size);
    text->setTextColor(colour);
    text->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    text->setPosition(cocos2d::Vec2(960, y));
    return text;
}

// One step: the picture that frames the place, what the place is for and
// what a click does now.
cocos2d::ui::ImageView* picture(const char* file, const cocos2d::Size& size, const char* explanationKey,
                                const char* hintKey) {
    auto* image = cocos2d::ui::ImageView::create(file);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(cocos2d::Vec2::ZERO);
    image->setFocusEnabled(true);
    image->setTouchEnabled(true);
    image->addChild(words(explanationKey, 36, cocos2d::Color4B::WHITE, kExplanationY));
    image->addChild(words(hintKey, 32, kHintColour, kHintY));
    return image;
}

}  // namespace

FirestShowBuyGameDialog* FirestShowBuyGameDialog::create() {
    return createNode<FirestShowBuyGameDialog>();
}

FirestShowBuyGameDialog::~FirestShowBuyGameDialog() = default;

bool FirestShowBuyGameDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({ZervaScene::kKeyB});
    setShadeType(kShadeNone);
    // The design screen: the pictures cover it whole.
    const cocos2d::Size screen(1920, 1080);
    auto* layout = cocos2d::ui::Layout::create();
    layout->ignoreContentAdaptWithSize(false);
    layout->setContentSize(screen);

    goldPicture = picture("image/firest_show_buygame_gold_dialog.png", screen, "buygame_guide_gold_tips",
                          "buygame_guide_next_tips");
    layout->addChild(goldPicture);
    coinPicture = picture("image/firest_show_buygame_coin_dialog.png", screen, "buygame_guide_coin_tips",
                          "buygame_guide_end_tips");
    coinPicture->setVisible(false);
    layout->addChild(coinPicture);

    goldPicture->addClickEventListener([this](cocos2d::Ref*) {
        goldPicture->setVisible(false);
        coinPicture->setVisible(true);
        FocusManager::setFocus(coinPicture);
    });
    coinPicture->addClickEventListener([this](cocos2d::Ref*) {
        dismissLater(this);
    });
    setContent(layout);
    FocusManager::setFocus(goldPicture);
    return true;
}
