#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "api/records/all.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// The avatar picker: a grid of round pictures, first the cell for a picture
// of the user's own, then (partner edition only) the WeChat avatar, then the
// service's default avatars. It changes nothing itself: the choice goes out
// with one of the two events its opener names, and the dialog closes. The
// own picture needs a valid SVIP, the WeChat avatar SVIP and a bound WeChat
// account, a default avatar VIP or SVIP; without the right a message offers
// the membership (or the WeChat binding).
class UserInfoChangeHeadDialog : public Dialog {
public:
    enum class CellKind { Upload, Wechat, Default };

    struct Cell {
        CellKind kind;
        cocos2d::ui::Layout* layout;
        AnyImageView* picture;
        cocos2d::ui::Button* button;
        bool hasEntry;
        ptc::headlist::headimg_entity entry;
    };

    static constexpr const char* kLoadListEvent = "userheaddialog_event_loadheadlist";
    static constexpr const char* kPictureEvent = "userheaddialog_event_updateheadimg";
    static constexpr const char* kFileChosenEvent = "userheaddialog_event_customheadselected";
    static constexpr int kColumns = 6;
    static constexpr float kRowPitch = 166;
    static constexpr float kColumnPitch = 177;
    static constexpr float kCellSide = 140;
    static constexpr float kMinGridHeight = 660;

    // A fetched picture on its way to its cell: the grid it was fetched for
    // (a rebuilt grid drops it) and the cell's index.
    struct FetchedPicture {
        int generation;
        int cell;
        std::string path;
    };

    static UserInfoChangeHeadDialog* create(cocos2d::Node* parent);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setDefaultHeadEventName(const std::string& name) { defaultHeadEvent = name; }
    void setCustomHeadEventName(const std::string& name) { customHeadEvent = name; }

    // Rebuilds the grid from a list answer, or from none.
    void loadHeadList(const ptc::headlist::response* response);

    // The grid's height for a number of cells.
    static float gridHeight(int cellCount);
    // The lower-left corner of cell k in a grid of that height.
    static cocos2d::Vec2 cellOrigin(int k, float height);

    const std::vector<Cell>& getCells() const { return cells; }
    cocos2d::ui::Layout* getGrid() const { return grid; }
    cocos2d::ui::ListView* getListView() const { return listView; }
    int getGeneration() const { return generation; }

private:
    friend struct CreateNodeAccess;
    explicit UserInfoChangeHeadDialog(cocos2d::Node* parent) : Dialog(parent) {}

    void requestList();
    void clearCells();
    Cell& addCell(CellKind kind, int index, float height);
    void fetchInto(int cell, const std::string& url);
    void onCellClicked(int cell);
    void onFileChosen(const std::string& path);
    void chooseEntry(const ptc::headlist::headimg_entity& entry);
    // A message over this dialog with cancel and a focused confirm button.
    void showPrompt(const std::string& messageKey, const std::string& confirmKey, std::function<void()> onConfirm);
    void offerMembership(const std::string& messageKey, const std::string& confirmKey);
    void closeSoon();

    cocos2d::ui::ListView* listView = nullptr;
    cocos2d::ui::Layout* grid = nullptr;
    std::string defaultHeadEvent;
    std::string customHeadEvent;

    std::vector<Cell> cells;
    int generation = 0;
    // The image cache's listeners of the fetches under way (address, id).
    std::vector<std::pair<std::string, int>> fetches;
};
