// render_resources OUTDIR: PNGs of every dialog as the builder lays it out, and of the art, to
// look at the resources without running the monitor.
#include "render_art.h"
#include "shell/dialog_templates.h"
#include "shell/resource_builder.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace {

bool RenderDialog(const DialogTemplate& t, const QDir& outDir)
{
    QWidget dialog;
    if (!BuildDialogFromTemplate(t.id, &dialog))
        return false;
    dialog.show();
    QApplication::processEvents();
    const QString path = outDir.filePath(QStringLiteral("dialog_%1.png").arg(t.id));
    if (!dialog.grab().save(path, "PNG")) {
        std::fprintf(stderr, "render_resources: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%d x %d)\n", qPrintable(path), dialog.width(), dialog.height());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_resources OUTDIR\n");
        return 2;
    }
    const QString outPath = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outPath)) {
        std::fprintf(stderr, "render_resources: cannot create %s\n", argv[1]);
        return 1;
    }
    const QDir outDir(outPath);
    bool ok = true;
    for (const DialogTemplate& t : DialogTemplates())
        ok = RenderDialog(t, outDir) && ok;
    RenderArt(outDir.absolutePath());
    return ok ? 0 : 1;
}
