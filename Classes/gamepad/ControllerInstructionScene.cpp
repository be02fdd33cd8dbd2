/*
 * Builds a page with two tab buttons laid over one picture and swaps that picture when focus
 * passes between them. init() creates the widgets, puts each tab in a touchable holder and
 * registers a focus listener before giving the client tab the first focus. A click on a holder
 * only moves the focus, so pad and touch both reach onTabFocusChanged(), the one place that
 * changes the picture, title colours and highlights after opening. The opening look is set apart
 * from that, partly in init() and partly in onEnter().
 */
#include "gamepad/ControllerInstructionScene.h"

#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

#include <new>

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kReportOpened = 175;
constexpr float kTabWidth = 327;
constexpr float kTabHeight = 60;
const cocos2d::Color3B kActiveTitle(29, 158, 65);
const cocos2d::Color3B kIdleTitle(185, 189, 188);
} // namespace

ControllerInstructionScene* ControllerInstructionScene::create() {
    return createNode<ControllerInstructionScene>();
}

// Returns a tab with its origin at zero, because init() places the holder around it and not the
// tab itself.
cocos2d::ui::Button* ControllerInstructionScene::makeTab(const char* titleKey) {
    auto* tab = cocos2d::ui::Button::create("buygame_type_normal_bk.png", "buygame_type_select_bk.png", "",
                                            cocos2d::ui::Widget::TextureResType::PLIST);
    // Has to be off before the size is set, or the widget would keep following the size of its
    // texture. The height is read back from the button, so only the width is forced.
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(Size(kTabWidth, tab->getContentSize().height));
    tab->setTitleText(Utils::getString(titleKey));
    tab->setTitleFontSize(36);
    // The text is set above so that there is a label to move; it is then anchored by its bottom
    // edge, 23 units above the button's origin.
    if (auto* title = tab->getTitleLabel()) {
        title->setAnchorPoint(Vec2(0.5f, 0));
        title->setPositionY(23);
    }
    tab->setAnchorPoint(Vec2::ZERO);
    tab->setPosition(Vec2::ZERO);
    return tab;
}

bool ControllerInstructionScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);

    auto* backIcon = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    backIcon->setPosition(Vec2(106, 1000));
    addChild(backIcon);
    auto* title = cocos2d::Label::createWithSystemFont(
        Utils::format("%s", Utils::getString("controller_instruction_title").c_str()), "", 42);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(Vec2(150, 1000));
    title->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
    addChild(title);

    page_header::addKeyHints(this, {cocos2d::Controller::BUTTON_A, cocos2d::Controller::BUTTON_B, cocos2d::Controller::BUTTON_RIGHT_SHOULDER});

    picture = cocos2d::ui::ImageView::create(kClientPicture);
    picture->setAnchorPoint(Vec2(0.5f, 0));
    picture->setPosition(Vec2(960, 103));
    addChild(picture);

    // The two holders meet in the middle of the picture.
    clientTabButton = makeTab("controller_instruction_client");
    gameTabButton = makeTab("controller_instruction_game");
    // Only this title is coloured here, since the first focus makes no switch; the other title
    // gets an explicit colour at the first change of tab.
    clientTabButton->setTitleColor(kActiveTitle);
    // Holder positions are local to the picture, their parent. With a picture 1600 wide, middle is
    // 800: the client holder covers 473 to 800 and the game holder 800 to 1127, both from 679 to
    // 739 in height.
    const float middle = picture->getContentSize().width / 2;
    for (auto* tab : {clientTabButton, gameTabButton}) {
        auto* holder = cocos2d::ui::Layout::create();
        holder->ignoreContentAdaptWithSize(false);
        holder->setContentSize(Size(kTabWidth, kTabHeight));
        holder->setAnchorPoint(tab == clientTabButton ? Vec2(1, 0.5f) : Vec2(0, 0.5f));
        holder->setPosition(Vec2(middle, 709));
        holder->setTouchEnabled(true);
        // The tab pointer is captured by value, so each holder keeps its own tab after the loop
        // moves on.
        holder->addClickEventListener([tab](cocos2d::Ref*) { FocusManager::setFocus(tab); });
        holder->addChild(tab);
        picture->addChild(holder);
    }

    auto* focus = cocos2d::EventListenerFocus::create();
    focus->onFocusChanged = [this](cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) {
        onTabFocusChanged(lost, gained);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);
    FocusManager::setFocus(clientTabButton);
    Utils::reportAction(kReportOpened, "");
    return true;
}

// Gives the opening tab its highlight, which onTabFocusChanged() cannot do because it ignores the
// first focus.
void ControllerInstructionScene::onEnter() {
    ZervaScene::onEnter();
    clientTabButton->setHighlighted(true);
}

// Acts only on a direct move between the two tabs, so there is always one tab to light and one to
// dim; the three locals are set together or the method returns.
void ControllerInstructionScene::onTabFocusChanged(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) {
    cocos2d::ui::Button* active = nullptr;
    cocos2d::ui::Button* idle = nullptr;
    const char* shown = nullptr;
    if (lost == gameTabButton && gained == clientTabButton) {
        active = clientTabButton;
        idle = gameTabButton;
        shown = kClientPicture;
    } else if (lost == clientTabButton && gained == gameTabButton) {
        active = gameTabButton;
        idle = clientTabButton;
        shown = kGamePicture;
    } else {
        return; // the first focus, or focus to or from another widget
    }
    picture->loadTexture(shown);
    active->setTitleColor(kActiveTitle);
    idle->setTitleColor(kIdleTitle);
    active->setHighlighted(true);
    idle->setHighlighted(false);
}
