#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_pages.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
} // namespace cocos2d

class AnyImageView;
class MessageListItemLayout;

// The service's messages to the user, seven to a page: the rows on the
// left, the shown message on the right (its text cleaned of the few tags
// the service writes, or its picture), with the button of its action. A
// click shows a row at once; a focus shows it once it rested 0.8 s there.
// Showing an unread message marks it read; its action marks it clicked.
class MessageListLayer : public cocos2d::Layer, public cocos2d::extension::TableViewDataSource {
public:
    static constexpr int kRowsPerPage = 7;
    static constexpr float kShowDelay = 0.8f;
    static constexpr float kDetailHeight = 430;

    static MessageListLayer* create();

    bool init() override;

    void requestPage(int page);
    void onMessageList(int code, const std::string& body, ptc::get_messagelist::response* response);
    void showMessage(ptc::msg_list_entity message);
    void reportMessageClicked(const ptc::msg_list_entity& message);
    void openMessageAction(const ptc::msg_list_entity& message);
    // The shown text: the service's paragraph and line tags and entities
    // that it writes into plain text, replaced.
    static std::string cleanText(const std::string& content);

    cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

    int getCurrentPage() const { return currentPage; }
    int getPageCount() const { return pageCount; }
    const std::vector<ptc::msg_list_entity>& getMessages() const { return messages; }
    cocos2d::extension::TableView* getTable() const { return table; }
    MessageListItemLayout* getSelectedRow() const { return selectedRow; }
    MessageListItemLayout* rowAt(int index) const;
    cocos2d::ui::Button* getPreviousButton() const { return previousButton; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    cocos2d::ui::Button* getActionButton() const { return actionButton; }
    cocos2d::ui::Text* getPageTip() const { return pageTip; }
    cocos2d::ui::Text* getTitleText() const { return titleText; }
    cocos2d::ui::Text* getSenderText() const { return senderText; }
    cocos2d::ui::Text* getDateText() const { return dateText; }
    cocos2d::Label* getDetailLabel() const { return detailLabel; }
    cocos2d::ui::ScrollView* getDetailScroll() const { return detailScroll; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::ui::ImageView* getEmptyImage() const { return emptyImage; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }

private:
    friend struct CreateNodeAccess;
    MessageListLayer() = default;

    void buildDetail();
    void installKeys();
    void onRowClicked(MessageListItemLayout* row, const ptc::msg_list_entity& message);
    void onRowFocused(MessageListItemLayout* row, int index);
    void showFocusedRow(float);
    void cancelDelayedShow();
    void sendReadMark(const ptc::msg_list_entity& message, bool click);
    // Scrolls the detail text for a key; false when the key is not used.
    bool onDetailKey(int key, bool fromController);

    std::vector<ptc::msg_list_entity> messages;
    int rowsPerPage = kRowsPerPage;
    int currentPage = 1;
    int pageCount = 1;
    MessageListItemLayout* selectedRow = nullptr;
    MessageListItemLayout* focusedRow = nullptr;
    int focusedIndex = -1;
    ptc::get_messagelist::request pageRequest;
    cocos2d::extension::TableView* table = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    cocos2d::ui::ImageView* detailBackground = nullptr;
    cocos2d::ui::Text* pageTip = nullptr;
    cocos2d::ui::Button* previousButton = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    cocos2d::ui::Text* senderText = nullptr;
    cocos2d::ui::Text* dateText = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::Label* detailLabel = nullptr;
    cocos2d::ui::ScrollView* detailScroll = nullptr;
    AnyImageView* picture = nullptr;
    cocos2d::ui::Button* actionButton = nullptr;
};
