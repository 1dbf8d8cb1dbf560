#pragma once
#include <QString>

void RenderArt(const QString& outDir);
