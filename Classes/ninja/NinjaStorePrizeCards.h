// The cards of a result panel: what one draw or one opened scroll brought.
// One prize gets the large card, several one small card each. A card shows
// a background telling the prize's kind and rank, the prize's picture, its
// badges (stars, the chip count, the clothes sign) and, on the small card,
// its name. Cards are passive: their parent places them.
#pragma once

#include "api/records/calls_shop.h"
#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace ninja_store {

// What tells the two cards apart.
enum class CardSize { Small172, Big200 };

// Tags of a card's children, for the pages and tests that read them.
enum CardTag {
    kCardBackground = 1,
    kCardPicture = 2,
    kCardChipCount = 3,
    kCardGhost = 4,
    kCardClothes = 5,
    kCardNameBar = 6,
    kCardFirstStar = 100,  // star i is kCardFirstStar + i
};

// The background texture of a prize on a card of that size; "general_empty.png"
// (a frame of the sheet) for kinds the cards do not know.
std::string prizeBackground(int type, int star, int chip, CardSize size);
// A small card's prize picture carries a margin around the figure of a
// ninja (type 1) or clothes (type 2): the card shows the figure's part,
// scaled to 172 x 148; other pictures are shown whole.
void fitSmallPicture(cocos2d::ui::ImageView* picture, int type);

}  // namespace ninja_store

class NinjaStorePrizeCard : public cocos2d::ui::Layout {
public:
    bool init() override;
    const ptc::turn_result_item_entity& getPrize() const { return prize; }

protected:
    NinjaStorePrizeCard(const ptc::turn_result_item_entity& prize, ninja_store::CardSize size)
        : prize(prize), cardSize(size) {}

private:
    void addBadges(bool small);
    void fitPicture(cocos2d::ui::ImageView* picture, const cocos2d::Size& size) const;

    ptc::turn_result_item_entity prize;
    ninja_store::CardSize cardSize;
};

// 172 x 148, with the prize's name under the picture.
class NinjaStorePrize172Card : public NinjaStorePrizeCard {
public:
    static NinjaStorePrize172Card* create(const ptc::turn_result_item_entity& prize);

protected:
    friend struct ::CreateNodeAccess;
    explicit NinjaStorePrize172Card(const ptc::turn_result_item_entity& prize)
        : NinjaStorePrizeCard(prize, ninja_store::CardSize::Small172) {}
};

// 200 x 200 for most prizes, 200 x 294 for a ranked ninja, 250 x 250 and
// 500 x 250 for the kinds 3 and 4; no name.
class NinjaStorePrizeBig200Card : public NinjaStorePrizeCard {
public:
    static NinjaStorePrizeBig200Card* create(const ptc::turn_result_item_entity& prize);

protected:
    friend struct ::CreateNodeAccess;
    explicit NinjaStorePrizeBig200Card(const ptc::turn_result_item_entity& prize)
        : NinjaStorePrizeCard(prize, ninja_store::CardSize::Big200) {}
};
