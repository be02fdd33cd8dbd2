/*
 * Plays key-framed tracks on a node tree. The gotoFrame calls set the frame range and apply a
 * first frame; step then turns elapsed time into a frame number and, when that changes, applyFrame
 * looks up each track's node by name, asks valueAt for the numbers and sets the property. time_
 * counts seconds from startFrame_, not from frame 0, so a change of currentFrame_ from outside
 * step has to set both. Nothing is applied until startWithTarget has supplied a target.
 */
#include "cocostudio/CCActionTimeline.h"

#include "2d/CCNode.h"

#include <algorithm>
#include <cmath>

namespace cocostudio {
namespace timeline {

using cocos2d::Node;

namespace {

Node* findNamed(Node* root, const std::string& name) {
    if (!root) {
        return nullptr;
    }
    // An empty name matches root itself; otherwise the first match in depth-first order wins, so a
    // duplicate name hides later nodes.
    if (name.empty() || root->getName() == name) {
        return root;
    }
    for (Node* child : root->getChildren()) {
        if (Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The track's value at a frame: held before the first and after the last
// key frame, linear between two (visible steps).
std::vector<float> valueAt(const ActionTimeline::Track& track, int frame) {
    const auto& keys = track.keyFrames;
    if (keys.empty()) {
        return {};
    }
    if (frame <= keys.front().frame) {
        return keys.front().values;
    }
    if (frame >= keys.back().frame) {
        return keys.back().values;
    }
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& a = keys[i];
        const auto& b = keys[i + 1];
        if (frame >= a.frame && frame < b.frame) {
            if (track.property == "visible") {
                return a.values;
            }
            // a.frame <= frame < b.frame holds here, so the divisor is at least 1. With keys 0 ->
            // 0 and 43 -> 352, frame 10 gives t = 10/43 and a value of about 81.9.
            float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
            std::vector<float> out(a.values.size());
            for (size_t k = 0; k < out.size(); ++k) {
                float to = k < b.values.size() ? b.values[k] : a.values[k];
                out[k] = a.values[k] + (to - a.values[k]) * t;
            }
            return out;
        }
    }
    return keys.back().values;
}

} // namespace

ActionTimeline* ActionTimeline::create() {
    auto* timeline = new (std::nothrow) ActionTimeline();
    if (timeline) {
        timeline->autorelease();
    }
    return timeline;
}

ActionTimeline::ActionTimeline() = default;
ActionTimeline::~ActionTimeline() = default;

void ActionTimeline::gotoFrameAndPlay(int startIndex) {
    gotoFrameAndPlay(startIndex, true);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) {
    gotoFrameAndPlay(startIndex, duration_ > 0 ? duration_ - 1 : 0, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    // Out-of-range input is pulled in: start 5, end 2, current 9 becomes 5, 5, 5.
    startFrame_ = std::max(0, startIndex);
    endFrame_ = std::max(startFrame_, endIndex);
    currentFrame_ = std::min(std::max(currentFrameIndex, startFrame_), endFrame_);
    time_ = static_cast<float>(currentFrame_ - startFrame_) / frameRate_;
    loop_ = loop;
    playing_ = true;
    applyFrame(currentFrame_);
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    // endFrame_ keeps its value, so resume can carry on up to the end of the previous range.
    startFrame_ = currentFrame_ = std::max(0, startIndex);
    time_ = 0.0f;
    playing_ = false;
    applyFrame(currentFrame_);
}

void ActionTimeline::pause() {
    playing_ = false;
}

void ActionTimeline::resume() {
    playing_ = true;
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex >= startFrame_ && frameIndex <= endFrame_) {
        currentFrame_ = frameIndex;
        time_ = static_cast<float>(currentFrame_ - startFrame_) / frameRate_;
        applyFrame(currentFrame_);
    }
}

void ActionTimeline::addTrack(const Track& track) {
    Track sorted = track;
    // valueAt relies on ascending frames; stable sorting keeps keys on the same frame in the order
    // they were given.
    std::stable_sort(sorted.keyFrames.begin(), sorted.keyFrames.end(),
                     [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
    tracks_.push_back(std::move(sorted));
    if (!tracks_.back().keyFrames.empty()) {
        // Duration counts frames from 0: a last key at 43 makes it 44.
        duration_ = std::max(duration_, tracks_.back().keyFrames.back().frame + 1);
    }
}

ActionTimeline* ActionTimeline::clone() const {
    // Range, position and playing state are not copied; the clone waits at frame 0.
    ActionTimeline* copy = create();
    copy->tracks_ = tracks_;
    copy->duration_ = duration_;
    copy->timeSpeed_ = timeSpeed_;
    copy->frameRate_ = frameRate_;
    copy->lastFrameListener_ = lastFrameListener_;
    return copy;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    applyFrame(currentFrame_);
}

void ActionTimeline::emitLastFrame() {
    if (lastFrameListener_) {
        // The listener may stop this action or start another round.
        retain();
        // A copy is called, since the listener may replace or clear lastFrameListener_ while it
        // runs.
        auto listener = lastFrameListener_;
        listener();
        release();
    }
}

void ActionTimeline::step(float delta) {
    if (!playing_ || !target_ || endFrame_ <= startFrame_) {
        // A one-frame range has no time to run through, so each step counts as reaching the end.
        if (playing_ && target_ && endFrame_ == startFrame_) {
            applyFrame(endFrame_);
            playing_ = loop_;
            emitLastFrame();
        }
        return;
    }
    time_ += delta * timeSpeed_;
    const float span = static_cast<float>(endFrame_ - startFrame_) / frameRate_;
    if (time_ < span) {
        // The small addend keeps rounding from losing a frame: 29.99999 still floors to 30.
        int frame = startFrame_ + static_cast<int>(std::floor(time_ * frameRate_ + 1e-4f));
        if (frame != currentFrame_) {
            currentFrame_ = std::min(frame, endFrame_);
            applyFrame(currentFrame_);
        }
        return;
    }
    currentFrame_ = endFrame_;
    applyFrame(endFrame_);
    if (loop_) {
        // Overshoot carries into the next round: frames 0 to 43 at 60 fps span 0.7167 s, so time
        // 0.75 leaves 0.0333 s, frame 2.
        time_ = std::fmod(time_ - span, span > 0.0f ? span : 1.0f);
        emitLastFrame();
        // Asked again because the listener may have paused or restarted; time_ and startFrame_
        // then hold its new values.
        if (playing_ && loop_) {
            currentFrame_ = startFrame_ + static_cast<int>(std::floor(time_ * frameRate_ + 1e-4f));
            applyFrame(currentFrame_);
        }
    } else {
        // Cleared before the listener runs, so that a gotoFrameAndPlay made there stays in effect.
        playing_ = false;
        emitLastFrame();
    }
}

void ActionTimeline::applyFrame(int frame) {
    if (!target_) {
        return;
    }
    for (const Track& track : tracks_) {
        // Searched anew on each call, so nodes added or renamed later are found; a missing one is
        // skipped.
        Node* node = findNamed(target_, track.nodeName);
        std::vector<float> v = valueAt(track, frame);
        if (!node || v.empty()) {
            continue;
        }
        const std::string& p = track.property;
        if (p == "position") {
            node->setPosition(v[0], v.size() > 1 ? v[1] : node->getPositionY());
        } else if (p == "x") {
            node->setPositionX(v[0]);
        } else if (p == "y") {
            node->setPositionY(v[0]);
        } else if (p == "rotation") {
            node->setRotation(v[0]);
        } else if (p == "scale") {
            node->setScale(v[0], v.size() > 1 ? v[1] : v[0]);
        } else if (p == "scalex") {
            node->setScaleX(v[0]);
        } else if (p == "scaley") {
            node->setScaleY(v[0]);
        } else if (p == "opacity") {
            // Clamped first, as converting an out-of-range float to uint8_t is undefined.
            node->setOpacity(static_cast<uint8_t>(std::clamp(v[0], 0.0f, 255.0f)));
        } else if (p == "visible") {
            node->setVisible(v[0] != 0.0f);
        }
    }
}

} // namespace timeline
} // namespace cocostudio
