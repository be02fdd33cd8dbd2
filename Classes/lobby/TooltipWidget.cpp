/*
 * Builds the status tooltips on one shared base: a stretched background with icons and text,
 * dragging, and a hint picture that lies outside the frame. Clicks and the two keys do not act
 * directly; they post kClickedEvent, which comes back to the onClicked of the tooltips in the
 * scene. A kind is ready once the base init and then initKind have succeeded, and only then may
 * its text be set, since the setters look the children up by tag. Setting a text measures it,
 * resizes the tooltip and so places the hint again.
 */
#include "lobby/TooltipWidget.h"

#include <new>

#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "lobby/LobbyHooks.h"
#include "ui/Dialog.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

constexpr float kHeight = 90;
constexpr int kKeyboardInput = 1;

// Where a drag began; one for all tooltips (one is dragged at a time).
cocos2d::Vec2 dragStart;

// Searches every depth below the node but not the node itself. Visibility is not asked, so a
// hidden dialog counts too.
bool hasDialogUnder(cocos2d::Node* node) {
    for (cocos2d::Node* child : node->getChildren()) {
        if (dynamic_cast<Dialog*>(child) || hasDialogUnder(child)) return true;
    }
    return false;
}

constexpr float kHintGap = 10;

// Turns the four edges of the world frame into the origin and size that the intersection test
// needs.
cocos2d::Rect worldRect(cocos2d::Node* node) {
    const WorldFrame frame = NodeUtils::getWorldFrame(node);
    return cocos2d::Rect(frame.left, frame.bottom, frame.right - frame.left, frame.top - frame.bottom);
}

// Whether a shown button under `node` meets `area` (world).
bool buttonMeets(cocos2d::Node* node, const cocos2d::Rect& area) {
    for (cocos2d::Node* child : node->getChildren()) {
        // A hidden node hides its whole subtree, so nothing below it is searched.
        if (!child->isVisible()) continue;
        if (dynamic_cast<cocos2d::ui::Button*>(child) && worldRect(child).intersectsRect(area)) return true;
        if (buttonMeets(child, area)) return true;
    }
    return false;
}

}  // namespace

bool TooltipWidget::keysAllowed() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (NodeUtils::className(director->getRunningVirtualScene()) == "GameQueueScene") return false;
    cocos2d::Scene* scene = director->getRunningScene();
    // With no running scene there is no dialog to find, and the keys are allowed.
    return !scene || !hasDialogUnder(scene);
}

bool TooltipWidget::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(90, kHeight));
    // The hint lies outside the tooltip's frame and would be cut off by clipping.
    setClippingEnabled(false);
    setTouchEnabled(true);
    setFocusEnabled(false);

    // The drag adds the whole way since the touch began to the start position, so no error builds
    // up over the moves. From (1870, 1030), a touch that went from (1800, 1000) to (1700, 950)
    // puts the tooltip at (1770, 980).
    addTouchEventListener([this](cocos2d::Ref*, TouchEventType type) {
        if (type == TouchEventType::BEGAN) {
            dragStart = getPosition();
        } else if (type == TouchEventType::MOVED) {
            setPosition(dragStart + (getTouchMovePosition() - getTouchBeganPosition()));
        }
    });
    // Remembers that the touch hint has done its work, so tooltips made later come without it,
    // then posts the event that initKind listens for.
    addClickEventListener([](cocos2d::Ref*) {
        UserProfile::getInstance()->setCustomAccountStatusTouchLook(true);
        ui_thread::dispatch(kClickedEvent);
    });

    UserProfile* profile = UserProfile::getInstance();
    // The two hints have separate flags: having clicked does not silence the keyboard hint, nor a
    // key press the touch hint. Every input mode other than kKeyboardInput gets the touch hint.
    // The choice is made once here and does not follow a later change of mode.
    const bool keyboard = FocusManager::getInputMode() == kKeyboardInput;
    const char* hint = nullptr;
    if (keyboard && !profile->getCustomAccountStatusStartLook()) hint = "tooltip_start_look.png";
    if (!keyboard && !profile->getCustomAccountStatusTouchLook()) hint = "tooltip_touch_look.png";
    if (hint) {
        if (cocos2d::Sprite* picture = cocos2d::Sprite::createWithSpriteFrameName(hint)) {
            picture->setTag(kHintTag);
            // The painted bar carries its words: a label over it would draw
            // them a second time, a little off.
            addChild(picture);
            placeHint();
        }
    }
    return true;
}

