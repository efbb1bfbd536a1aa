#pragma once
// The bar's plain geometry as the Win32 calls take it.

#include "servicebar/core/Geometry.h"

#include <windows.h>

namespace servicebar::win32 {

inline RECT ToRECT(const core::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace servicebar::win32
