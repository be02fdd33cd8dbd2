#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class PageIndicator;

// A full-width banner carousel: one picture per activity, advancing every
// 5 s and wrapping at both ends; the arrows, the keyboard and the gamepad
// step it while it has the focus, and activating it opens the activity of
// the picture shown through the action router.
class LoopDisplayLayout : public cocos2d::ui::Layout {
public:
    // The fields of an activity record the carousel uses.
    struct Item {
        int id = 0;
        std::string title;
        int type = 0;
        std::string param;
        std::string image;
    };
    using Router = std::function<void(int type, const std::string& param)>;

    static LoopDisplayLayout* create(const std::vector<Item>& items);
    // Any record with id(), title(), type(), param() and image() accessors,
    // such as the web API's activity records.
    template <typename Record>
    static LoopDisplayLayout* create(const std::vector<Record>& records) {
        std::vector<Item> items;
        items.reserve(records.size());
        for (const Record& record : records) {
            items.push_back(Item{record.id(), record.title(), record.type(), record.param(), record.image()});
        }
        return create(items);
    }

    // The navigation layer installs the action router at start-up; until
    // then activation does nothing.
    static void setRouter(Router router);

    ~LoopDisplayLayout() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void showPrevious();
    void showNext();
    void activate();

    int getCurrentIndex() const { return currentIndex; }
    cocos2d::ui::PageView* getPageView() const { return pageView; }
    cocos2d::ui::ImageView* getFocusFrame() const { return focusFrame; }
    PageIndicator* getPageIndicator() const { return pageIndicator; }
    // The picture of each page, in page order.
    const std::vector<AnyImageView*>& getPictures() const { return pictures; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void addPages(float width);
    void listenForPaging();
    friend struct CreateNodeAccess;
    explicit LoopDisplayLayout(std::vector<Item> items);
    void showHighlight(bool shown);
    int count() const { return static_cast<int>(items.size()); }

    std::vector<Item> items;
    cocos2d::ui::ImageView* leftArrow = nullptr;
    cocos2d::ui::ImageView* rightArrow = nullptr;
    cocos2d::ui::ImageView* focusFrame = nullptr;
    cocos2d::ui::PageView* pageView = nullptr;
    PageIndicator* pageIndicator = nullptr;
    std::vector<AnyImageView*> pictures;
    int currentIndex = 0;
};