// The hint's place is derived from the size, so each resize has to place it again. This also runs
// during init, before the hint exists, which placeHint allows for.
void TooltipWidget::setContentSize(const cocos2d::Size& size) {
    cocos2d::ui::Layout::setContentSize(size);
    placeHint();
}

// Tries the place below, then the one at the left, and falls back to below when buttons stand at
// both. The hint has to be moved before each test, because the test measures it where it stands.
// For a tooltip 200 wide, its top middle goes to (100, -10) or its right middle to (-10, 45).
void TooltipWidget::placeHint() {
    cocos2d::Node* hint = getChildByTag(kHintTag);
    if (!hint) return;
    const cocos2d::Size size = getContentSize();
    hint->setAnchorPoint({0.5f, 1});
    hint->setPosition({size.width * 0.5f, -kHintGap});
    cocos2d::Node* page = cocos2d::Director::getInstance()->getRunningVirtualScene();
    // Outside a running scene there is no page to measure against, so the place below stands until
    // a later call.
    if (!page || !isRunning() || !buttonMeets(page, worldRect(hint))) return;
    hint->setAnchorPoint({1, 0.5f});
    hint->setPosition({-kHintGap, size.height * 0.5f});
    if (!buttonMeets(page, worldRect(hint))) return;
    hint->setAnchorPoint({0.5f, 1});
    hint->setPosition({size.width * 0.5f, -kHintGap});
}

void TooltipWidget::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) {
    // Pages change under the overlay (one entered, a button shown), and any
    // change is walked as a frame: the hint finds its place then, and a page
    // at rest walks nothing.
    placeHint();
    // Drawn after the placing, so a moved hint shows at its new place in this same frame.
    cocos2d::ui::Layout::visit(renderer, parentTransform, parentFlags);
}

// The base test covers only the tooltip's own frame. The hint is tested in its own coordinates,
// where its lower left corner is (0, 0), so its anchor does not matter. A hit on the hint leaves
// `p` unfilled.
bool TooltipWidget::hitTest(const cocos2d::Vec2& point, const cocos2d::Camera* camera, cocos2d::Vec3* p) const {
    if (cocos2d::ui::Layout::hitTest(point, camera, p)) return true;
    const cocos2d::Node* hint = getChildByTag(kHintTag);
    if (!hint || !hint->isVisible()) return false;
    const cocos2d::Vec2 local = hint->convertToNodeSpace(point);
    const cocos2d::Size size = hint->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// Listens for the two keys only while the tooltip is in a running scene. The negative fixed
// priority puts these listeners ahead of those bound to nodes, so the tooltip gets the key before
// the page. An accepted key is stopped there; one that keysAllowed refuses travels on. Both keys
// act on release and set the same flag.
void TooltipWidget::onEnter() {
    cocos2d::ui::Layout::onEnter();
    auto* dispatcher = getEventDispatcher();
    auto pressed = [](cocos2d::Event* event) {
        if (!keysAllowed()) return;
        UserProfile::getInstance()->setCustomAccountStatusStartLook(true);
        ui_thread::dispatch(kClickedEvent);
        event->stopPropagation();
    };
    keyboardListener = cocos2d::EventListenerKeyboard::create();
    keyboardListener->onKeyReleased = [pressed](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (static_cast<int>(key) == kSKey) pressed(event);
    };
    dispatcher->addEventListenerWithFixedPriority(keyboardListener, -100);
    controllerListener = cocos2d::EventListenerController::create();
    controllerListener->onKeyUp = [pressed](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key == kStartKey) pressed(event);
    };
    dispatcher->addEventListenerWithFixedPriority(controllerListener, -100);
}

