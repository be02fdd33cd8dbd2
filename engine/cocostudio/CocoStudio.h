#pragma once

// Layout files and their timelines.
#include "cocostudio/CCActionTimeline.h"
#include "cocostudio/CSLoader.h"
