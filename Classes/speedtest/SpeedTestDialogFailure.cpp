/*
 * Builds the failure panel and puts it on screen. show adds the title, the message and both
 * buttons before showInDialog, which gives the focus to the button marked Focus::Take and so needs
 * it to be there already. The closures share one pointer slot, empty until the dialog exists.
 */
#include "speedtest/SpeedTestDialogFailure.h"

#include <memory>
#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/Dialog.h"
#include "ui/PageRegistry.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kFailurePanelMade = 187;
// The page registry's questions and answers.
constexpr int kActionQuestions = 15;
}

SpeedTestDialogFailure* SpeedTestDialogFailure::create() {
    return createNode<SpeedTestDialogFailure>();
}

bool SpeedTestDialogFailure::init() {
    if (!SpeedTestPanel::init()) return false;
    auto* picture = cocos2d::ui::ImageView::create("image/speed_error.png");
    picture->setPosition(Vec2(550, 510));
    addChild(picture);
    // Reached only when the base panel was set up, so a failed init is not counted.
    Utils::reportAction(kFailurePanelMade, "");
    return true;
}

void SpeedTestDialogFailure::setMessage(const std::string& text) {
    addResultMessage(text);
}

Dialog* SpeedTestDialogFailure::show(const std::string& title, const std::string& message) {
    SpeedTestDialogFailure* panel = create();
    if (!panel) return nullptr;
    panel->setTitle(title);
    panel->setMessage(message);
    // The buttons close the dialog the panel stands in, known only once shown.
    auto shown = std::make_shared<Dialog*>(nullptr);
    panel->addButton(Utils::getString("speed_more_help"), kFirstButton, Focus::None, [shown] {
        openPage(kActionQuestions, PageParams{});
        if (*shown) (*shown)->dismiss();
    });
    panel->addButton(Utils::getString("common_sure"), kSecondButton, Focus::Take, [shown] {
        if (*shown) (*shown)->dismiss();
    });
    *shown = panel->showInDialog();
    // Null when the dialog could not be made; the slot then stays null and both closures skip the
    // dismissal.
    return *shown;
}