// Listeners with a fixed priority are not tied to a node and would go on firing after it has left,
// so they are removed by hand. The dispatcher may free them then, hence the cleared pointers;
// onEnter creates new ones.
void TooltipWidget::onExit() {
    auto* dispatcher = getEventDispatcher();
    if (keyboardListener) dispatcher->removeEventListener(keyboardListener);
    if (controllerListener) dispatcher->removeEventListener(controllerListener);
    keyboardListener = nullptr;
    controllerListener = nullptr;
    cocos2d::ui::Layout::onExit();
}

// Adds the parts of a kind on top of the base init. Icons and texts are children of the
// background, whose lower left corner is the tooltip's, so their positions count from there. A
// missing background picture fails the whole tooltip, while a missing icon is just left out.
bool TooltipWidget::initKind(const char* name, const char* backgroundFile, std::initializer_list<Icon> icons,
                             const cocos2d::Vec2& textAt, bool withPosition) {
    setName(name);
    auto* back = cocos2d::ui::ImageView::create(backgroundFile, cocos2d::ui::Widget::TextureResType::LOCAL);
    if (!back) return false;
    back->setTag(kBackgroundTag);
    // Lets the background stretch to the text's width without distorting its ends.
    back->setScale9Enabled(true);
    back->ignoreContentAdaptWithSize(false);
    back->setContentSize(cocos2d::Size(200, kHeight));
    back->setAnchorPoint({0, 0});
    back->setPosition({0, 0});
    addChild(back);
    for (const Icon& icon : icons) {
        if (cocos2d::Sprite* sprite = cocos2d::Sprite::create(icon.picture)) {
            sprite->setPosition(icon.position);
            back->addChild(sprite);
        }
    }
    auto* text = cocos2d::ui::Text::create("", "", 28);
    text->setTag(kTextTag);
    // Anchored at its left middle, the text grows to the right and its start stays put.
    text->setAnchorPoint({0, 0.5f});
    text->setPosition(textAt);
    text->setTextColor(cocos2d::Color4B::WHITE);
    back->addChild(text);
    if (withPosition) {
        if (cocos2d::Sprite* picture = cocos2d::Sprite::create("image/tooltip_position.png")) {
            picture->setTag(kPositionPictureTag);
            back->addChild(picture);
        }
        auto* number = cocos2d::ui::Text::create("", "", 28);
        number->setTag(kPositionTag);
        number->setAnchorPoint({0, 0.5f});
        number->setTextColor(cocos2d::Color4B::WHITE);
        back->addChild(number);
    }
    // Bound to this node, the listener goes away with it, so the captured `this` stays valid.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kClickedEvent, [this](cocos2d::EventCustom*) { onClicked(); }), this);
    return true;
}

cocos2d::Node* TooltipWidget::background() const { return getChildByTag(kBackgroundTag); }

// Needs a successful initKind: neither the background nor the label is checked for null. The width
// is read after the string is set, as it depends on it.
float TooltipWidget::setLabel(const std::string& text) {
    auto* label = dynamic_cast<cocos2d::ui::Text*>(background()->getChildByTag(kTextTag));
    label->setString(text);
    return label->getContentSize().width;
}

// The background does not follow its parent's size, so both are set. The first call also places
// the hint again.
void TooltipWidget::setWidth(float width) {
    setContentSize(cocos2d::Size(width, kHeight));
    background()->setContentSize(cocos2d::Size(width, kHeight));
}

// The offsets include the text's left edge. For GameQueueTooltip, a name 100 wide and a number 30
// wide give: name from 90 to 190, picture at 220, number from 250 to 280, tooltip 330 wide.
void TooltipWidget::setQueueText(const std::string& name, int position, float a, float b, float c) {
    const float tw = setLabel(name);
    auto* number = dynamic_cast<cocos2d::ui::Text*>(background()->getChildByTag(kPositionTag));
    number->setPosition({tw + a, 45});
    number->setString(std::to_string(position));
    const float pw = number->getContentSize().width;
    setWidth(tw + b + pw);
    if (cocos2d::Node* picture = background()->getChildByTag(kPositionPictureTag)) picture->setPosition({tw + c, 45});
}

// ---- The six kinds ----------------------------------------------------------

