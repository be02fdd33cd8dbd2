/*
 * Turns touches on the edit frame into requests to the controller and applies the answers. A drag
 * sends a wanted position and a pinch a scale step; the frame itself moves or resizes when
 * kEventPositionIn or kEventSizeIn comes back. touchCount follows the fingers across the touch
 * handlers, so the selection is judged when the last finger lifts, and pinched keeps a zoom
 * gesture made beside the frame from ending it.
 */
#include "vgc/FuncationalControl.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "ui/UIImageView.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;

void send(const char* name, void* payload = nullptr) {
    ui_thread::dispatch(name, payload);
}

// Corners keep their size while the capInsets area stretches. Turning off content adaptation lets
// the picture take the frame's size instead of its texture's, and the zero anchor puts its lower
// left corner on the frame's.
ui::ImageView* framePicture(const char* file, const Rect& capInsets) {
    auto* image = ui::ImageView::create(file, ui::Widget::TextureResType::LOCAL);
    if (!image) return nullptr;
    image->setScale9Enabled(true);
    image->setCapInsets(capInsets);
    image->ignoreContentAdaptWithSize(false);
    image->setAnchorPoint(Vec2::ZERO);
    return image;
}

} // namespace

FuncationalControl* FuncationalControl::create() {
    return createNode<FuncationalControl>();
}

FuncationalControl::~FuncationalControl() {
    if (touchListener) touchListener->release();
}

bool FuncationalControl::init() {
    if (!Layout::init()) return false;
    touchListener = EventListenerTouchAllAtOnce::create();
    // The frame holds its own reference, so the pointer given out by getTouchListener stays valid
    // until the destructor, even if the dispatcher drops the listener.
    touchListener->retain();
    touchListener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    touchListener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesCancelled(t, e);
    };
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    touchListener->setEnabled(false);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);

    border = framePicture("vgc/frame_line.png", Rect(1, 1, 13, 13));
    cornerMarks = framePicture("vgc/frame_arrow.png", Rect(35, 34, 13, 13));
    if (border) addChild(border);
    if (cornerMarks) addChild(cornerMarks);

    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(kEventSizeIn,
                                    [this](EventCustom* event) {
                                        if (auto* size = static_cast<Size*>(event->getUserData()))
                                            setContentSize(*size);
                                    }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(kEventPositionIn,
                                    [this](EventCustom* event) {
                                        if (auto* position = static_cast<Vec2*>(event->getUserData()))
                                            setPosition(*position);
                                    }),
        this);
    return true;
}

void FuncationalControl::setContentSize(const Size& size) {
    // A size can arrive before init has made the pictures; it then reaches only the Layout.
    if (border && cornerMarks) {
        border->setContentSize(size);
        cornerMarks->setContentSize(size);
    }
    Layout::setContentSize(size);
}

bool FuncationalControl::hits(const Vec2& point) const { return hitTest(point); }

void FuncationalControl::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    pinched = false;
    touchCount += static_cast<int>(touches.size());
    if (touches.empty()) return;
    dragAnchor = touches.front()->getStartLocation();
    dragOffset = getPosition() - dragAnchor;
}

void FuncationalControl::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.size() >= 2) {
        pinched = true;
        const Touch* t0 = touches[0];
        const Touch* t1 = touches[1];
        const float start = t1->getStartLocation().distance(t0->getStartLocation());
        const float previous = t1->getPreviousLocation().distance(t0->getPreviousLocation());
        const float now = t1->getLocation().distance(t0->getLocation());
        // Each step is measured against the previous move, so the controller
        // multiplies its scale by the change since then. Fingers that started
        // on one point give an infinite or undefined ratio, which the
        // controller refuses.
        const float ratio = previous == 0.0f ? now / start : now / previous;
        // Fingers 200 apart that move to 220 give 1.1, and on to 231 give 1.05, not 1.155: the
        // steps multiply up to the whole change.
        scaleRatio = static_cast<double>(ratio);
        send(kEventScale, &scaleRatio);
        return;
    }
    if (touches.size() != 1) return;
    const Touch* touch = touches.front();
    const Vec2 previous = touch->getPreviousLocation();
    // Testing both ends of the step keeps a fast drag alive when one move carries the finger off
    // the frame.
    if (!hits(touch->getLocation()) && !hits(previous)) return;
    // The offset is taken anew at each move from where the frame really is. With the frame at x
    // 500 and the finger going from 300 to 320, the offset is 200 and the wanted x 520.
    dragAnchor = (previous.x != 0.0f && previous.y != 0.0f) ? previous : touch->getStartLocation();
    dragOffset = getPosition() - dragAnchor;
    // The element's centre stays on the screen; up to half of it may leave.
    Vec2 wanted = touch->getLocation() + dragOffset;
    wanted.x = std::clamp(wanted.x, 0.0f, kScreenWidth);
    wanted.y = std::clamp(wanted.y, 0.0f, kScreenHeight);
    send(kEventPosition, &wanted);
}

void FuncationalControl::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    touchCount -= static_cast<int>(touches.size());
    // An end without a counted beginning, as when the listener is enabled with a finger already
    // down, would leave the count at -1 and spoil the next gesture, so it is reset and nothing is
    // sent.
    if (touchCount < 0) {
        touchCount = 0;
        return;
    }
    // With two fingers down, the first to lift leaves 1 and stops here; the second brings 0 and
    // goes on.
    if (touchCount > 0 || touches.empty()) return;
    const Touch* first = touches.front();
    // A tap or drag that never touched the frame, and was not a pinch, ends the selection.
    if (!hits(first->getStartLocation()) && !hits(first->getPreviousLocation()) && !pinched) endSelection();
    send(kEventLastTouchUp);
}

void FuncationalControl::onTouchesCancelled(const std::vector<Touch*>&, Event*) {
    // A cancelled gesture is over: its fingers no longer count, so the next
    // touch starts from nothing rather than from a count that never falls.
    touchCount = 0;
    endSelection();
    send(kEventLastTouchUp);
}

void FuncationalControl::endSelection() {
    setVisible(false);
    send(kEventWaitingEdit);
    send(kEventVisibleNormal);
}
