// The celebration of a recruit: two glowing rings zoom in over the place of
// the ninja's card, a grey picture of the ninja over the card breaks into
// falling fragments and reveals the card in colour, a flash bursts and rays
// keep turning behind the card until the user presses OK.
#pragma once

#include <string>
#include <vector>

#include "api/records/ninja.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace ens {
class CbreakSprite;
}
namespace cocos2d {
class Texture2D;
}  // namespace cocos2d
class NinjaListItemLayout;

class RecruitDialog : public Dialog {
public:
    // When the break starts after entering: three ring steps of each ring
    // but the second ring's start.
    static constexpr float kRingStep = 0.21f;

    // The opener's portrait (with transparency) laid over its level
    // background, in grey, RGBA 8888 over the common size of both.
    struct GrayPicture {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgba;
    };
    static GrayPicture composeGray(const unsigned char* base, int baseWidth, int baseHeight,
                                   const unsigned char* overlay, int overlayWidth, int overlayHeight);
    // Both files decoded (any format the engine reads, as RGBA) and composed;
    // null when either does not decode.
    static cocos2d::Texture2D* grayTexture(const std::string& baseFile, const std::string& overlayFile);

    static RecruitDialog* create(cocos2d::Node* parent, ptc::ninja_entity ninja, std::string overlayImageFile,
                                 std::string baseImageFile);
    ~RecruitDialog() override;
    void onEnter() override;
    bool init() override;

    ens::CbreakSprite* getBreakSprite() const { return breakSprite; }
    NinjaListItemLayout* getCard() const { return card; }
    cocos2d::ui::ImageView* getZoomRing(int index) const { return index == 0 ? zoomRing1 : zoomRing2; }
    cocos2d::ui::ImageView* getFlashImage() const { return flashImage; }
    cocos2d::ui::ImageView* getRaysImage() const { return raysImage; }
    cocos2d::ui::Button* getOkButton() const { return okButton; }
    bool hasShattered() const { return shattered; }

protected:
    friend struct ::CreateNodeAccess;
    RecruitDialog(cocos2d::Node* parent, ptc::ninja_entity ninja, std::string overlayImageFile, std::string baseImageFile);

private:
    void startSecondRing();
    void shatter();
    void turnRays();

    ens::CbreakSprite* breakSprite = nullptr;
    std::string baseImageFile;
    std::string overlayImageFile;
    cocos2d::ui::Layout* cardBox = nullptr;
    ptc::ninja_entity ninja;
    cocos2d::ui::ImageView* zoomRing1 = nullptr;
    cocos2d::ui::ImageView* zoomRing2 = nullptr;
    cocos2d::ui::ImageView* flashImage = nullptr;
    cocos2d::ui::ImageView* raysImage = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::Button* okButton = nullptr;
    NinjaListItemLayout* card = nullptr;
    bool shattered = false;
};
