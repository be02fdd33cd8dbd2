/*
 * Builds progress indicators: a horizontal strip whose bar and light follow a progress value, and
 * a looping spinner loaded from a layout file. The strip finds its parts by tag, and both a new
 * size and a new progress end in placeBar, so the two can be set in either order.
 */
#include "ui/ProcessWidget.h"

#include <new>

#include "cocostudio/CCActionTimeline.h"
#include "cocostudio/CSLoader.h"
#include "core/CreateNode.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

template <typename T>
T* createWidget() {
    return createNode<T>();
}

// The frame is looked up by name among the loaded sprite sheets, so its sheet must be loaded
// first.
ImageView* stripPart(const std::string& frame, int tag) {
    auto* part = ImageView::create(frame, Widget::TextureResType::PLIST);
    part->setTag(tag);
    return part;
}

} // namespace

// An unknown type gives null, which the caller has to check.
ProcessWidget* ProcessWidget::create(int type) {
    switch (type) {
    case kStripHorizontal: return StripHorizontalProcessWidget::create();
    case kShade: return ZervaShadeProcessWidget::create();
    default: return nullptr;
    }
}

StripHorizontalProcessWidget* StripHorizontalProcessWidget::create() {
    struct Maker : StripHorizontalProcessWidget {};
    return createWidget<Maker>();
}

bool StripHorizontalProcessWidget::init() {
    if (!Layout::init()) {
        return false;
    }
    // Calls the base version directly, as there are no parts to arrange yet. The numbers below
    // match what setContentSize and placeBar give for 250 by 65 at progress 0.
    Layout::setContentSize(Size(250, 65));
    auto* background = stripPart("process_strip_horizontal_background.png", kTagBackground);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(225, 32));
    background->setAnchorPoint(Vec2(0, 0.5f));
    background->setPosition(Vec2(0, 32.5f));
    addChild(background);
    auto* bar = stripPart("process_strip_horizontal_process.png", kTagBar);
    bar->setScale9Enabled(true);
    bar->setCapInsets(cocos2d::Rect(10, 0, 55, 22));
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(20, 22));
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setPosition(Vec2(5, 32.5f));
    addChild(bar);
    auto* light = stripPart("process_strip_horizontal_process_light.png", kTagLight);
    light->setPosition(Vec2(10, 31.5f));
    addChild(light);
    return true;
}

void StripHorizontalProcessWidget::placeBar() {
    const Size& size = getContentSize();
    if (auto* bar = dynamic_cast<Widget*>(getChildByTag(kTagBar))) {
        // Progress runs from 0 to 1. At width 250 and progress 0.5 the bar is 195 * 0.5 + 20 =
        // 117.5 wide; at 1 it is 215 and, starting at x 5, ends 5 short of the background's edge.
        bar->setContentSize(Size((size.width - 25 - 20 - 10) * progress + 20, 22));
    }
    if (auto* light = getChildByTag(kTagLight)) {
        // Moves by the same span as the bar's width, so the light stays 15 inside the bar's right
        // end.
        light->setPosition(Vec2((size.width - 55) * progress + 10, size.height * 0.5f - 1));
    }
}

void StripHorizontalProcessWidget::setProgress(float p) {
    progress = p;
    placeBar();
}

void StripHorizontalProcessWidget::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // A part not yet added is skipped, so a resize before init has built the strip is harmless.
    if (auto* background = dynamic_cast<Widget*>(getChildByTag(kTagBackground))) {
        background->setPosition(Vec2(0, size.height * 0.5f));
        background->setContentSize(Size(size.width - 25, 32));
    }
    if (auto* bar = getChildByTag(kTagBar)) {
        bar->setPosition(Vec2(5, size.height * 0.5f));
    }
    placeBar();
}

ZervaShadeProcessWidget* ZervaShadeProcessWidget::create() {
    struct Maker : ZervaShadeProcessWidget {};
    return createWidget<Maker>();
}

bool ZervaShadeProcessWidget::init() {
    if (!Layout::init()) {
        return false;
    }
    setContentSize(Size(300, 220));
    // A missing layout file leaves an empty indicator rather than no dialog.
    if (cocos2d::Node* spinner = cocos2d::CSLoader::createNode("LoadingLayer.csb")) {
        addChild(spinner);
        if (auto* timeline = cocos2d::CSLoader::createTimeline("LoadingLayer.csb")) {
            spinner->runAction(timeline);
            // Loops frames 0 to 43; the timeline runs on the spinner and so ends with it.
            timeline->gotoFrameAndPlay(0, 43, true);
        }
    }
    return true;
}
