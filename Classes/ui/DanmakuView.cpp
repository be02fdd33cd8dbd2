/*
 * Runs a millisecond clock over a time-sorted comment list and moves one label across the stage
 * for each comment that falls due. update advances the clock, launches what is due, then shifts
 * the labels and removes those that have left. nextComment is the index of the next comment to
 * launch; start, seekTo and setDanmakuJson find it again through rewindToClock. The stage owns the
 * labels and flying holds plain pointers to them, so a label and its entry must go together.
 */
#include "ui/DanmakuView.h"
#include "base/CCScheduler.h"

#include <algorithm>
#include <new>

#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "ui/UILayout.h"

using cocos2d::Vec2;

namespace {

// Between a comment's tail and the next one entering its lane.
constexpr float kLaneGap = 48;
constexpr float kFramePadding = 6;
const cocos2d::Color4B kTextColour(255, 255, 255, 255);
const cocos2d::Color4B kOutline(0, 0, 0, 200);
// The viewer's own comment: framed, as bullet comments mark one's own.
const cocos2d::Color4F kOwnFrame(1.0f, 0.957f, 0.259f, 1.0f);

}  // namespace

DanmakuView* DanmakuView::create() {
    return createNode<DanmakuView>();
}

bool DanmakuView::init() {
    if (!Widget::init()) return false;
    // The page gives the rectangle (the video's).
    ignoreContentAdaptWithSize(false);
    stage = cocos2d::ui::Layout::create();
    stage->setClippingEnabled(true);
    stage->setClippingType(cocos2d::ui::Layout::ClippingType::SCISSOR);
    stage->setTouchEnabled(false);
    addProtectedChild(stage);
    scheduleUpdate();
    getScheduler()->setUpdateIdleTest(this, [this] { return state != State::Running; });
    return true;
}

void DanmakuView::onSizeChanged() {
    Widget::onSizeChanged();
    // The size can change during the widget's setup, before init has made the stage.
    if (stage) stage->setContentSize(getContentSize());
}

int DanmakuView::laneCount() const {
    // A height of 1080 gives 648 / 52, so 12 lanes. There is at least one even at zero height, so
    // freeLane has a lane to return.
    return std::max(1, static_cast<int>(getContentSize().height * kLaneShare / kLaneHeight));
}

// Units per second: 240 for a width of 1920. The left edge crosses in kCrossSeconds; a label 480
// wide needs two seconds more to leave.
float DanmakuView::speed() const { return std::max(getContentSize().width, 1.0f) / kCrossSeconds; }

void DanmakuView::setDanmakuJson(std::string text) {
    timeline = std::move(text);
    std::vector<DanmakuComment> read = danmaku_timeline::parse(timeline);
    // What the viewer sent stays with the video, whatever the timeline says.
    for (const DanmakuComment& comment : comments) {
        if (comment.own) read.push_back(comment);
    }
    // The viewer's comments were appended last, so at equal times the stable sort puts them after
    // the timeline's.
    std::stable_sort(read.begin(), read.end(),
                     [](const DanmakuComment& a, const DanmakuComment& b) { return a.ms < b.ms; });
    comments = std::move(read);
    rewindToClock();
}

void DanmakuView::addDanmaku(std::string text) {
    added.push_back(text);
    DanmakuComment comment;
    // Rounded down, so it is never later than the clock. Comments before nextComment are no later
    // than this and the rest are not earlier, so the insertion keeps the list sorted.
    comment.ms = static_cast<int>(clockMs);
    comment.text = std::move(text);
    comment.own = true;
    // It enters now, so it stands before the next one due and is not
    // launched a second time.
    comments.insert(comments.begin() + static_cast<std::ptrdiff_t>(nextComment), comment);
    ++nextComment;
    // A paused overlay stays paused: the new label waits at the right edge, outside the clipped
    // area, until resume.
    if (state == State::Stopped) state = State::Running;
    launch(comment);
}

void DanmakuView::start() {
    state = State::Running;
    clockMs = 0;
    clearScreen();
    rewindToClock();
}

// The clock keeps its value, so a comment sent after this runs the timeline on from there; start
// is what returns to 0.
void DanmakuView::stop() {
    state = State::Stopped;
    clearScreen();
}

void DanmakuView::pause() {
    if (inNodeLifecycle) {
        Widget::pause();
        return;
    }
    if (state == State::Running) state = State::Paused;
}

void DanmakuView::resume() {
    if (inNodeLifecycle) {
        Widget::resume();
        return;
    }
    if (state == State::Paused) state = State::Running;
}

