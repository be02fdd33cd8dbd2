#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The marks of a game, one row each; a row searches the catalogue for the
// games of that mark, or hands the mark to the opener's callback instead.
class GameMarkDialog : public Dialog {
public:
    static constexpr int kListTag = 1001;
    static constexpr int kVisibleRows = 6;
    static constexpr float kRowHeight = 100;

    static GameMarkDialog* create(std::vector<std::string> marks);

    bool init() override;
    void onEnter() override;

    // Replaces the search: the dialog stays open, closing it is the callback's
    // business.
    void setCallback(std::function<void(std::string)> callback) { onMarkSelected = std::move(callback); }

    cocos2d::ui::ListView* getMarkList() const { return markList; }

protected:
    friend struct ::CreateNodeAccess;
    explicit GameMarkDialog(std::vector<std::string> list) : Dialog(nullptr), marks(std::move(list)) {}

private:
    void onMarkPressed(const std::string& mark);

    std::function<void(std::string)> onMarkSelected;
    cocos2d::ui::ListView* markList = nullptr;
    std::vector<std::string> marks;
};
