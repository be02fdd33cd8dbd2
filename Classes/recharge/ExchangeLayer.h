// Placeholder: the exchange-code panel of the recharge page (the code input,
// its check and the exchange call); it keeps the code it is opened with
// until it is built.
#pragma once

#include <string>

#include "2d/CCLayer.h"

namespace cocos2d {
namespace extension {
class TableView;
}
}  // namespace cocos2d

class ExchangeLayer : public cocos2d::Layer {
public:
    // The code (possibly empty) pre-fills the input.
    static ExchangeLayer* create(std::string code);

    void setMethodList(cocos2d::extension::TableView* list) { methodList = list; }
    // The row of the exchange method in the list, where the focus goes back
    // to from the panel's left edge.
    void setMethodRow(int row) { methodRow = row; }
    int getMethodRow() const { return methodRow; }
    // Gives the focus to the code input; false when there is none.
    bool focusInput();
    const std::string& getCode() const { return code; }

private:
    explicit ExchangeLayer(std::string code) : code(std::move(code)) {}

    cocos2d::extension::TableView* methodList = nullptr;
    int methodRow = 0;
    std::string code;
};
