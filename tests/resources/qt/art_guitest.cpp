#include "resources/qt/art_catalog.h"
#include "resources/qt/resource_builder.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <set>
#include <vector>

namespace {

QImage Argb(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

int OpaqueColourCount(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// Alpha is all or nothing in these pictures: count pixels that are fully clear, and any that are
// neither clear nor opaque.
struct AlphaCounts {
    int clear = 0;
    int partial = 0;
};

AlphaCounts CountAlpha(const QImage& image)
{
    AlphaCounts counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            counts.clear += alpha == 0 ? 1 : 0;
            counts.partial += alpha != 0 && alpha != 255 ? 1 : 0;
        }
    }
    return counts;
}

double Linear(int channel)
{
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(QRgb rgb)
{
    return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb));
}

// The lamp's plain body colour: the mean luminance of the 2 x 2 pixels up right of the middle,
// beside the state's mark and away from the highlight and the shaded side.
double BodyLuminance(const QImage& image)
{
    const int cx = image.width() / 2;
    const int cy = image.height() / 2;
    double sum = 0;
    for (int y = cy - 3; y <= cy - 2; ++y)
        for (int x = cx + 1; x <= cx + 2; ++x)
            sum += RelativeLuminance(image.pixel(x, y));
    return sum / 4;
}

// The pixels of the lamp's middle 6 x 6 that are far darker than its body: the state's mark.
std::vector<bool> MarkShape(const QImage& image)
{
    const double body = BodyLuminance(image);
    std::vector<bool> shape;
    for (int y = image.height() / 2 - 3; y < image.height() / 2 + 3; ++y)
        for (int x = image.width() / 2 - 3; x < image.width() / 2 + 3; ++x)
            shape.push_back(RelativeLuminance(image.pixel(x, y)) < body * 0.2);
    return shape;
}

// How many pixels of the middle one mark covers and the other does not.
int MarkDifference(const QImage& a, const QImage& b)
{
    const std::vector<bool> one = MarkShape(a);
    const std::vector<bool> other = MarkShape(b);
    int differing = 0;
    for (std::size_t i = 0; i < one.size(); ++i)
        differing += one[i] != other[i] ? 1 : 0;
    return differing;
}

double ContrastRatio(double brighter, double darker) { return (brighter + 0.05) / (darker + 0.05); }

TEST(Art, BitmapsHaveTheirSizesSixteenColoursAndNoTransparency)
{
    struct Case {
        ResourceId id;
        QSize size;
    };
    const Case cases[] = {{1, {40, 40}}, {2, {14, 14}}, {3, {14, 14}}, {4, {14, 14}},
                          {5, {14, 14}}, {6, {22, 19}}, {7, {22, 19}}};
    ASSERT_EQ(BitmapIds().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QPixmap bitmap = LoadBitmap(c.id);
        ASSERT_FALSE(bitmap.isNull());
        EXPECT_EQ(bitmap.size(), c.size);
        const QImage image = Argb(bitmap);
        EXPECT_EQ(CountAlpha(image).clear, 0);
        EXPECT_EQ(CountAlpha(image).partial, 0);
        EXPECT_LE(OpaqueColourCount(image), 16);
    }
}

TEST(Art, IconsCarryEachImageWithAMaskAndTheirColourDepth)
{
    struct Case {
        ResourceId id;
        std::vector<QSize> sizes;  // in the order the icon holds them
        bool fullColour;
    };
    const Case cases[] = {
        {1, {{32, 32}, {40, 40}}, false},   {256, {{32, 32}, {40, 40}}, false},
        {257, {{32, 32}, {40, 40}}, false}, {259, {{40, 40}, {32, 32}}, true},
        {276, {{40, 40}, {32, 32}}, true},  {2, {{16, 16}}, false},
        {3, {{16, 16}}, false},             {4, {{16, 16}}, false},
    };
    ASSERT_EQ(IconIds().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QIcon icon = LoadIcon(c.id);
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> available = icon.availableSizes();
        EXPECT_EQ(available.size(), static_cast<qsizetype>(c.sizes.size()));
        const auto images = IconImages(c.id);
        ASSERT_EQ(images.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const QSize size = c.sizes[i];
            SCOPED_TRACE(size.width());
            EXPECT_EQ(QSize(images[i].width, images[i].height), size);
            EXPECT_TRUE(available.contains(size));
            const QPixmap pixmap = icon.pixmap(size);
            ASSERT_EQ(pixmap.size(), size);
            EXPECT_TRUE(pixmap.hasAlpha());
            const QImage image = Argb(pixmap);
            const AlphaCounts alpha = CountAlpha(image);
            const int area = size.width() * size.height();
            EXPECT_GT(alpha.clear, 0);                // there is a mask...
            EXPECT_GT(area - alpha.clear, area / 8);  // ...around a picture
            EXPECT_EQ(alpha.partial, 0);
            if (c.fullColour) {
                EXPECT_GT(OpaqueColourCount(image), 16);
            } else {
                EXPECT_LE(OpaqueColourCount(image), 16);
            }
        }
    }
}

