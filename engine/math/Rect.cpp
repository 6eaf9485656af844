#include "engine/math/Rect.h"

// Rect is header-only (constexpr); this unit keeps the one-source-per-type layout and checks the header
// stands alone.
