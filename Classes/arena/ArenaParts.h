// What the arena's screens share: the back arrow and grey title at the top
// left, the A, B and RB key hints at the bottom centre, the stretched list
// frame and the sheet's standard button.
#pragma once

#include <string>

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class Dialog;
class HttpGet;
class ProcessWidget;
class ZervaListView;

namespace cocos2d {
class Ref;
class Node;
}  // namespace cocos2d

namespace arena_parts {

// The hints of A, B and RB hanging from (960, 90).
void addKeyHints(cocos2d::Node* screen);
// A list item that takes the focus and touches but lets a drag pass, with
// the normal list frame stretched over its whole size as its first child.
cocos2d::ui::ImageView* makeFramedItem(cocos2d::ui::Layout* item, const cocos2d::Size& size);
// The sheet's button ("button_normal.png" / "button_select.png"),
// nine-sliced to `size`, with a white 36-point title.
cocos2d::ui::Button* makeButton(const std::string& title, const cocos2d::Size& size);

// The arena's paged lists: vertical, touch and bounce on, the size given,
// anchored at its lower left.
ZervaListView* makePagedList(const cocos2d::Size& size);
// A page's answer came, whatever it holds: the spinner of the first page
// goes (and `loading` with it), and so does the list's load-more footer.
void endLoading(bool firstPage, ProcessWidget*& loading, ZervaListView* list);

// The page request a list has under way, retained while it runs. A request
// dropped before its answer is cancelled, so no answer reaches a list that
// is gone.
class RunningRequest {
public:
    RunningRequest() = default;
    ~RunningRequest() { cancel(); }
    RunningRequest(const RunningRequest&) = delete;
    RunningRequest& operator=(const RunningRequest&) = delete;

    // Cancels the one under way and holds `request` (null: nothing).
    void start(HttpGet* request);
    // Its answer came: let it go.
    void finish();
    void cancel();
    bool running() const { return request != nullptr; }

private:
    HttpGet* request = nullptr;
};

// Keeps the object alive until the end of the frame: a dialog that closes
// from inside one of its own buttons, with that button.
void holdUntilFrameEnd(cocos2d::Ref* object);
// Closes the dialog from inside one of its own buttons.
void closeSoon(Dialog* dialog);

}  // namespace arena_parts
