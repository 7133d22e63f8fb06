// Puts a computed main-window layout onto the controls: rectangles, font sizes,
// and the heights that follow from the fonts of the figure boxes.
#pragma once

#include "windows/Layout.h"
#include "windows/MainWindowControls.h"

namespace kestrova {

void ApplyMainWindowLayout(const MainWindowLayout& layout, const MainWindowControls& controls);

}  // namespace kestrova
