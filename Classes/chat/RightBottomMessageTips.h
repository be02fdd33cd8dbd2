#pragma once

#include <functional>
#include <string>

#include "chat/MessageTip.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
} // namespace cocos2d

// The small card (530 x 175) that announces one new chat message: the
// sender's avatar, title picture, membership badge and nickname, and the
// message cut to two lines. It plays the notification sound, fades out
// after four seconds and removes itself; a chat dialog entering or a
// sign-out removes it at once. A click opens the chat with the sender. A
// hint shows how the chat opens (in a game, by the RB button, by a click)
// until the user has done so once: below the card in a game, the keys'
// hint elsewhere at the end of the name's line, inside the card rather than
// over the page's buttons, the pointer's on top of the card.
class RightBottomMessageTips : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 530;
    static constexpr float kHeight = 175;
    static constexpr float kTextWidth = 400;
    static constexpr const char* kSound = "notify_new_message.mp3";

    static RightBottomMessageTips* create(const MessageTip& tip);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The longest prefix of the text (in UTF-16 units) that takes at most
    // two lines of `width` at the font size, ended by "... " when it had to
    // be cut; `measure` gives a text's width on one line.
    static std::string fitTwoLines(const std::string& text, float width,
                                   const std::function<float(const std::string&)>& measure);
    // The same for any number of lines.
    static std::string fitLines(const std::string& text, float width, int maxLines,
                                const std::function<float(const std::string&)>& measure);

    const ptc::userinfo& getUser() const { return m_user; }
    cocos2d::ui::Text* getMessageText() const { return messageText; }
    cocos2d::Label* getNickname() const { return nickname; }
    cocos2d::ui::ImageView* getBadge() const { return badge; }
    cocos2d::ui::ImageView* getHint() const { return hint; }
    cocos2d::Node* getTitlePicture() const { return titlePicture; }
    unsigned int getSoundId() const { return m_soundId; }
    bool wasBuiltInGame() const { return builtInGame; }

private:
    friend struct CreateNodeAccess;
    explicit RightBottomMessageTips(const MessageTip& tip) : m_user(tip.user), m_text(tip.text) {}

    void addHint();
    void startFadeOut(float);
    void onClicked();

    ptc::userinfo m_user;
    std::string m_text;
    unsigned int m_soundId = 0;
    bool builtInGame = false;
    cocos2d::ui::Text* messageText = nullptr;
    cocos2d::Label* nickname = nullptr;
    cocos2d::ui::ImageView* badge = nullptr;
    cocos2d::ui::ImageView* hint = nullptr;
    cocos2d::Node* titlePicture = nullptr;
};
