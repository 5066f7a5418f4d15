// The eight token overlays MECH makes for a token key, in one include for their users.
// Owned by the board mechanics.
#pragma once

#include "engine/mechanics/BeetleIntMechanic.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "engine/mechanics/DirtIntMechanic.h"
#include "engine/mechanics/FixatorIntMechanic.h"
#include "engine/mechanics/FlasherIntMechanic.h"
#include "engine/mechanics/IceIntMechanic.h"
#include "engine/mechanics/RubberDuckIntMechanic.h"
#include "engine/mechanics/SnowIntMechanic.h"
