#pragma once

// Everything of the engine core in one include.

#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "base/CCController.h"
#include "base/CCData.h"
#include "base/CCDirector.h"
#include "base/CCEvent.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCInputInjector.h"
#include "base/CCMap.h"
#include "base/CCRef.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "base/CCUserDefault.h"
#include "base/CCValue.h"
#include "base/CCVector.h"
#include "base/ccMacros.h"
#include "base/ccRandom.h"
#include "base/ccTypes.h"
#include "math/CCMath.h"

#include "2d/CCAction.h"
#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCActionManager.h"
#include "2d/CCLayer.h"
#include "2d/CCNode.h"
#include "2d/CCParticleSystem.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"

#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"

#include "renderer/Renderer.h"

#include "vr/CCVRGenericRenderer.h"
#include "vr/CCVRProtocol.h"
