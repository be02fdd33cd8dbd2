#pragma once

#include <string>
#include <vector>

#include "api/records/calls_catalogue.h"
#include "extension/CCTableView.h"
#include "ui/UIWidget.h"
#include "ui/WidgetsForward.h"

class GameDetailSendCommentButton;
class GridView;

// The comment page of the detail page: the button that writes or changes
// the user's own comment over a two-column grid of the game's comments,
// asked for 24 at a time as the user scrolls down. Every answer also tells
// the user's own comments (published and under review) and whether he may
// comment at all.
class GameDetailCommentTableview : public cocos2d::ui::Widget,
                                   public cocos2d::extension::TableViewDataSource,
                                   public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kRowsPerPage = 24;
    static constexpr int kItemTag = 1;

    // The page passes its own widgets and page view; only the left
    // neighbour, where the left column's items lead, is used. The list asks
    // for nothing until requestComments.
    static GameDetailCommentTableview* create(cocos2d::ui::Widget* upWidget, cocos2d::ui::Widget* leftWidget,
                                              cocos2d::ui::Widget* rightWidget, cocos2d::ui::PageView* pageView,
                                              int gameId);

    bool init() override;

    // Asks for the page the counter names.
    void requestComments(int gameId);
    // Asks again for the user's own comments and the permission only.
    void refreshMyComment(int gameId);
    // Binds the send button: the editor, or the refusal as a toast when the
    // audit status is 0 or 4.
    void setCommentPermission(int auditStatus, std::string refuseReason);

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}

    // Below 1 until the list has been asked for a game's comments.
    int getGameId() const { return gameId; }
    bool hasMorePages() const { return morePages; }
    int getPageCounter() const { return pageCounter; }
    int getAuditStatus() const { return auditStatus; }
    const std::string& getPermissionText() const { return permissionText; }
    const ptc::comment_entity& getMyComment() const { return comment; }
    const ptc::comment_entity& getMyCommentUnderReview() const { return commenting; }
    const std::vector<ptc::comment_entity>& getComments() const { return comments; }
    GameDetailSendCommentButton* getSendButton() const { return sendButton; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }
    GridView* getGrid() const { return grid; }

protected:
    friend struct CreateNodeAccess;
    GameDetailCommentTableview(cocos2d::ui::Widget* up, cocos2d::ui::Widget* left, cocos2d::ui::Widget* right,
                               cocos2d::ui::PageView* pages, int id);
    ~GameDetailCommentTableview() override = default;

private:
    enum class Ask { Page, MyComment };
    void ask(Ask what, int id);
    void onComments(Ask what, int code, ptc::getCommentByGameDetail::response* response);
    void appendPage(const std::vector<ptc::comment_entity>& page);
    void onItemPressed(const ptc::comment_entity& record);

    int gameId;
    bool morePages = true;
    int pageCounter = 1;
    int rowsPerPage = kRowsPerPage;
    GameDetailSendCommentButton* sendButton = nullptr;
    std::string permissionText;
    int auditStatus = -1;
    cocos2d::ui::Text* emptyText = nullptr;
    ptc::comment_entity comment;
    ptc::comment_entity commenting;
    std::vector<ptc::comment_entity> comments;
    GridView* grid = nullptr;
    cocos2d::ui::Widget* upNeighbour;
    cocos2d::ui::Widget* leftNeighbour;
    cocos2d::ui::Widget* rightNeighbour;
    cocos2d::ui::PageView* pageView;
};
