#pragma once

// Scroll and table views of the engine's extension library.
#include "extension/CCControlSlider.h"
#include "extension/CCScrollView.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
