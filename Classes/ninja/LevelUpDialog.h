// The celebration of a level-up: the old stars in a centred row slide
// aside, a large new star shrinks into the free place, the dialog shakes,
// particles burst, the new star lands and every star shines together (and
// again every 1.8 seconds) until the user presses OK.
#pragma once

#include "2d/CCParticleSystem.h"
#include "base/CCRefPtr.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class LevelUpDialog : public Dialog {
public:
    static constexpr float kStarPitch = 156;
    static constexpr float kStarRowY = 145;
    static constexpr float kContentWidth = 1035;
    static constexpr float kContentHeight = 562;

    static LevelUpDialog* create(cocos2d::Node* parent, int level);
    ~LevelUpDialog() override = default;
    void onEnter() override;
    bool init() override;

    // The centre of the new star in the background.
    float newStarX() const { return kContentWidth / 2 + kStarPitch / 2 * level; }

    cocos2d::ui::Layout* getStarRow() const { return starRow; }
    cocos2d::ui::ImageView* getBackground() const { return background; }
    cocos2d::ui::Layout* getContent() const { return content; }
    cocos2d::ui::Button* getOkButton() const { return okButton; }
    // The words of the result, "升星成功" with the new star count.
    cocos2d::ui::Text* getResultText() const { return resultText; }
    cocos2d::ui::ImageView* getNewStar() const { return newStar; }
    // The burst, once the star has landed (it leaves the dialog when done;
    // the dialog holds it until it goes itself).
    cocos2d::ParticleSystem* getBurst() const { return burst.get(); }

    // The settings of the landing burst on an explosion system.
    static void configureBurst(cocos2d::ParticleSystem* burst);

protected:
    friend struct CreateNodeAccess;
    LevelUpDialog(cocos2d::Node* parent, int level) : Dialog(parent), level(level) {}

private:
    void bringNewStar();
    void land();

    int level = 0;
    cocos2d::ui::Layout* starRow = nullptr;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::Button* okButton = nullptr;
    cocos2d::ui::Text* resultText = nullptr;
    cocos2d::ui::ImageView* newStar = nullptr;
    cocos2d::RefPtr<cocos2d::ParticleSystem> burst;
};
