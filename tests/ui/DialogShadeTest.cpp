/*
 * Shows a dialog with the blurred shade on a stage that has no renderer, walks the node tree under
 * its shade layer and checks that it holds one full-screen picture and no blur node, then that
 * dismissing takes the dialog off the scene.
 */
#include "UiTestSupport.h"

#include "2d/CCScene.h"
#include "renderer/CCGLRenderer.h"
#include "ui/CocosGUI.h"
#include "ui/Dialog.h"
#include "ui/SpriteBlur.h"

using namespace cocos2d;

namespace {

// Every node under the shade layer, depth first.
void collect(Node* node, std::vector<Node*>& out) {
    for (Node* child : node->getChildren()) {
        out.push_back(child);
        collect(child, out);
    }
}

} // namespace

class DialogShade : public UiTest {};

// Without a renderer there is no screen to capture: the blurred shade falls
// back to the shade picture alone, and nothing arrives later.
TEST_F(DialogShade, BlurredShadeWithoutRendererShowsTheShadePictureOnly) {
    ASSERT_EQ(GLRenderer::current(), nullptr) << "this suite runs headless";
    Dialog* dialog = Dialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    // Keeps the dialog alive past its dismissal, so its parent can still be read at the end; the
    // release() there balances this.
    dialog->retain();
    dialog->setShadeType(Dialog::kShadeBlur);
    dialog->show();
    // Several frames pass first, so a capture that arrived late would be in the tree by the time
    // it is searched.
    pump.frames(5);
    ASSERT_EQ(dialog->getParent(), static_cast<Node*>(Director::getInstance()->getRunningScene()));

    ASSERT_EQ(dialog->getShadeLayer()->getChildrenCount(), 1u);
    Node* holder = dialog->getShadeLayer()->getChildren().at(0);
    EXPECT_EQ(holder->getContentSize(), Size(1920, 1080));
    EXPECT_EQ(holder->getPosition(), Vec2::ZERO);

    std::vector<Node*> nodes;
    collect(dialog->getShadeLayer(), nodes);
    int pictures = 0;
    for (Node* node : nodes) {
        EXPECT_EQ(dynamic_cast<SpriteBlur*>(node), nullptr) << "a capture was blurred without a renderer";
        // Every node is checked for a blur, but only an image directly under the holder counts as
        // the shade picture.
        if (auto* picture = dynamic_cast<ui::ImageView*>(node); picture && picture->getParent() == holder) {
            ++pictures;
            EXPECT_EQ(picture->getContentSize(), Size(1920, 1080));
            EXPECT_EQ(picture->getPosition(), Vec2(960, 540));
        }
    }
    EXPECT_EQ(pictures, 1);

    dialog->dismiss();
    pump.frames(1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}
