// What the dialogs and pages of the saves share: the dialog buttons, the row
// of save cards with its spacers.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "api/records/catalogue.h"
#include "core/CreateNode.h"
#include "math/CCGeometry.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

class Dialog;
class DialogMessage;
class SaveItemLayout;
class SaveSerialItemLayout;

namespace save_parts {

// A dialog button with a 36-point white title; `withDisabled` adds the
// disabled picture.
cocos2d::ui::Button* dialogButton(const std::string& title, bool withDisabled);

// The saves padded with empty slots of the serial to at least six.
std::vector<ptc::save_entity> padded(std::vector<ptc::save_entity> saves, int serialId);

// Fills the row: a spacer, one card per save (the first a new save unless it
// is empty), a spacer. `onClick` gets a copy of the save of a clicked card.
// Returns the cards in order.
std::vector<SaveItemLayout*> fillRow(cocos2d::ui::ListView* row, const std::vector<ptc::save_entity>& saves,
                                     const std::function<void(const ptc::save_entity&)>& onClick);

// The horizontal list view of a save page's row.
cocos2d::ui::ListView* makeRow(float width);

// Closes a dialog from inside one of its own handlers: it and its buttons
// stay alive until the end of the frame.
void closeSoon(Dialog* dialog);

// A message on the running scene closed by B, with a focused first button
// that only closes it and a second one that runs `onGo` with the message.
DialogMessage* confirmation(const char* messageKey, const char* cancelKey, const char* goKey,
                            std::function<void(DialogMessage*)> onGo);

// The page of a row of saves: its title, the row and the serial's header
// card above it (display only), in the page's width.
struct SavesPage {
    cocos2d::ui::Widget* title = nullptr;
    cocos2d::ui::ListView* row = nullptr;
    SaveSerialItemLayout* header = nullptr;
};
SavesPage addSavesPage(cocos2d::Node* page, const std::string& title, float width);

// The question button beside a page's title and the tips bubble it opens: a
// full-screen layer of the page. A click toggles the bubble; the focus
// reaching the button by keys shows it, leaving it hides it; a touch
// beginning or ending outside the bubble closes it.
class QuestionTips : public cocos2d::ui::Layout {
public:
    static QuestionTips* create(const cocos2d::Size& size, const std::string& text, float titleRight);
    bool init() override;

    cocos2d::ui::Button* getButton() const { return button; }
    cocos2d::ui::Widget* getBubble() const { return bubble; }
    void setShown(bool shown);

private:
    friend struct ::CreateNodeAccess;
    QuestionTips(const cocos2d::Size& size, std::string text, float titleRight)
        : area(size), tipsText(std::move(text)), titleRight(titleRight) {}

    cocos2d::Size area;
    std::string tipsText;
    float titleRight;
    bool touched = false;
    cocos2d::ui::Button* button = nullptr;
    cocos2d::ui::Widget* bubble = nullptr;
};

}  // namespace save_parts
