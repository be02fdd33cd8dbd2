// What the four payment-history tabs share beyond their frame: one web API
// call, its list of records and the page it answers. A tab class names its
// call, how it reads the list from the answer and the texts of a row.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "recharge/PayHistoryBaseLayer.h"

template <class Request, class Answer, class Record>
class PayHistoryTab : public PayHistoryBaseLayer {
public:
    size_t recordCount() const override { return records.size(); }
    const std::vector<Record>& getRecords() const { return records; }

protected:
    using Response = Answer;
    PayHistoryTab(cocos2d::extension::TableView* tabTable, int tabIndex, bool focusOnLoad, const char* module,
                  const char* action, std::vector<Column> columns, std::vector<float> separators)
        : PayHistoryBaseLayer(tabTable, tabIndex, focusOnLoad, std::move(columns), std::move(separators)),
          module(module),
          action(action) {}

    virtual std::vector<Record> listOf(const Response& answer) const = 0;

    HttpGet* sendPage(int wanted, int rows) override {
        Request request;
        fillRequestIdentity(request, module, action);
        request.set_rows(rows);
        request.set_page(wanted);
        return request.send(
            [this, rows](int code, const std::string&, Response* answer) {
                if (code != 0 || !answer || answer->ret() != 0) {
                    pageFailed();
                    return;
                }
                records = listOf(*answer);
                pageArrived(answer->result().count(), answer->result().page(), rows);
            },
            10000);
    }

    // The creators' shared part: a built tab asks for its first page.
    template <class Tab, typename... Args>
    static Tab* started(Args&&... args) {
        return createNodeWith<Tab>(
            [](Tab* tab) {
                if (!tab->init()) return false;
                tab->requestPage(1, kRowsPerPage);
                return true;
            },
            std::forward<Args>(args)...);
    }

    std::vector<Record> records;

private:
    const char* module;
    const char* action;
};
