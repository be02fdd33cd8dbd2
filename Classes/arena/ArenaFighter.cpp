#include "arena/ArenaFighter.h"

#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace arena_fighter {

Fighter add(cocos2d::Node* parent, float centreX, const Layout& layout) {
    Fighter fighter;
    fighter.head = video_widgets::makeRoundAvatar(parent, cocos2d::Vec2(centreX, layout.headY), layout.avatarSide,
                                                  layout.titleSide);
    fighter.head.frame->loadTexture(video_widgets::kGeneralFrame, cocos2d::ui::Widget::TextureResType::PLIST);
    fighter.head.titleFrame->setVisible(false);
    fighter.scoreIcon =
        cocos2d::ui::ImageView::create("task_item_user_title_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    fighter.scoreIcon->setPosition(cocos2d::Vec2(centreX, layout.scoreY));
    parent->addChild(fighter.scoreIcon);
    fighter.score =
        video_widgets::makeText(parent, 26, cocos2d::Vec2(0.5f, 0.5f), cocos2d::Vec2(centreX, layout.scoreY));
    return fighter;
}

void show(Fighter& fighter, const ptc::fight_account_entity& player, float centreX, const Layout& layout) {
    fighter.head.frame->loadTexture(video_widgets::avatarFrame(player.vip_level(), player.svip_level()),
                                    cocos2d::ui::Widget::TextureResType::PLIST);
    fighter.head.avatar->loadImage(player.avatar(), nullptr, true);
    fighter.head.titleFrame->loadImage(
        video_widgets::titlePicture(player.account_title_image(), player.account_title_gif_image()), nullptr, true);
    fighter.head.titleFrame->setVisible(!player.account_title_image().empty());
    fighter.score->setString(Utils::format("%d", player.score()));
    fighter.score->setPosition(cocos2d::Vec2(centreX + layout.scoreShift, layout.scoreY));
    fighter.scoreIcon->setPosition(cocos2d::Vec2(centreX - fighter.score->getContentSize().width / 2 -
                                                     layout.iconGap - fighter.scoreIcon->getContentSize().width / 2,
                                                 layout.scoreY));
}

}  // namespace arena_fighter
