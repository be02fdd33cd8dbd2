// What a draw of the daily lucky draw brought, on the unrolling result
// panel: confirm closes it, draw again asks the draw page for another draw
// of the same size ("NINJASTORETRUN_CHOU" with the count).
#pragma once

#include "api/records/calls_shop.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ui/Dialog.h"

class NinjaStoreTurnDialog : public Dialog {
public:
    static NinjaStoreTurnDialog* create(const ptc::turn_ten_result_entity& result, int drawCount);
    bool init() override;

    const ptc::turn_ten_result_entity& getResult() const { return result; }

protected:
    friend struct CreateNodeAccess;
    NinjaStoreTurnDialog(const ptc::turn_ten_result_entity& result, int drawCount) : Dialog(nullptr), result(result) {
        choices.drawCount = drawCount;
    }

private:
    ninja_store::ResultChoices choices;
    ptc::turn_ten_result_entity result;
};
