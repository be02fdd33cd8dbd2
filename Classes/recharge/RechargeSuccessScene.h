// The page after a payment went through: a paid order (the order pages and
// the Google Play purchase), a charge point bought from the recharge page,
// or a redeemed exchange code. A success picture and a panel whose rows
// depend on the kind, a back button, and for a guest account (no e-mail
// address, no phone number) an invitation to sign in or register.
#pragma once

#include <string>

#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class RechargeSuccessScene : public ZervaScene {
public:
    enum class Kind { Recharge, Exchange, Purchase };

    // A paid order (goods name, order number) or a purchase (its name, no
    // second text); the caller shows it with replaceScene.
    static RechargeSuccessScene* create(std::string firstText, std::string secondText);
    // A redeemed exchange code (the server's message, the code, true); the
    // caller pushes it.
    static RechargeSuccessScene* create(std::string firstText, std::string secondText, bool exchange);

    // A paid order's page in place of the running scene.
    static void replaceRunningScene(const std::string& goodsName, const std::string& orderNo);

    bool init() override;
    void onEnter() override;

    Kind getKind() const;
    const std::string& getFirstText() const { return firstText; }
    const std::string& getSecondText() const { return secondText; }
    // The rows as shown: label and value texts, top to bottom.
    cocos2d::ui::Text* getRowLabel(int row) const { return labels[row]; }
    cocos2d::ui::Text* getRowValue(int row) const { return values[row]; }
    cocos2d::ui::ImageView* getPicture() const { return picture; }
    cocos2d::ui::ImageView* getPanel() const { return panel; }
    cocos2d::ui::ImageView* getGoldIcon() const { return goldIcon; }
    cocos2d::ui::Button* getBackButton() const { return backButton; }

    // The first text without the paragraph and line-break markup the
    // service puts into names ("<p>", "</p>", "<br />", "<br>").
    static std::string withoutMarkup(std::string text);

private:
    friend struct CreateNodeAccess;
    RechargeSuccessScene(std::string first, std::string second, bool exchange);
    // The pieces that init builds.
    void addRows();
    void rearrangeRows(Kind kind);

    std::string firstText;
    std::string secondText;
    bool exchange = false;

    cocos2d::ui::ImageView* picture = nullptr;
    cocos2d::ui::ImageView* panel = nullptr;
    cocos2d::ui::Text* labels[3] = {nullptr, nullptr, nullptr};
    cocos2d::ui::Text* values[3] = {nullptr, nullptr, nullptr};
    cocos2d::ui::ImageView* goldIcon = nullptr;
    cocos2d::ui::Button* backButton = nullptr;
};