namespace {
constexpr const char* kSingleBack = "image/tooltip_single_status_bk.png";
constexpr const char* kDoubleBack = "image/tooltip_double_status_bk.png";
constexpr const char* kGameIcon = "image/tooltip_game.png";
constexpr const char* kObverseIcon = "image/tooltip_game_obverse.png";
constexpr const char* kQueueIcon = "image/tooltip_game_queue.png";
constexpr const char* kMatchIcon = "image/tooltip_battle_matching.png";
}  // namespace

GameTooltip* GameTooltip::create() { return createNode<GameTooltip>(); }
bool GameTooltip::init() {
    // The base init must come first; if it fails, initKind is not run.
    return TooltipWidget::init() && initKind(kName, kSingleBack, {{kGameIcon, {51, 45}}}, {90, 45}, false);
}
// 90 is where the text starts and 45 the space to its right: a text 120 wide gives a tooltip 255
// wide.
void GameTooltip::setText(const std::string& text) { setWidth(setLabel(text) + 90 + 45); }
void GameTooltip::onClicked() { ui_thread::dispatch(kMoveGameEvent); }

GameObverseTooltip* GameObverseTooltip::create() { return createNode<GameObverseTooltip>(); }
bool GameObverseTooltip::init() {
    return TooltipWidget::init() && initKind(kName, kSingleBack, {{kObverseIcon, {51, 45}}}, {90, 45}, false);
}
void GameObverseTooltip::setText(const std::string& text) { setWidth(setLabel(text) + 90 + 45); }
void GameObverseTooltip::onClicked() { ui_thread::dispatch(kMoveGameEvent); }

GameQueueTooltip* GameQueueTooltip::create() { return createNode<GameQueueTooltip>(); }
bool GameQueueTooltip::init() {
    return TooltipWidget::init() && initKind(kName, kSingleBack, {{kQueueIcon, {51, 45}}}, {90, 45}, true);
}
void GameQueueTooltip::setText(const std::string& name, int position) { setQueueText(name, position, 150, 200, 120); }
void GameQueueTooltip::onClicked() {
    // Not while a watch is being started or runs.
    const int observe = Global::getOvserveState();
    if (observe == 1 || observe == 2) return;
    // Without the hook a click does nothing.
    if (lobbyHooks().openQueueScene) lobbyHooks().openQueueScene();
}

BattleMatchTooltip* BattleMatchTooltip::create() { return createNode<BattleMatchTooltip>(); }
bool BattleMatchTooltip::init() {
    return TooltipWidget::init() && initKind(kName, kSingleBack, {{kMatchIcon, {51, 45}}}, {90, 45}, false);
}
void BattleMatchTooltip::setText(const std::string& text) { setWidth(setLabel(text) + 90 + 45); }
void BattleMatchTooltip::onClicked() { ui_thread::dispatch(kBattleMatchEvent); }

ObverseGameAndQueueTooltip* ObverseGameAndQueueTooltip::create() { return createNode<ObverseGameAndQueueTooltip>(); }
bool ObverseGameAndQueueTooltip::init() {
    return TooltipWidget::init() &&
           initKind(kName, kDoubleBack, {{kObverseIcon, {45, 46}}, {kQueueIcon, {110, 46}}}, {145, 45}, true);
}
void ObverseGameAndQueueTooltip::setText(const std::string& name, int position) {
    setQueueText(name, position, 195, 250, 170);
}
// With both a watched game and a queue shown, the click goes to the game, not to the queue.
void ObverseGameAndQueueTooltip::onClicked() { ui_thread::dispatch(kMoveGameEvent); }

ObverseGameAndMatchTooltip* ObverseGameAndMatchTooltip::create() { return createNode<ObverseGameAndMatchTooltip>(); }
bool ObverseGameAndMatchTooltip::init() {
    return TooltipWidget::init() &&
           initKind(kName, kDoubleBack, {{kObverseIcon, {45, 46}}, {kMatchIcon, {110, 46}}}, {145, 45}, false);
}
// The text starts at 145 behind two icons, so 105 of the 250 remain to its right.
void ObverseGameAndMatchTooltip::setText(const std::string& text) { setWidth(setLabel(text) + 250); }
void ObverseGameAndMatchTooltip::onClicked() { ui_thread::dispatch(kMoveGameEvent); }
