// The arena's match start as a user meets it: a signed-in user in an arena
// hall, the regions of the speed test as the cases set them (with the lobby
// knowing the same regions, so that it accepts joins on them), the stored
// server choice, and what the screen shows: prompts, the server choice and
// the wait dialog.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ArenaTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCController.h"
#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "core/Utils.h"

class ArenaServerDialog;
class ArenaWaitDialog;
class DialogMessage;
class GameArenaScene;

namespace arena_test {

struct RegionCase {
    int id;
    int kbps;           // -1: never measured
    bool hosts = true;  // lists the hall's game
};

class ArenaStartFixture : public ArenaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The speed test's regions, and the same regions at the lobby.
    void setRegions(const std::vector<RegionCase>& regions);
    void storeChoice(const std::string& selected, const std::string& unselected);
    static std::string selectedText();
    static std::string unselectedText();
    // The hall with the answer's game record: `expired` 0 (play time left)
    // unless the case says otherwise, its short name "KOF".
    GameArenaScene* openHall(int expired = 0);
    // A game controller seated, as the start button's operator check wants.
    void connectPad();
    void padKey(int key);

    // What stands on screen now (on the running scene or over the page).
    template <class T>
    static std::vector<T*> onScreen() {
        std::vector<T*> found;
        cocos2d::Director* director = cocos2d::Director::getInstance();
        for (cocos2d::Node* holder : {static_cast<cocos2d::Node*>(director->getRunningScene()),
                                      static_cast<cocos2d::Node*>(director->getRunningVirtualScene())}) {
            // The page may stand inside the running scene: each node once.
            for (T* node : webapi_test::descendantsOf<T>(holder)) {
                if (std::find(found.begin(), found.end(), node) == found.end()) found.push_back(node);
            }
        }
        return found;
    }
    // The message box of that key, or null.
    DialogMessage* prompt(const std::string& messageKey) const;
    // Presses the button of that title key on the dialog with a touch.
    void pressTitled(DialogMessage* box, const std::string& titleKey);
    // The joins the lobby received, as their arguments.
    std::vector<Json::Value> joins() const;
    // Pumps until the lobby has received `count` joins and the client has
    // had as many answers: an answer still on its way would reach whatever
    // page the case opens next (a role page shows the wait dialog over
    // itself, and the touches meant for it land on the dialog).
    bool waitForJoins(size_t count);
    // Closes the wait dialogs of accepted joins: whether one came depends on
    // whether the answer found the page still up, which a case that goes on
    // to the next start does not care about.
    void closeWaits();
    // The statistics actions the web API received, as their ids; whether
    // one of that id arrived (with that content, when one is given).
    std::vector<std::string> actions() const;
    bool reported(const std::string& id, const char* content = nullptr) const;

private:
    bool padConnected = false;
};

}  // namespace arena_test
