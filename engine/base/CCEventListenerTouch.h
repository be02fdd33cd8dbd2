#pragma once

#include "base/CCEventListener.h"
