// The frame of one payment-history tab: a table of one page of 12 rows from
// the web API, the previous and next page buttons (LT and RT while the tab
// is shown), the page label and the empty state. A tab class adds its call,
// its record and its columns; the frame pages, keeps one request in flight
// and fills the rows from the texts the tab gives.
#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class HttpGet;
class ProcessWidget;
namespace cocos2d {
class Controller;
class Event;
}  // namespace cocos2d

class PayHistoryBaseLayer : public cocos2d::Layer, public cocos2d::extension::TableViewDataSource {
public:
    static constexpr int kRowsPerPage = 12;
    static constexpr int kKeyLT = 1017;
    static constexpr int kKeyRT = 1018;

    struct Column {
        const char* headerKey;
        float x;
        float width;
    };

    ~PayHistoryBaseLayer() override;
    bool init() override;

    // Asks for one page; out of range, a toast says so and nothing is sent.
    void requestPage(int wanted, int rows);

    cocos2d::ui::Button* getPrevButton() const { return prevButton; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    cocos2d::ui::Text* getPageText() const { return pageText; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }
    cocos2d::ui::Layout* getContainer() const { return container; }
    cocos2d::extension::TableView* getTableView() const { return tableView; }
    bool isLoaded() const { return loaded; }
    bool isRequesting() const { return pendingRequest != nullptr; }
    int getPage() const { return page; }
    int getPageCount() const { return pageCount; }
    int getTotalCount() const { return totalCount; }
    virtual size_t recordCount() const = 0;
    // The texts of one row, by column.
    virtual std::vector<std::string> rowTexts(size_t index) const = 0;

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView*) override { return cocos2d::Size(1301, 57); }
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView*) override {
        return static_cast<ssize_t>(recordCount());
    }

protected:
    PayHistoryBaseLayer(cocos2d::extension::TableView* tabTable, int tabIndex, bool focusOnLoad,
                        std::vector<Column> columns, std::vector<float> separators);

    // Sends the tab's call for one page; the answer comes to
    // pageArrived (or pageFailed) through the tab.
    virtual HttpGet* sendPage(int wanted, int rows) = 0;
    // After the tab took a successful answer's rows.
    void pageArrived(int count, int returnedPage, int rows);
    // After any other answer.
    void pageFailed();
    // What the focus does when a page arrives (before `loaded` is set).
    virtual void applyFocusRule(bool firstAnswer, bool empty);
    void focusOwnTab();

    cocos2d::extension::TableView* tabTable = nullptr;
    int tabIndex = 0;
    bool focusOnLoad = false;

private:
    void onControllerKeyUp(cocos2d::Controller*, int key, cocos2d::Event*);
    void settleRequest();
    bool isShown() const;

    std::vector<Column> columns;
    std::vector<float> separators;
    cocos2d::ui::Button* prevButton = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    cocos2d::ui::Text* pageText = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    cocos2d::ui::Layout* container = nullptr;
    cocos2d::extension::TableView* tableView = nullptr;
    ProcessWidget* loadingWidget = nullptr;
    HttpGet* pendingRequest = nullptr;
    bool loaded = false;
    int totalCount = 0;
    int page = 1;
    int pageCount = 1;
};
