// Every bitmap and every image of every icon as a PNG, pixel for pixel as drawn (icons keep their
// transparency), so that the art can be looked at without starting the program.
#include "render_art.h"

#include "resources/qt/art_catalog.h"
#include "resources/qt/resource_builder.h"

#include <QDir>
#include <QPixmap>
#include <QtGlobal>

namespace {

void SavePng(const QPixmap& pixmap, const QString& path)
{
    if (pixmap.isNull() || !pixmap.save(path, "PNG"))
        qWarning("render_resources: cannot write %s", qPrintable(path));
}

} // namespace

void RenderArt(const QString& outDir)
{
    const QDir dir(outDir);
    for (ResourceId id : BitmapIds())
        SavePng(LoadBitmap(id), dir.filePath(QStringLiteral("bitmap-%1.png").arg(id)));
    for (ResourceId id : IconIds()) {
        for (const ArtImage& image : IconImages(id)) {
            SavePng(QPixmap(image.xpm),
                    dir.filePath(QStringLiteral("icon-%1-%2.png").arg(id).arg(image.width)));
        }
    }
}
