// Every cell mechanic MECH makes for a cell key, in one include for the code that names several of them.
// Owned by the board mechanics.
#pragma once

#include "engine/mechanics/ArrowCellIntMechanic.h"
#include "engine/mechanics/CarpetCellIntMechanic.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CoverCellIntMechanic.h"
#include "engine/mechanics/EggExitCellIntMechanic.h"
#include "engine/mechanics/FixedColorCellIntMechanic.h"
#include "engine/mechanics/GeneratorCellIntMechanic.h"
#include "engine/mechanics/HollowCellIntMechanic.h"
#include "engine/mechanics/IvyCellIntMechanic.h"
#include "engine/mechanics/PathCellIntMechanic.h"
#include "engine/mechanics/TeleportCellIntMechanic.h"
#include "engine/mechanics/TileCellIntMechanic.h"
#include "engine/mechanics/TopCoverCellIntMechanic.h"
#include "engine/mechanics/TreasureCellIntMechanic.h"
