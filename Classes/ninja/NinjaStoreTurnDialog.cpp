/*
 * Builds the result panel directly in init. No callbacks are set in `choices`, so confirm simply
 * closes the dialog and again sends the draw count; the panel's buttons keep a pointer to that
 * member.
 */
#include "ninja/NinjaStoreTurnDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/UILayout.h"

NinjaStoreTurnDialog* NinjaStoreTurnDialog::create(const ptc::turn_ten_result_entity& result, int drawCount) {
    return createNode<NinjaStoreTurnDialog>(result, drawCount);
}

bool NinjaStoreTurnDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({1005});
    setShadeType(kShadePicture);
    cocos2d::ui::Layout* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(cocos2d::Size(1200, 740));
    ninja_store::buildResultPanel(this, layout, result, &choices);
    setContent(layout);
    ninja_store::closeOnGameStart(this);
    return true;
}
