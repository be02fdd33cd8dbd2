#pragma once

#include <vector>

#include "api/records/gameinfo.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// Full-screen viewer of a game's pictures with a "n / total" counter; the
// left and right keys page through them and stop at both ends.
class GamePicDialog : public Dialog {
public:
    static GamePicDialog* create(std::vector<ptc::game_pic_entity> pictures, int index, cocos2d::Node* parent);

    bool init() override;

    void showNext();
    void showPrevious();
    int getCurrentIndex() const;

    cocos2d::ui::PageView* getPageView() const { return pageView; }
    cocos2d::ui::Text* getCounter() const { return counter; }

protected:
    friend struct CreateNodeAccess;
    GamePicDialog(std::vector<ptc::game_pic_entity> pictures, int index, cocos2d::Node* parent);

private:
    void updateCounter();
    void onKey(int key);

    cocos2d::ui::PageView* pageView = nullptr;
    cocos2d::ui::Text* counter = nullptr;
    std::vector<ptc::game_pic_entity> pictures;
    int startIndex = 0;
    cocos2d::ui::Layout* contentLayout = nullptr;
};
