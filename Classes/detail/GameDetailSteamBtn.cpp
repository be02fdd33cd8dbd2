/*
 * Builds a two-line notice with an icon on a framed panel, and shows the highlight and the lit
 * icon together while the notice is pressed.
 */
#include "detail/GameDetailSteamBtn.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

namespace {
const char* const kIconNormal = "gamedetail_steam_normal.png";
const char* const kIconPressed = "gamedetail_steam_select.png";
}  // namespace

GameDetailSteamBtn* GameDetailSteamBtn::create() {
    return createNode<GameDetailSteamBtn>();
}

bool GameDetailSteamBtn::init() {
    if (!Layout::init()) {
        return false;
    }
    makeButtonLayout(this, Size(kWidth, kHeight));

    // The sizes come to 864 x 135 and 860 x 131. The highlight is kept from the result because the
    // press handlers switch it.
    highlight = addFramedPanel(this, Size(kWidth + 4, kHeight), Size(kWidth, kHeight - 4)).highlight;
    storeIcon = sheetPicture(kIconNormal, Vec2(0, 0.5f), Vec2(653, 64.5f));
    addChild(storeIcon);
    firstLine = text(Utils::getString("gameinfo_steam_tips"), 26, Color4B::WHITE, Vec2::ZERO, Vec2(18, 74));
    addChild(firstLine);
    secondLine = text(Utils::getString("gameinfo_steam_tips2"), 26, Color4B::WHITE, Vec2::ZERO, Vec2(18, 33));
    addChild(secondLine);
    return true;
}

void GameDetailSteamBtn::onPressStateChangedToNormal() {
    // The first normal state is reported from within Layout::init, before the highlight exists.
    if (highlight) highlight->setVisible(false);
    showFrame(storeIcon, kIconNormal);
}

void GameDetailSteamBtn::onPressStateChangedToPressed() {
    if (highlight) highlight->setVisible(true);
    showFrame(storeIcon, kIconPressed);
}
