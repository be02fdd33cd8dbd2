#pragma once

#include "base/CCEvent.h"
