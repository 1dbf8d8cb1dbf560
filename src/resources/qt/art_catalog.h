#pragma once
// The program's bitmaps and icons: which ids exist and the pictures behind them. The pictures are
// XPM drawings under shell/art/, compiled in; LoadBitmap and LoadIcon (shell/qt/resource_builder.h)
// turn them into Qt pixmaps and icons.
#include "resources/resources.h"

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

// The picture of a bitmap; nullptr when there is no such bitmap.
const ArtImage* FindBitmapImage(ResourceId id);

// The images of an icon, in the order the icon holds them; empty when there is no such icon.
std::span<const ArtImage> IconImages(ResourceId id);
