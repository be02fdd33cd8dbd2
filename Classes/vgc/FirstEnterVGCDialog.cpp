/*
 * Stacks the guide's pictures in one holder and shows a single one at a time; a tap on the visible
 * picture hands its index to turn, which reveals the next or, on the last, closes the dialog.
 */
#include "vgc/FirstEnterVGCDialog.h"

#include "core/CreateNode.h"
#include "vgc/EditorDialogs.h"

#include "ui/UIImageView.h"
#include "ui/UILayout.h"

#include <new>

namespace cocos2d {
namespace ui {

namespace {

constexpr int kGamepadB = 1005;
const char* const kPages[] = {"image/first_enter_vgc_custom1.png", "image/first_enter_vgc_custom2.png",
                              "image/first_enter_vgc_custom3.webp"};

} // namespace

FirstEnterVGCDialog* FirstEnterVGCDialog::create(int twoPages) {
    return createNode<FirstEnterVGCDialog>(twoPages);
}

bool FirstEnterVGCDialog::init() {
    if (!::Dialog::init()) return false;
    setBackKeys({kGamepadB});
    setShadeType(kShadeNone);
    auto* holder = Layout::create();
    setContent(holder);
    // Only 1 gives the short guide; every other value, not just 0, gives three pages.
    pageCount = twoPages == 1 ? 2 : 3;
    for (size_t i = 0; i < pageCount; ++i) {
        pages[i] = ImageView::create(kPages[i]);
        pages[i]->setTouchEnabled(true);
        pages[i]->setSwallowTouches(true);
        pages[i]->setVisible(i == 0);
        pages[i]->addClickEventListener([this, i](Ref*) { turn(i); });
    }
    // The first page on top.
    for (size_t i = pageCount; i-- > 0;) holder->addChild(pages[i]);
    return true;
}

void FirstEnterVGCDialog::turn(size_t from) {
    // The dialog lives on until the end of the frame, so another tap can still arrive; the flag
    // keeps it from closing twice.
    if (closing) return;
    if (from + 1 < pageCount) {
        pages[from]->setVisible(false);
        pages[from + 1]->setVisible(true);
        return;
    }
    closing = true;
    vgc_editor::close(this);
}

} // namespace ui
} // namespace cocos2d
