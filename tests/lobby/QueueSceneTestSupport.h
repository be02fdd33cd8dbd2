// The queue page's fixture: a signed-in user on the lobby test server, the
// lobby's record of a queue, the page opened on the director and what a
// user finds and touches on it.
#pragma once

#include <string>

#include "LobbyTestSupport.h"

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "start/GameQueueLayer.h"
#include "start/GameQueueScene.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/UIButton.h"

namespace lobby_test {

// Signs the test user in, scripts the lobby's answer for a queued account, and opens the queue
// page on the director's scene stack. The static searches walk the node tree depth first, starting
// with the given root, and return the first match or null. Their results are plain pointers into
// the live tree, so a test looks a node up again after the page changes.
class QueueSceneFixture : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // A fatal assertion in the base set-up only returns from that function. This check keeps
        // connect() from running on a fixture that is half set up.
        if (HasFatalFailure()) return;
        connect();
    }
    void TearDown() override {
        // Both flags are static state that outlives the fixture, so a VIP test would otherwise
        // change the page for the next test.
        MyUser::setVip(false);
        MyUser::setSvip(false);
        LobbyFixture::TearDown();
    }

    // The lobby's record of a user queued in region 3 for game 1001.
    static Tarnix::GlsRunningGames queued() {
        Tarnix::GlsRunningGames games;
        games.result = 0;
        Tarnix::GlsQueueEntry entry;
        entry.regionId = 3;
        entry.position = 4;
        entry.total = 9;
        games.queue.queues.push_back(entry);
        games.queue.request.regionIds = {3};
        games.queue.request.gameId = 1001;
        return games;
    }

    GameQueueScene* openScene() {
        auto* scene = GameQueueScene::create();
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        return scene;
    }

    static GameQueueLayer* layerOf(cocos2d::Node* scene) {
        for (cocos2d::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<GameQueueLayer*>(child)) return layer;
        }
        return nullptr;
    }

    static int strips(cocos2d::Node* layer) {
        int count = 0;
        // The comparison adds 0 or 1. Direct children alone are counted, so a tagged node deeper
        // down does not show up here.
        for (cocos2d::Node* child : layer->getChildren()) count += child->getTag() == GameQueueLayer::kStripTag;
        return count;
    }

    static cocos2d::ui::Button* buttonTitled(cocos2d::Node* root, const std::string& title) {
        if (auto* button = dynamic_cast<cocos2d::ui::Button*>(root)) {
            // A button with another title does not end the search; its own children are still
            // walked.
            if (button->getTitleText() == title) return button;
        }
        for (cocos2d::Node* child : root->getChildren()) {
            if (auto* found = buttonTitled(child, title)) return found;
        }
        return nullptr;
    }

    void tap(cocos2d::Node* widget) {
        ASSERT_NE(widget, nullptr);
        const cocos2d::Size size = widget->getContentSize();
        // The centre is taken in the widget's own space and then converted, so the tap lands
        // correctly however deeply the widget is nested. The frame after it lets the tap take
        // effect.
        cocos2d::InputInjector::getInstance()->tap(widget->convertToWorldSpace({size.width / 2, size.height / 2}));
        pump.frames(1);
    }

    // A finger drags the strip to the left and lets go.
    void dragStripLeft() {
        auto* injector = cocos2d::InputInjector::getInstance();
        injector->touchBegan(0, {1500, 500});
        pump.frames(1);
        // Ten moves, from 1450 down to 1000, each given its own frame, so the finger travels 500
        // in steps rather than in one jump.
        for (float x = 1450; x >= 1000; x -= 50) {
            injector->touchMoved(0, {x, 500});
            pump.frames(1);
        }
        injector->touchEnded(0, {1000, 500});
        pump.frames(20);
    }

    template <class T>
    static T* find(cocos2d::Node* root) {
        if (auto* found = dynamic_cast<T*>(root)) return found;
        for (cocos2d::Node* child : root->getChildren()) {
            if (auto* found = find<T>(child)) return found;
        }
        return nullptr;
    }

    static bool showsText(cocos2d::Node* root, const std::string& text) {
        if (auto* label = dynamic_cast<cocos2d::Label*>(root)) {
            if (label->getString() == text) return true;
        }
        for (cocos2d::Node* child : root->getChildren()) {
            if (showsText(child, text)) return true;
        }
        return false;
    }

    bool onStack(cocos2d::ZervaVirtualScene* scene) const {
        return cocos2d::Director::getInstance()->getSceneStack().contains(scene);
    }
};

}  // namespace lobby_test
