#pragma once

#include "math/CCGeometry.h"
#include "math/Mat4.h"
#include "math/Vec2.h"
