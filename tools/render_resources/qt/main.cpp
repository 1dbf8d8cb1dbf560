// render_resources OUTDIR: PNGs of every dialog as the builder lays it out, and of the art, to
// look at the resources without running the monitor.
#include "render_art.h"
#include "resources/dialog_templates.h"
#include "resources/qt/dialog_font.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace {

bool Save(const QPixmap& picture, const QDir& outDir, const QString& name)
{
    const QString path = outDir.filePath(name);
    if (!picture.save(path, "PNG")) {
        std::fprintf(stderr, "render_resources: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%d x %d)\n", qPrintable(path), picture.width(), picture.height());
    return true;
}

bool RenderDialog(const DialogTemplate& t, const QDir& outDir)
{
    QWidget dialog;
    if (!BuildDialogFromTemplate(t.id, &dialog))
        return false;
    dialog.show();
    QApplication::processEvents();
    return Save(dialog.grab(), outDir, QStringLiteral("dialog-%1.png").arg(t.id));
}

// The menus as they drop down: the pop-up menu and each submenu of the menu bar.
bool RenderMenus(const QDir& outDir)
{
    QWidget owner;
    bool ok = true;
    auto render = [&](QMenu* menu, const QString& name) {
        menu->adjustSize();
        ok = Save(menu->grab(), outDir, name) && ok;
    };
    QMenu* popup = LoadPopupMenu(menu_id::kConnectionPopup, &owner, {});
    render(popup, QStringLiteral("menu-%1.png").arg(menu_id::kConnectionPopup));
    if (const MenuTemplate* bar = FindMenuTemplate(menu_id::kMenuBar)) {
        QMenu* whole = LoadPopupMenu(menu_id::kMenuBar, &owner, {});
        const auto renderSubmenu = [&](QAction* action) {
            if (action && action->menu())
                render(action->menu(),
                       QStringLiteral("menu-%1-%2.png").arg(menu_id::kMenuBar).arg(action->data().toUInt()));
        };
        for (const MenuItemTemplate& item : bar->items)
            renderSubmenu(FindMenuItem(whole, item.id));
        renderSubmenu(FindMenuItem(whole, command_id::kColumnsMenu));
    }
    return ok;
}

void DescribeFonts()
{
    const QFont dialogFont = QApplication::font();
    const DialogUnitScale scale = DialogUnitScaleForFont(dialogFont);
    std::printf("dialog font: %s %dpt, resolved to %s; dialog unit %d/4 x %d/8 pixels\n",
                qPrintable(dialogFont.family()), QFontInfo(dialogFont).pointSize(),
                qPrintable(QFontInfo(dialogFont).family()), scale.averageCharWidth, scale.charHeight);
    if (const std::optional<QFont> helv = PresentationFontToQFont("8.Helv"))
        std::printf("8.Helv: resolved to %s %dpt\n", qPrintable(QFontInfo(*helv).family()),
                    QFontInfo(*helv).pointSize());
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
    DescribeFonts();
    bool ok = true;
    for (const DialogTemplate& t : DialogTemplates())
        ok = RenderDialog(t, outDir) && ok;
    ok = RenderMenus(outDir) && ok;
    RenderArt(outDir.absolutePath());
    return ok ? 0 : 1;
}
