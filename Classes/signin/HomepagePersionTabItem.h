// The home page tile of the signed-in user's card (function 21): a blurred
// copy of the avatar behind the round avatar with its membership ring and
// title frame, the name with the membership and faith icons, the account
// id, the gold and coin balances, the level and the experience bar. The
// card is rebuilt whenever the user's data change ("MyUser_EventCuscomName")
// and on every entry into the stage; a click opens the record's action (the
// user's own information page). UI thread only.
#pragma once

#include <string>

#include "core/CreateNode.h"
#include "signin/HomepageTabItem.h"

namespace cocos2d::ui {
class Layout;
}
class AnyImageView;

class HomepagePersionTabItem : public HomepageTabItem {
public:
    // Children of the tile, by tag.
    static constexpr int kClientBlurTag = 11;
    static constexpr int kHostBlurTag = 19;
    static constexpr int kCardTag = 12;
    // Children of the card and of its name row that tests and the faith
    // icon's late placement look up.
    static constexpr int kLevelTag = 21;
    static constexpr int kBarBackgroundTag = 22;
    static constexpr int kBarFillTag = 23;
    static constexpr int kNameRowTag = 24;
    static constexpr int kNameTag = 25;
    static constexpr int kNameTailTag = 26;
    static constexpr int kMemberIconTag = 27;
    static constexpr int kFaithDigitsTag = 28;

    static constexpr float kNameLimit = 240;
    static constexpr int kNameFontSize = 30;
    // Appended to a picture host's avatar: the host resizes and blurs it.
    static constexpr const char* kHostBlurQuery = "?x-oss-process=image/resize,w_200/blur,r_9,s_5";

    void onEnter() override;
    void updateUserCard();

    // The experience bar's share of its background: 5 % at least, all of it
    // at most, and full when the level has no experience span.
    static float barRatio(int exp, int currentLevelExp, int nextLevelExp);
    // The longest UTF-16 prefix of the name narrower than the limit at the
    // name's font size (never cutting a surrogate pair) and the rest.
    struct NameFit {
        std::string prefix;
        std::string tail;
        float prefixWidth = 0;
    };
    static NameFit fitName(const std::string& nickname, float limit);

    AnyImageView* getFaithIcon() const { return faithIcon; }
    const std::string& getAvatarUrl() const { return avatarUrl; }

protected:
    friend struct ::CreateNodeAccess;
    ~HomepagePersionTabItem() override = default;

private:
    friend class HomepageTabItem;
    using HomepageTabItem::HomepageTabItem;

    void refreshContent() override;
    void applyBackground();
    void buildPlainNameRow(cocos2d::ui::Layout* row, const cocos2d::Color3B& colour);
    void buildMemberNameRow(cocos2d::ui::Layout* card, cocos2d::ui::Layout* row, const cocos2d::Color3B& colour);
    AnyImageView* makeFaithIcon(cocos2d::ui::Layout* row);

    AnyImageView* faithIcon = nullptr;
    std::string avatarUrl;
};
