#pragma once

#include <string>
#include <vector>

#include "api/records/gameinfo.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The detail page's carousel (861 x 553): the game's action pages, its video
// and its pictures, one large page at a time in a frame over a strip of
// thumbnails, advancing every 3 s. Activating the large page runs its action,
// plays the video or opens the picture viewer.
class GameDetailPicLoopDisplayLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 861;
    static constexpr float kHeight = 553;
    static constexpr float kAdvanceSeconds = 3.0f;

    static GameDetailPicLoopDisplayLayout* create(const ptc::gameinfo_entity& game);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The frame button first, then the thumbnails in page order.
    std::vector<cocos2d::ui::Widget*> getFocusWidgets() const { return focusWidgets; }
    void stopAutoPlay();
    bool isAutoPlaying() const;

    // Runs the large page shown: its action, the video or the viewer.
    void activateCurrentPage();

    cocos2d::ui::Button* getFrameButton() const { return frameButton; }
    cocos2d::ui::PageView* getPageView() const { return pageView; }
    cocos2d::ui::ListView* getThumbnailStrip() const { return thumbnails; }
    const std::vector<ptc::game_pic_entity>& getPages() const { return pages; }
    int getCurrentPage() const { return currentPage; }

    // The page list of a game: its action pages, then the video page when the
    // game has both a video picture and address, then its pictures.
    static std::vector<ptc::game_pic_entity> pagesOf(const ptc::gameinfo_entity& game);

protected:
    friend struct CreateNodeAccess;
    explicit GameDetailPicLoopDisplayLayout(const ptc::gameinfo_entity& game);
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void startAutoPlay();
    void advance();
    void onPageTurned();
    bool anyFocusWidgetFocused() const;
    int actionPageCount() const;
    bool hasVideoPage() const;

    cocos2d::ui::Button* frameButton = nullptr;
    std::vector<cocos2d::ui::Widget*> focusWidgets;
    ptc::gameinfo_entity game;
    std::vector<ptc::game_pic_entity> pages;
    cocos2d::ui::PageView* pageView = nullptr;
    cocos2d::ui::ListView* thumbnails = nullptr;
    int currentPage = 0;
};
