#include "platform/window/qt/presentation_drops.h"
#include "platform/window/qt/presentation_params.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

std::optional<std::string> OwnFontText(const QWidget* window)
{
    std::array<std::uint8_t, 64> buffer{};
    std::uint32_t found = 0;
    const std::size_t copied = WinQueryPresParam(window, PP_FONTNAMESIZE, &found, buffer);
    if (copied == 0)
        return std::nullopt;
    EXPECT_EQ(found, PP_FONTNAMESIZE);
    EXPECT_EQ(buffer[copied - 1], 0) << "the value carries its zero byte";
    return std::string(reinterpret_cast<const char*>(buffer.data()));
}

std::optional<QColor> OwnColor(const QWidget* window, std::uint32_t id)
{
    std::array<std::uint8_t, 3> bgr{};
    std::uint32_t found = 0;
    if (WinQueryPresParam(window, id, &found, bgr) != 3 || found != id)
        return std::nullopt;
    return QColor(bgr[2], bgr[1], bgr[0]);
}

QFont PointFont(const char* family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

TEST(FontNameSize, TextOfAFontReadsBackAsTheSameFont)
{
    struct Case {
        QFont font;
        const char* text;
    };
    const Case cases[] = {
        {PointFont("Helv", 8), "8.Helv"},
        {PointFont("DejaVu Sans", 10.5), "10.5.DejaVu Sans"},
        {PointFont("Foo.Bar Mono", 9), "9.Foo.Bar Mono"},
        {PointFont("3270 Font", 12), "12.3270 Font"},
        // a face that begins like a fraction gets an explicit one
        {PointFont("5.Font", 8), "8.0.5.Font"},
        {PointFont("5.Font", 8.25), "8.25.5.Font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FontNameSizeText(c.font), c.text);
        const auto parsed = ParseFontNameSize(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->family(), c.font.family());
        EXPECT_EQ(parsed->pointSizeF(), c.font.pointSizeF());
    }

    QFont pixels("Helv");
    pixels.setPixelSize(16);
    EXPECT_EQ(FontNameSizeText(pixels, 96.0), "12.Helv");
    EXPECT_EQ(FontNameSizeText(PointFont(std::string(61, 'F').c_str(), 8)), std::string("8.") + std::string(61, 'F'));
    EXPECT_EQ(FontNameSizeText(PointFont(std::string(62, 'F').c_str(), 8)), std::nullopt) << "64 bytes with its zero";
}

TEST(FontNameSize, RejectsTextsThatNameNoFont)
{
    for (const char* text : {"", "Helv", ".Helv", "8.", "0.Helv", "8x.Helv", "-8.Helv", "8.5.", "99999.Helv"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseFontNameSize(text));
    }
}

TEST(PresentationParameters, OnlyOwnValuesAreReported)
{
    QWidget parent;
    parent.setFont(PointFont("Helv", 14));
    const std::uint8_t red[] = {0, 0, 255};
    ASSERT_TRUE(WinSetPresParam(&parent, PP_FOREGROUNDCOLOR, red));
    auto* child = new QTreeWidget(&parent);

    EXPECT_EQ(OwnFontText(child), std::nullopt) << "inherited font";
    EXPECT_EQ(OwnColor(child, PP_FOREGROUNDCOLOR), std::nullopt) << "inherited colour";
    EXPECT_EQ(OwnFontText(&parent), "14.Helv");
    EXPECT_EQ(OwnColor(&parent, PP_FOREGROUNDCOLOR), QColor(255, 0, 0));
    EXPECT_EQ(OwnColor(&parent, PP_BACKGROUNDCOLOR), std::nullopt) << "only the foreground was set";

    const std::uint8_t bgr[] = {0x10, 0x20, 0x30};
    ASSERT_TRUE(WinSetPresParam(child, PP_BACKGROUNDCOLOR, bgr));
    EXPECT_EQ(OwnColor(child, PP_BACKGROUNDCOLOR), QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(child->palette().color(QPalette::Base), QColor(0x30, 0x20, 0x10)) << "a list paints its Base";
    EXPECT_EQ(OwnColor(child, PP_FOREGROUNDCOLOR), std::nullopt);

    std::array<std::uint8_t, 3> buffer{};
    std::uint32_t found = 99;
    EXPECT_EQ(WinQueryPresParam(nullptr, PP_FONTNAMESIZE, &found, buffer), 0u);
    EXPECT_EQ(found, 0u);
    EXPECT_FALSE(WinSetPresParam(nullptr, PP_BACKGROUNDCOLOR, bgr));
    EXPECT_FALSE(WinSetPresParam(child, PP_BACKGROUNDCOLOR, std::span(bgr, 2)));
    const std::uint8_t badFont[] = {'H', 'e', 'l', 'v', 0};
    EXPECT_FALSE(WinSetPresParam(child, PP_FONTNAMESIZE, badFont));
    EXPECT_EQ(OwnFontText(child), std::nullopt) << "a refused font changes nothing";
}

// Sends a drag enter and a drop with data to the widget under the list, as a drag from the
// desktop would arrive. Returns whether the drop was taken.
bool DropOn(QWidget* receiver, QMimeData* data, Qt::KeyboardModifiers modifiers)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(receiver, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(receiver, &drop);
    return drop.isAccepted();
}

TEST(PresentationDrops, ColoursAndFontsDroppedOnAListBecomeItsOwn)
{
    QTreeWidget list;
    EnablePresentationDrops(&list);
    EnablePresentationDrops(&list);
    QWidget* viewport = list.viewport();

    QMimeData colour;
    colour.setColorData(QColor(1, 2, 3));
    EXPECT_TRUE(DropOn(viewport, &colour, Qt::NoModifier));
    EXPECT_EQ(OwnColor(&list, PP_BACKGROUNDCOLOR), QColor(1, 2, 3));
    EXPECT_EQ(OwnColor(&list, PP_FOREGROUNDCOLOR), std::nullopt);

    colour.setColorData(QColor(200, 100, 50));
    EXPECT_TRUE(DropOn(viewport, &colour, Qt::ControlModifier));
    EXPECT_EQ(OwnColor(&list, PP_FOREGROUNDCOLOR), QColor(200, 100, 50));
    EXPECT_EQ(OwnColor(&list, PP_BACKGROUNDCOLOR), QColor(1, 2, 3)) << "Ctrl leaves the background";

    QMimeData font;
    font.setText("10.Helv\n");
    EXPECT_TRUE(DropOn(viewport, &font, Qt::NoModifier));
    EXPECT_EQ(OwnFontText(&list), "10.Helv");

    QMimeData prose;
    prose.setText("Hallo Welt");
    EXPECT_FALSE(DropOn(viewport, &prose, Qt::NoModifier));
    EXPECT_EQ(OwnFontText(&list), "10.Helv");
}

}  // namespace
