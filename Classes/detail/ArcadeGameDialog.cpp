/*
 * Builds a fixed-size panel with a title, a question and two picture buttons, each with a caption,
 * and hands it to Dialog as its content. The buttons do nothing by themselves: the opener fetches
 * them through the getters and attaches its listeners after create(). Positions are in the panel's
 * own coordinates, measured from its lower left corner.
 */
#include "detail/ArcadeGameDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

namespace {

constexpr int kPadB = 1005;
const Size kContentSize(1147, 784);
const Color4B kCaptionColour(188, 188, 188, 255);
constexpr int kCaptionZ = 1;

// The normal picture also serves as the disabled one. PLIST means that the names are sprite
// frames, so their sheet must be loaded before the dialog is made.
cocos2d::ui::Button* choiceButton(const std::string& normal, const std::string& pressed, const Vec2& position) {
    auto* button = cocos2d::ui::Button::create(normal, pressed, normal, cocos2d::ui::Widget::TextureResType::PLIST);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(position);
    return button;
}

}  // namespace

ArcadeGameDialog* ArcadeGameDialog::create(cocos2d::Node* parent) {
    return createNode<ArcadeGameDialog>(parent);
}

bool ArcadeGameDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kPadB});

    contentLayout = cocos2d::ui::Layout::create();
    contentLayout->ignoreContentAdaptWithSize(false);
    contentLayout->setContentSize(kContentSize);
    contentLayout->addChild(sheetPanel("dialog_content_background.png", kContentSize, Vec2::ZERO, Vec2::ZERO));
    contentLayout->addChild(
        sheetPanel("dialog_title_background.png", Size(kContentSize.width, 77), Vec2::ZERO, Vec2(0, 684)));
    cocos2d::ui::Text* title =
        text(Utils::getString("select_paymode_tips"), 40, Color4B::WHITE, Vec2::ZERO, Vec2(0, 684));
    // By default a Text takes the size of its words. With that turned off it keeps the whole 1147
    // by 77 title bar, and the two alignments centre the words inside it.
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(kContentSize.width, 77));
    title->setTextAreaSize(Size(kContentSize.width, 77));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    contentLayout->addChild(title);
    contentLayout->addChild(text(Utils::getString("select_startarcade_mode_tips"), 36, Color4B::WHITE,
                                 Vec2(0.5f, 0), Vec2(609.5f, 586)));

    // Each caption reaches up over the lower edge of its card, so it is drawn
    // above the card.
    contentLayout->addChild(
        text(Utils::getString("arcade_single_tips"), 26, kCaptionColour, Vec2(0.5f, 0), Vec2(364, 152)), kCaptionZ);
    // The card's lower edge is at 160 and its caption starts at 152, so the two overlap from 160
    // upwards.
    singleButton = choiceButton("arcade_single_normal_btn.png", "arcade_single_select_btn.png", Vec2(179, 160));
    // addChild retains the button, so the raw member pointer stays good as long as the layout
    // holds it.
    contentLayout->addChild(singleButton);
    contentLayout->addChild(
        text(Utils::getString("arcade_mulit_tips"), 26, kCaptionColour, Vec2(0.5f, 0), Vec2(814, 152)), kCaptionZ);
    multiButton = choiceButton("arcade_mulit_normal_btn.png", "arcade_mulit_select_btn.png", Vec2(629, 160));
    contentLayout->addChild(multiButton);

    setContent(contentLayout);
    // The single-player choice has the focus when the dialog opens.
    FocusManager::setFocus(singleButton);
    return true;
}
