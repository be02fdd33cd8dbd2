// The notice that the account, a game or the chat is banned: the server's
// text, freed of its few HTML tags and entities, scrolling under a title
// (the account ban's unless the opener sets another); the D-pad scrolls it.
// The openers add "common_sure" and "welcome_appeal" and show it.
#pragma once

#include <memory>
#include <string>

#include "core/CreateNode.h"
#include "ui/BigDialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
}  // namespace cocos2d

class BanTipDialog : public BigDialog {
public:
    static BanTipDialog* create(const std::string& text);
    ~BanTipDialog() override;

    bool init() override;

    // The server's notice as shown: "<p>" opens with four spaces, "</p>"
    // ends its line (none after the last), "<br>" goes, "&nbsp;" is a space,
    // "&ldquo;" and "&rdquo;" are '"'. Nothing else is touched.
    static std::string cleanNotice(std::string text);

    // The text as the opener gave it, and as the notice shows it.
    const std::string& getText() const { return text; }
    const std::string& getShownText() const { return shownText; }
    cocos2d::ui::ScrollView* getScrollView() const { return scrollView; }
    cocos2d::Label* getNoticeLabel() const { return noticeLabel; }
    // The D-pad's scroll position, 0 (top) to 1 (bottom), and its step.
    double getScrollFraction() const { return *fraction; }
    double getScrollStep() const { return step; }

private:
    friend struct ::CreateNodeAccess;
    explicit BanTipDialog(std::string banText) : BigDialog(nullptr), text(std::move(banText)) {}

    void onPadKey(int key);

    std::string text;
    std::string shownText;
    cocos2d::Label* noticeLabel = nullptr;
    cocos2d::ui::ScrollView* scrollView = nullptr;
    std::shared_ptr<double> fraction = std::make_shared<double>(0.0);
    double step = 0.2;
};
