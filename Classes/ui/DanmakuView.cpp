#include "ui/DanmakuView.h"

#include <new>

#include "core/CreateNode.h"

DanmakuView* DanmakuView::create() {
    return createNode<DanmakuView>();
}

bool DanmakuView::init() {
    if (!Widget::init()) return false;
    // The page gives the rectangle (the video's).
    ignoreContentAdaptWithSize(false);
    return true;
}

void DanmakuView::setDanmakuJson(std::string text) { timeline = std::move(text); }

void DanmakuView::addDanmaku(std::string text) { added.push_back(std::move(text)); }

void DanmakuView::start() {
    state = State::Running;
    second = 0;
}

void DanmakuView::stop() { state = State::Stopped; }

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

void DanmakuView::seekTo(int seconds) { second = seconds < 0 ? 0 : seconds; }

void DanmakuView::onEnter() {
    inNodeLifecycle = true;
    Widget::onEnter();
    inNodeLifecycle = false;
}

void DanmakuView::onExit() {
    inNodeLifecycle = true;
    Widget::onExit();
    inNodeLifecycle = false;
}