TEST(Art, IdenticalIconsShowTheSamePictureAndIconOneIsBitmapOneWithoutBackground)
{
    for (auto [a, b] : {std::pair<ResourceId, ResourceId>{1, 256}, {259, 276}}) {
        SCOPED_TRACE(a);
        for (const QSize size : {QSize(32, 32), QSize(40, 40)})
            EXPECT_EQ(Argb(LoadIcon(a).pixmap(size)), Argb(LoadIcon(b).pixmap(size)));
    }

    const QImage bitmap = Argb(LoadBitmap(1));
    const QImage icon = Argb(LoadIcon(1).pixmap(QSize(40, 40)));
    const QRgb background = bitmap.pixel(0, bitmap.height() - 1);
    int differing = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QRgb expected = qAlpha(icon.pixel(x, y)) == 0 ? background : icon.pixel(x, y);
            differing += bitmap.pixel(x, y) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Lamps must be told apart by brightness alone (for people who do not see red and green well):
// green brightest, then yellow, then red, the unlit lamp darkest, each a clear step from the next;
// and by their marks: a plus, a dot and a minus each cover other pixels of the middle.
TEST(Art, LampStatesDifferInBrightnessAndMarkAndShowAHighlight)
{
    struct Lamp {
        const char* name;
        QImage image;
    };
    const std::vector<std::vector<Lamp>> series = {
        {{"LED green", Argb(LoadBitmap(2))},
         {"LED yellow", Argb(LoadBitmap(3))},
         {"LED red", Argb(LoadBitmap(4))},
         {"LED unlit", Argb(LoadBitmap(5))}},
        {{"record green", Argb(LoadIcon(4).pixmap(16, 16))},
         {"record yellow", Argb(LoadIcon(3).pixmap(16, 16))},
         {"record red", Argb(LoadIcon(2).pixmap(16, 16))}},
    };
    constexpr double kMinimumStep = 1.5;  // contrast ratio between neighbouring states
    for (const auto& lamps : series) {
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            SCOPED_TRACE(lamps[i].name);
            const QImage& image = lamps[i].image;
            const double centre = BodyLuminance(image);
            if (i + 1 < lamps.size()) {
                EXPECT_GE(ContrastRatio(centre, BodyLuminance(lamps[i + 1].image)), kMinimumStep);
                if (lamps[i + 1].name != std::string("LED unlit")) {
                    EXPECT_GE(MarkDifference(image, lamps[i + 1].image), 8);
                }
            }
            double brightest = 0;
            for (int y = 0; y < image.height() / 2; ++y)
                for (int x = 0; x < image.width() / 2; ++x)
                    brightest = std::max(brightest, RelativeLuminance(image.pixel(x, y)));
            EXPECT_GE(ContrastRatio(brightest, centre), 1.2) << "no highlight up left";
        }
    }

    const QImage unlit = Argb(LoadBitmap(5));
    for (int y = 0; y < unlit.height(); ++y)
        for (int x = 0; x < unlit.width(); ++x)
            ASSERT_TRUE(qRed(unlit.pixel(x, y)) == qGreen(unlit.pixel(x, y)) &&
                        qGreen(unlit.pixel(x, y)) == qBlue(unlit.pixel(x, y)))
                << "unlit lamp not grey at " << x << "," << y;
}

