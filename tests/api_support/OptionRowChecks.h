// An option row of the option dialogs (游戏标签, the player's 更多) as a keys
// or pad player meets it: lit, it still reads its title.
#pragma once

#include <gtest/gtest.h>

#include "api_support/DrawOrder.h"
#include "detail/GameVieoMoreOptionDilaogItem.h"
#include "ui/FocusManager.h"
#include "ui/UIText.h"

namespace webapi_test {

// The row holds the keys, shows its selection frame and, in the last frame
// drawn, its title over that frame.
inline ::testing::AssertionResult litRowReadsItsTitle(const DrawOrder& drawing, GameVieoMoreOptionDilaogItem* row) {
    if (!row) return ::testing::AssertionFailure() << "no row";
    if (FocusManager::getFocusedWidget() != row) return ::testing::AssertionFailure() << "the keys are elsewhere";
    cocos2d::Node* frame = row->getChildByTag(GameVieoMoreOptionDilaogItem::kTagSelection);
    if (!frame || !frame->isVisible()) return ::testing::AssertionFailure() << "the row is not lit";
    cocos2d::ui::Text* title = row->getTitleLabel();
    if (!title || !title->isVisible() || title->getString() != row->getTitle()) {
        return ::testing::AssertionFailure() << "the row shows no title";
    }
    ::testing::AssertionResult over = drawing.drawnOver(title, frame);
    if (!over) return ::testing::AssertionFailure() << "the title is hidden under the frame: " << over.message();
    return over;
}

}  // namespace webapi_test
