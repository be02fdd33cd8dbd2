#pragma once

#include <string>
#include <vector>

#include "ui/BigDialogMessage.h"
#include "ui/WidgetsForward.h"

// The list a player's "more" button opens: one MoreItem per option, in the
// order given (keys or texts already looked up). No buttons of its own: a
// row's click acts and closes the list; the back key closes it too.
class MoreDialog : public BigDialogMessage {
public:
    static constexpr char kName[] = "MoreDialog";

    static MoreDialog* create(const std::vector<std::string>* options, int accountId, const std::string& remark);

    bool init() override;
    cocos2d::ui::ListView* getList() const { return list; }

private:
    friend struct CreateNodeAccess;
    MoreDialog(const std::vector<std::string>* entries, int account, std::string remarkText)
        : BigDialogMessage(nullptr, false), options(entries), accountId(account), remark(std::move(remarkText)) {}

    const std::vector<std::string>* options;
    int accountId;
    std::string remark;
    cocos2d::ui::ListView* list = nullptr;
};
