#pragma once
// Writes a PNG of every bitmap and of every image of every icon into outDir.
#include <QString>

void RenderArt(const QString& outDir);
