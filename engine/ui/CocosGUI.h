#pragma once

// Every widget of the engine's user-interface library.
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UILayoutParameter.h"
#include "ui/UIListView.h"
#include "ui/UILoadingBar.h"
#include "ui/UIPageView.h"
#include "ui/UIRichText.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "ui/UITextField.h"
#include "ui/UIVideoPlayer.h"
#include "ui/UIWidget.h"
