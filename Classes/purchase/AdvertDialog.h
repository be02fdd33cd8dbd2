// Placeholder: the home page's advert pop-up. Until the purchase pages build
// it, it shows the advert's picture over a shade and closes on B, Escape or
// a touch beside it; its button and action are not there yet.
#pragma once

#include "api/records/account.h"
#include "ui/Dialog.h"

class AnyImageView;

class AdvertDialog : public Dialog {
public:
    static constexpr float kPictureWidth = 960;
    static constexpr float kPictureHeight = 540;

    // Over the running scene; null on failure.
    static AdvertDialog* create(ptc::homepage_ad_entity advert);

    bool init() override;

    const ptc::homepage_ad_entity& getAdvert() const { return advert; }
    AnyImageView* getPicture() const { return picture; }

private:
    explicit AdvertDialog(ptc::homepage_ad_entity record) : Dialog(nullptr), advert(std::move(record)) {}

    ptc::homepage_ad_entity advert;
    AnyImageView* picture = nullptr;
};
