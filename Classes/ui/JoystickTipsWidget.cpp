/*
 * Shows a bar of button hints that also work as buttons. Each hint can have a cell in two parallel
 * layers, one for touch and one for gamepad, and the input mode decides which layer is visible.
 * addTip() picks the icons, appends the cells and refits the bar. A click on a cell is sent on as
 * a gamepad press and release, so it takes the same path as the real button.
 */
#include "ui/JoystickTipsWidget.h"

#include <algorithm>
#include <new>

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

struct TipIcons {
    int key;
    const char* gamepad;
    const char* touch;
};

// An empty touch name means that the key has no touch cell by default, as for 1004.
const TipIcons kTips[] = {
    {1004, "jotstick_a_ok.png", ""},
    {1005, "jotstick_b_back.png", "t_jotstick_b_back.png"},
    {1007, "jotstick_x_cancel.png", "t_jotstick_x_cancel.png"},
    {1008, "jotstick_y_refresh.png", "t_jotstick_y_refresh.png"},
    {1015, "jotstick_lb_cancel.png", "t_jotstick_lb_cancel.png"},
    {1016, "jotstick_rb_message.png", "t_jotstick_rb_message.png"},
    {1017, "jotstick_lt_prepage.png", "t_jotstick_lt_prepage.png"},
    {1018, "jotstick_rt_nextpage.png", "t_jotstick_rt_nextpage.png"},
};

cocos2d::ui::Layout* makeLayer(const Vec2& anchor) {
    auto* layer = cocos2d::ui::Layout::create();
    layer->setAnchorPoint(anchor);
    layer->setPosition(Vec2::ZERO);
    layer->ignoreContentAdaptWithSize(false);
    // The width starts at 0 and grows with each cell added.
    layer->setContentSize(Size(0, JoystickTipsWidget::kCellHeight));
    // A focused cell of an A hint would activate itself with its own
    // synthetic A release, again and again.
    layer->setFocusEnabled(false);
    return layer;
}

} // namespace

JoystickTipsWidget* JoystickTipsWidget::create() {
    return createNode<JoystickTipsWidget>();
}

bool JoystickTipsWidget::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setName(kNodeName);
    setFocusEnabled(false);
    setContentSize(Size(0, kCellHeight));
    touchTipsLayer = makeLayer(Vec2(0.5f, 0.5f));
    addChild(touchTipsLayer);
    gamepadTipsLayer = makeLayer(Vec2::ZERO);
    addChild(gamepadTipsLayer);
    applyInputMode();
    // Such a listener is paused while the node is off the running scene, which is why onEnter()
    // reads the mode again.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(USER_CONTROLLER_CHANGE_ACTION,
                                             [this](cocos2d::EventCustom*) { applyInputMode(); }),
        this);
    return true;
}

void JoystickTipsWidget::onEnter() {
    cocos2d::ui::Layout::onEnter();
    // The mode may have changed while the page was covered.
    applyInputMode();
}

// Any mode other than 0 and 1 hides both layers.
void JoystickTipsWidget::applyInputMode() {
    const int mode = FocusManager::getInputMode();
    touchTipsLayer->setVisible(mode == 0);
    gamepadTipsLayer->setVisible(mode == 1);
}

void JoystickTipsWidget::addCell(cocos2d::ui::Layout* layer, int key, const std::string& frame) {
    // The name is looked up among the loaded sprite frames, not as a file on disk.
    auto* icon = cocos2d::ui::ImageView::create(frame, cocos2d::ui::Widget::TextureResType::PLIST);
    auto* cell = cocos2d::ui::Layout::create();
    cell->setTouchEnabled(true);
    cell->setFocusEnabled(false);
    cell->ignoreContentAdaptWithSize(false);
    const Size size(icon->getContentSize().width + kCellPadding, kCellHeight);
    cell->setContentSize(size);
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(Vec2(size.width / 2, size.height / 2));
    cell->addChild(icon);
    // The key is captured by value because the click comes long after this call. The press goes
    // before the release so that listeners see a full tap.
    cell->addClickEventListener([key](cocos2d::Ref*) {
        cocos2d::Controller::triggerButtonEvent(ZERVAJOYSTICK_DEFAULTNAME, 0, key, true, ZERVAJOYSTICK_DEFAULTNAME);
        cocos2d::Controller::triggerButtonEvent(ZERVAJOYSTICK_DEFAULTNAME, 0, key, false, ZERVAJOYSTICK_DEFAULTNAME);
    });
    cell->setAnchorPoint(Vec2::ZERO);
    // The cell must be placed before the layer widens, since the old width is its left edge: after
    // a first cell 80 wide, the second starts at x 80.
    cell->setPosition(Vec2(layer->getContentSize().width, 0));
    layer->setContentSize(Size(layer->getContentSize().width + size.width, kCellHeight));
    layer->addChild(cell);
}

void JoystickTipsWidget::addTip(int key, const std::string& imageName) {
    // The hint for 1016 is left out altogether while chat is disabled, and its key is not
    // recorded.
    const bool chatOff = key == 1016 && Utils::isChatDisabled();
    const TipIcons* icons = nullptr;
    for (const auto& tip : kTips) {
        if (tip.key == key) icons = &tip;
    }
    // A key without an entry in the table adds nothing, even when an image name is given.
    if (!chatOff && icons) {
        const std::string gamepad = imageName.empty() ? icons->gamepad : imageName;
        // A custom image needs a touch twin with the prefix: "a.png" goes with "t_a.png". It also
        // gives 1004 a touch cell.
        const std::string touch = imageName.empty() ? icons->touch : "t_" + imageName;
        tipKeys.insert(key);
        addCell(gamepadTipsLayer, key, gamepad);
        if (!touch.empty()) addCell(touchTipsLayer, key, touch);
    }
    const Size touchSize = touchTipsLayer->getContentSize();
    const Size padSize = gamepadTipsLayer->getContentSize();
    // The bar takes the larger of both layers, so its size does not depend on the input mode;
    // fractions are cut off, 250.6 becoming 250.
    const Size barSize(static_cast<float>(static_cast<int>(std::max(touchSize.width, padSize.width))),
                       static_cast<float>(static_cast<int>(std::max(touchSize.height, padSize.height))));
    setContentSize(barSize);
    // The touch layer is anchored at its middle and has to be centred again after each change of
    // width; the gamepad layer stays at the left edge.
    touchTipsLayer->setPosition(Vec2(barSize.width / 2, barSize.height / 2));
}
