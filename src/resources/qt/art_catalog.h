#pragma once
// The program's bitmaps and icons: which ids exist and the pictures behind them. The pictures are
// XPM drawings under shell/art/, compiled in; LoadBitmap and LoadIcon (shell/qt/resource_builder.h)
// turn them into Qt pixmaps and icons.
#include "resources/resources.h"

#include <QPixmap>

#include <span>

// The width and height in pixels of every LED bitmap (LedBitmap), and so of a lamp wherever it is
// shown: the status bar and the tray icon.
inline constexpr int kLedSize = 14;

// One image of a bitmap or an icon: its size in pixels and its XPM text, line by line.
struct ArtImage {
    int width = 0;
    int height = 0;
    const char* const* xpm = nullptr;
};

// Every bitmap id and every icon id, ascending.
std::span<const ResourceId> BitmapIds();
std::span<const ResourceId> IconIds();

// The picture of a bitmap; nullptr when there is no such bitmap. Scale 2 gives the same picture
// drawn with twice the pixels each way, for screens of twice the density.
const ArtImage* FindBitmapImage(ResourceId id, int scale = 1);

// The images of an icon, in the order the icon holds them; empty when there is no such icon.
std::span<const ArtImage> IconImages(ResourceId id, int scale = 1);

// The scale of the pictures the screens want: 2 where a screen has more than one device pixel
// to the pixel (QT_SCALE_FACTOR, a high-density display), else 1.
int ArtScaleForScreens();

// A bitmap at scale 1 or 2, its device pixel ratio set to match: either way it covers the same
// logical size (LoadBitmap, shell/qt/resource_builder.h, takes the screens' scale).
QPixmap LoadBitmapAt(ResourceId id, int scale);
