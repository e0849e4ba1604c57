// WallpaperEffect: "Wallpaper", the picture tiled over the whole window from the top-left
// corner, the last column and row cut off by the window's edges. A still effect: it draws a
// whole frame whenever the window is painted. Without a picture the window is filled with the
// background colour; so is it when the tile, scaled down in a small preview, is 0 pixels wide
// or high.
#pragma once

#include "saver/SaverEffect.h"

class WallpaperEffect : public SaverEffect {
public:
    WallpaperEffect() : SaverEffect(false) {}

    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

protected:
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
};
