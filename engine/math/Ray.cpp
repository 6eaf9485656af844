#include "engine/math/Ray.h"

// Ray is header-only; this unit keeps the one-source-per-type layout and checks the header stands alone.