TEST(Art, UnknownIdsGiveNothing)
{
    for (ResourceId id : {0, 8, 256, 0xFFFF}) {
        EXPECT_TRUE(LoadBitmap(id).isNull()) << id;
        EXPECT_EQ(FindBitmapImage(id), nullptr) << id;
    }
    for (ResourceId id : {0, 5, 258, 277, 0xFFFF}) {
        EXPECT_TRUE(LoadIcon(id).isNull()) << id;
        EXPECT_TRUE(IconImages(id).empty()) << id;
    }
}

// BodyLuminance of a lamp drawn at twice the pixels: the same place, twice as far from the middle.
double BodyLuminanceAt2x(const QImage& image)
{
    const int cx = image.width() / 2;
    const int cy = image.height() / 2;
    double sum = 0;
    for (int y = cy - 6; y <= cy - 3; ++y)
        for (int x = cx + 2; x <= cx + 5; ++x)
            sum += RelativeLuminance(image.pixel(x, y));
    return sum / 16;
}

// Whether every 2 x 2 block of the picture is of one colour: a picture merely blown up.
bool MerelyDoubled(const QImage& image)
{
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                return false;
        }
    return true;
}

// For screens of twice the density every picture is there with twice the pixels each way, the
// same picture: the lamps drawn anew with finer edges, their states as far apart as at 1x.
TEST(Art, EveryPictureIsDrawnAtTwiceThePixelsToo)
{
    for (const ResourceId id : BitmapIds()) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const ArtImage* plain = FindBitmapImage(id);
        const ArtImage* twice = FindBitmapImage(id, 2);
        ASSERT_TRUE(plain && twice);
        EXPECT_EQ(twice->width, 2 * plain->width);
        EXPECT_EQ(twice->height, 2 * plain->height);
        const QPixmap pixmap = LoadBitmapAt(id, 2);
        EXPECT_EQ(pixmap.size(), QSize(twice->width, twice->height));
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(plain->width, plain->height));
        EXPECT_EQ(CountAlpha(Argb(pixmap)).clear, 0) << "a bitmap is opaque";
        EXPECT_LE(OpaqueColourCount(Argb(pixmap)), 16);
    }
    for (const ResourceId id : IconIds()) {
        SCOPED_TRACE("icon " + std::to_string(id));
        const auto plain = IconImages(id);
        const auto twice = IconImages(id, 2);
        ASSERT_EQ(twice.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(twice[i].width, 2 * plain[i].width);
            EXPECT_EQ(QPixmap(twice[i].xpm).size(), QSize(twice[i].width, twice[i].height));
        }
    }
    const std::vector<QImage> leds = {Argb(LoadBitmapAt(2, 2)), Argb(LoadBitmapAt(3, 2)), Argb(LoadBitmapAt(4, 2)),
                                      Argb(LoadBitmapAt(5, 2))};
    for (std::size_t i = 0; i < leds.size(); ++i) {
        EXPECT_FALSE(MerelyDoubled(leds[i])) << "LED " << i << " is the 1x picture blown up";
        if (i + 1 < leds.size()) {
            EXPECT_GE(ContrastRatio(BodyLuminanceAt2x(leds[i]), BodyLuminanceAt2x(leds[i + 1])), 1.5) << "LED " << i;
        }
    }
}

// The pictures follow the screens: at QT_SCALE_FACTOR=2 (a run of its own, tests/CMakeLists.txt)
// the bitmaps and icons are those drawn at twice the pixels, of the same logical size.
TEST(ArtAtScreenScale, BitmapsAndIconsAreThoseOfTheScreensDensity)
{
    const int scale = ArtScaleForScreens();
    const QPixmap led = LoadBitmap(2);
    EXPECT_EQ(led.devicePixelRatio(), scale);
    EXPECT_EQ(led.deviceIndependentSize().toSize(), QSize(14, 14));
    EXPECT_EQ(led.toImage(), LoadBitmapAt(2, scale).toImage());
    const QPixmap row = LoadIcon(4).pixmap(16, 16);
    EXPECT_EQ(row.size(), QSize(16, 16) * scale);
    if (scale == 2) {
        EXPECT_FALSE(MerelyDoubled(Argb(row)));
    }
}

} // namespace
