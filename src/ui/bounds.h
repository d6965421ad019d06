#pragma once

namespace ui {

// Where a window lies, in pixels: left and top from its parent's client area (from the screen
// for a top-level window), then its outer width and height.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

} // namespace ui