void DanmakuView::seekTo(int seconds) {
    // Multiplied as double because an int would overflow above 2147483 seconds.
    clockMs = seconds < 0 ? 0 : static_cast<double>(seconds) * 1000;
    clearScreen();
    rewindToClock();
}

// Comments exactly on the clock still count as due: after a seek to 5 seconds, one at 4999 ms is
// skipped and one at 5000 enters on the next running update.
void DanmakuView::rewindToClock() {
    nextComment = 0;
    while (nextComment < comments.size() && comments[nextComment].ms < clockMs) ++nextComment;
}

void DanmakuView::update(float dt) {
    if (state != State::Running || dt <= 0) return;
    clockMs += static_cast<double>(dt) * 1000;
    // One long frame can make several comments due; they all enter together and freeLane spreads
    // them.
    while (nextComment < comments.size() && comments[nextComment].ms <= clockMs) {
        launch(comments[nextComment]);
        ++nextComment;
    }
    const float step = speed() * dt;
    for (auto it = flying.begin(); it != flying.end();) {
        cocos2d::Label* label = it->label;
        label->setPositionX(label->getPositionX() - step);
        // The anchor is the left edge, so this waits until the tail has passed the overlay's left
        // side.
        if (label->getPositionX() + label->getContentSize().width < 0) {
            // Removal may free the label, so its entry is erased at once and the iterator
            // continues from what erase returns.
            label->removeFromParent();
            it = flying.erase(it);
        } else {
            ++it;
        }
    }
}

void DanmakuView::launch(const DanmakuComment& comment) {
    if (!stage) return;
    cocos2d::Label* label = cocos2d::Label::createWithSystemFont(comment.text, "", kFontSize);
    if (!label) return;
    label->setTextColor(kTextColour);
    label->enableOutline(kOutline, 2);
    label->setAnchorPoint(Vec2(0, 0.5f));
    const cocos2d::Size size = label->getContentSize();
    const int lane = freeLane();
    // Starts just outside the right edge, centred in its lane: at height 1080, lane 0 is at 1054
    // and lane 1 at 1002.
    label->setPosition(Vec2(getContentSize().width, getContentSize().height - (lane + 0.5f) * kLaneHeight));
    if (comment.own) {
        auto* frame = cocos2d::DrawNode::create(2.0f);
        frame->drawRect(Vec2(-kFramePadding, -kFramePadding),
                        Vec2(size.width + kFramePadding, size.height + kFramePadding), kOwnFrame);
        // As a child of the label, the frame moves and is removed with it.
        label->addChild(frame);
    }
    stage->addChild(label);
    flying.push_back({label, lane, comment.own});
}

// The first lane from the top whose last comment has wholly entered, with
// room behind it; with none free, the lane whose last comment is furthest
// in, so that comments overlap as little as they can.
int DanmakuView::freeLane() const {
    const int lanes = laneCount();
    const float right = getContentSize().width;
    // The very low start value makes a lane without labels count as free.
    std::vector<float> tails(static_cast<size_t>(lanes), -1e9f);
    for (const Flying& one : flying) {
        // A lane number given out when the overlay was taller may no longer exist.
        if (one.lane < 0 || one.lane >= lanes) continue;
        const float tail = one.label->getPositionX() + one.label->getContentSize().width;
        tails[static_cast<size_t>(one.lane)] = std::max(tails[static_cast<size_t>(one.lane)], tail);
    }
    int best = 0;
    for (int lane = 0; lane < lanes; ++lane) {
        // At width 1920 a tail at 1900 blocks the lane, since 1948 is past the edge; at 1872 the
        // lane is free. All labels move at one speed, so the gap lasts for the whole crossing.
        if (tails[static_cast<size_t>(lane)] + kLaneGap <= right) return lane;
        if (tails[static_cast<size_t>(lane)] < tails[static_cast<size_t>(best)]) best = lane;
    }
    return best;
}

void DanmakuView::clearScreen() {
    for (Flying& one : flying) one.label->removeFromParent();
    flying.clear();
}

void DanmakuView::onEnter() {
    // Node's onEnter and onExit call the virtual resume and pause. The flag sends those calls to
    // Widget, so entering the stage does not restart an overlay that the page has paused.
    inNodeLifecycle = true;
    Widget::onEnter();
    inNodeLifecycle = false;
}

void DanmakuView::onExit() {
    inNodeLifecycle = true;
    Widget::onExit();
    inNodeLifecycle = false;
}
