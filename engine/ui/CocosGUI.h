#pragma once

// Every widget of the engine's user-interface library.
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UILayoutParameter.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"
#include "ui/UIWidget.h"
