#pragma once

#include <vector>

#include "api/records/account.h"
#include "api/records/calls_arena.h"
#include "base/CCRefPtr.h"
#include "extension/CCTableView.h"
#include "ui/Dialog.h"
#include "ui/UIWidget.h"
#include "ui/WidgetsForward.h"

class DanmuListDialogItem;

// The side panel of one video's bullet comments, sliding in from the right:
// a row a comment, the next page of 20 loaded as the end of the list comes
// near. The user's own comment asks whether to delete it (the player
// deletes it on "del_danmaku"); another's opens the author's info card.
class DanmuListDialog : public Dialog,
                        public cocos2d::extension::TableViewDataSource,
                        public cocos2d::extension::TableViewDelegate {
public:
    static constexpr float kPanelWidth = 713;
    static constexpr float kSlideSeconds = 0.6f;
    static constexpr const char* kDeleteEvent = "del_danmaku";

    // The player's list (page 1 and every page loaded since) stays the
    // player's: the dialog appends further pages to it and never frees it.
    // kind: 0 short, 1 compete, 2 fight video.
    static DanmuListDialog* create(std::vector<ptc::userinfo>* list, int videoId, int kind);

    bool init() override;
    void onEnter() override;
    virtual void show();
    virtual void dismiss();

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;

    void requestPage(int page);
    void onPage(int code, const std::string& body, ptc::GetDanmuList::response* response, int askedPage,
                cocos2d::ui::Widget* focused);
    void onRowClicked(const ptc::userinfo& record);
    void onRowFocusChanged(DanmuListDialogItem* row, cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained);

    bool hasMorePages() const { return hasMore; }
    int getPage() const { return page; }
    cocos2d::extension::TableView* getTable() const { return table; }
    cocos2d::ui::Layout* getPanel() const { return content; }

private:
    friend struct CreateNodeAccess;
    DanmuListDialog(std::vector<ptc::userinfo>* records, int id, int kind)
        : Dialog(nullptr), videoId(id), videoKind(kind), hasMore(records && records->size() == 20), list(records) {}

    int videoId;
    int videoKind;
    bool hasMore;
    int page = 1;
    int rows = 20;
    std::vector<ptc::userinfo>* list;
    cocos2d::extension::TableView* table = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::RefPtr<cocos2d::ui::Widget> notedFocus;
};
