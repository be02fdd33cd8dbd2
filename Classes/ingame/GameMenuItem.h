#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "ingame/GMenuItem.h"

namespace cocos2d::ui {
class Text;
}

// The shared look of the in-game and spectator menu entries: a 621 x 70 row
// with a green bar while focused and a marker at its left edge while its
// sub-list holds the focus.
class GameMenuItem : public GMenuItem {
public:
    static constexpr float kWidth = 621;
    static constexpr float kHeight = 70;

    bool init() override;

    // A command to the game scene ("GAMESCENE_EVENTCUSCOMNAME") or to the
    // running game ("GAMELAYER_EVENTCUSCOMNAME"): a plain value, or a payload
    // that lives only while the command is dispatched.
    static void sendSceneCommand(const std::string& key, intptr_t value = 0);
    template <class Payload>
    static void sendSceneCommandWith(const std::string& key, Payload payload) {
        dispatchPayload(GameEvents::kSceneEvent, key, payload);
    }
    template <class Payload>
    static void sendGameCommand(const std::string& key, Payload payload) {
        dispatchPayload(GameEvents::kCommandEvent, key, payload);
    }

protected:
    template <class Payload>
    static void dispatchPayload(const char* event, const std::string& key, Payload& payload) {
        if (auto* data = ZervaEventData::createWithPayload(key, payload)) {
            ui_thread::dispatch(event, data);
        }
    }

    // The entry's white 36-point label at (22, 38) with the localized text of
    // `key`. Concrete entries call it from their init, after this init.
    cocos2d::ui::Text* addLabel(const std::string& key);
    // A white 36-point text right-aligned at (600, 38): a shortcut hint or
    // the entry's current value.
    cocos2d::ui::Text* addRightText(const std::string& text);
    // Releasing `button` on a gamepad clicks the entry, as a click on it
    // would; `allowed` (when set) may refuse it.
    void addGamepadShortcut(int button, std::function<bool()> allowed = nullptr);
    // Runs `refresh` on every room-state notification (code 6) of the game
    // server while the entry is on screen.
    void listenRoomRefresh(std::function<void()> refresh);
    // An activation in the open sub-list closes the whole menu through the
    // main list's close callback.
    void forwardCloseToMainList();
};

// Width of the rows of the narrower sub-lists (settings, operation
// pictures): the partner and English channels have shorter texts.
float narrowSubEntryWidth();
