// The panel that shows what a draw or an opened scroll brought: the prize
// cards on a scroll that unrolls from the middle between two rollers, a line
// of text and the server's confirm and again buttons. The draw result dialog
// builds it at once, the scroll opening dialog after its unsealing.
#pragma once

#include <functional>

#include "2d/CCActionInterval.h"
#include "api/records/calls_shop.h"
#include "api/records/ninja.h"

class Dialog;

namespace cocos2d {
class Ref;
}

// Widens or heightens its target by a size over its duration, linearly,
// keeping one node at the target's centre (the unrolling scroll).
class NinjaStoreSizeBy : public cocos2d::ActionInterval {
public:
    static NinjaStoreSizeBy* create(float duration, const cocos2d::Size& change, cocos2d::Node* centred);

    NinjaStoreSizeBy* clone() const override;
    void startWithTarget(cocos2d::Node* target) override;
    void update(float t) override;

private:
    cocos2d::Size start;
    cocos2d::Size change;
    cocos2d::Node* centred = nullptr;  // not retained: a child of the target
};

// Sent by the again button without an again callback: int* draw count,
// valid during the dispatch.
constexpr char kNinjaStoreTurnChou[] = "NINJASTORETRUN_CHOU";
namespace ninja_store {

// Sent by the game-server connect dialog when an assigned game starts.
constexpr char kGameStartEvent[] = "DIALOG_CONNECTGS_START_GAME";

// Tags of the panel's nodes.
enum PanelTag {
    kPanelWindow = 301,      // the clipping scroll window, in the content
    kPanelBackground = 302,  // the scroll, in the window
    kPanelText = 303,        // in the background, like the cards and buttons
    kPanelConfirm = 304,
    kPanelAgain = 305,
    kPanelLeftRoller = 306,  // in the content
    kPanelRightRoller = 307,
    kPanelFirstCard = 310,  // card i is kPanelFirstCard + i
};

// What the panel's buttons do for the dialog that shows it.
struct ResultChoices {
    std::function<void(cocos2d::Ref*)> confirmCallback;
    std::function<void(cocos2d::Ref*)> againCallback;
    int drawCount = -1;

    // Runs the confirm callback, then closes the dialog.
    void confirm(Dialog* dialog, cocos2d::Ref* button);
    // Runs the again callback, else sends kNinjaStoreTurnChou with the draw
    // count; then closes the dialog.
    void again(Dialog* dialog, cocos2d::Ref* button);
};

// The again button exists when both its pictures are given.
bool hasAgainButton(const ptc::turn_ten_result_entity& result);
// Where prize i of a panel with `count` prizes sits in the background.
cocos2d::Vec2 cardPlace(int i, int count);

// The panel's record of what an opened scroll brought: its one prize, text
// and confirm pictures, and with `again` the buy-again pictures. Every field
// is set, with the web API's defaults where the answer lacks one.
ptc::turn_ten_result_entity scrollResult(const ptc::scroll_card_entity& scroll, bool again);

// Builds the panel into the dialog's 1200 x 740 content and starts its 1 s
// opening; the buttons act through `choices`, which lives with the dialog.
void buildResultPanel(Dialog* dialog, cocos2d::Node* content, const ptc::turn_ten_result_entity& result,
                      ResultChoices* choices);

// The dialog closes itself when an assigned game starts.
void closeOnGameStart(Dialog* dialog);

}  // namespace ninja_store
