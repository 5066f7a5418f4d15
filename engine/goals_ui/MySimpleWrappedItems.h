// The goals panel's bound list of goal icons and the other wrapped lists with still pictures.
// Owned by the goals and board UI subsystem; the core holds one as its goals panel.
#pragma once

#include "engine/goals_ui/WrappedItems.h"
