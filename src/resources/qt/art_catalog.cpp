// The drawings are XPM text (tools/art/make_art.py writes them), compiled in as C arrays so that
// the program needs no files at run time. Icons that show the same picture share one drawing.
#include "resources/qt/art_catalog.h"

#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace {

#include "resources/qt/art/computers_32.xpm"
#include "resources/qt/art/computers_40.xpm"
#include "resources/qt/art/computers_on_grey_40.xpm"
#include "resources/qt/art/information_32.xpm"
#include "resources/qt/art/information_40.xpm"
#include "resources/qt/art/lamp_green_16.xpm"
#include "resources/qt/art/lamp_red_16.xpm"
#include "resources/qt/art/lamp_yellow_16.xpm"
#include "resources/qt/art/led_green.xpm"
#include "resources/qt/art/led_red.xpm"
#include "resources/qt/art/led_unlit.xpm"
#include "resources/qt/art/led_yellow.xpm"
#include "resources/qt/art/phone_lifted.xpm"
#include "resources/qt/art/phone_on_cradle.xpm"
#include "resources/qt/art/question_32.xpm"
#include "resources/qt/art/question_40.xpm"
#include "resources/qt/art/computers_32_2x.xpm"
#include "resources/qt/art/computers_40_2x.xpm"
#include "resources/qt/art/computers_on_grey_40_2x.xpm"
#include "resources/qt/art/information_32_2x.xpm"
#include "resources/qt/art/information_40_2x.xpm"
#include "resources/qt/art/lamp_green_16_2x.xpm"
#include "resources/qt/art/lamp_red_16_2x.xpm"
#include "resources/qt/art/lamp_yellow_16_2x.xpm"
#include "resources/qt/art/led_green_2x.xpm"
#include "resources/qt/art/led_red_2x.xpm"
#include "resources/qt/art/led_unlit_2x.xpm"
#include "resources/qt/art/led_yellow_2x.xpm"
#include "resources/qt/art/phone_lifted_2x.xpm"
#include "resources/qt/art/phone_on_cradle_2x.xpm"
#include "resources/qt/art/question_32_2x.xpm"
#include "resources/qt/art/question_40_2x.xpm"

// Each picture also drawn with twice the pixels each way, for screens of twice the density.
struct BitmapEntry {
    ResourceId id;
    ArtImage image;
    ArtImage image2x;
};

constexpr std::array kBitmaps{
    BitmapEntry{bitmap_id::kComputers, {40, 40, computers_on_grey_40_xpm}, {80, 80, computers_on_grey_40_2x_xpm}},
    BitmapEntry{ResourceIdOf(kLedGreen), {kLedSize, kLedSize, led_green_xpm},
                {2 * kLedSize, 2 * kLedSize, led_green_2x_xpm}},
    BitmapEntry{ResourceIdOf(kLedYellow), {kLedSize, kLedSize, led_yellow_xpm},
                {2 * kLedSize, 2 * kLedSize, led_yellow_2x_xpm}},
    BitmapEntry{ResourceIdOf(kLedRed), {kLedSize, kLedSize, led_red_xpm}, {2 * kLedSize, 2 * kLedSize, led_red_2x_xpm}},
    BitmapEntry{ResourceIdOf(kLedDark), {kLedSize, kLedSize, led_unlit_xpm},
                {2 * kLedSize, 2 * kLedSize, led_unlit_2x_xpm}},
    BitmapEntry{bitmap_id::kDialButton, {22, 19, phone_lifted_xpm}, {44, 38, phone_lifted_2x_xpm}},
    BitmapEntry{bitmap_id::kHangUpButton, {22, 19, phone_on_cradle_xpm}, {44, 38, phone_on_cradle_2x_xpm}},
};

constexpr std::array kComputers{ArtImage{32, 32, computers_32_xpm}, ArtImage{40, 40, computers_40_xpm}};
constexpr std::array kInformation{ArtImage{32, 32, information_32_xpm},
                                  ArtImage{40, 40, information_40_xpm}};
constexpr std::array kQuestion{ArtImage{40, 40, question_40_xpm}, ArtImage{32, 32, question_32_xpm}};
constexpr std::array kLampRed{ArtImage{16, 16, lamp_red_16_xpm}};
constexpr std::array kLampYellow{ArtImage{16, 16, lamp_yellow_16_xpm}};
constexpr std::array kLampGreen{ArtImage{16, 16, lamp_green_16_xpm}};

constexpr std::array kComputers2x{ArtImage{64, 64, computers_32_2x_xpm}, ArtImage{80, 80, computers_40_2x_xpm}};
constexpr std::array kInformation2x{ArtImage{64, 64, information_32_2x_xpm},
                                    ArtImage{80, 80, information_40_2x_xpm}};
constexpr std::array kQuestion2x{ArtImage{80, 80, question_40_2x_xpm}, ArtImage{64, 64, question_32_2x_xpm}};
constexpr std::array kLampRed2x{ArtImage{32, 32, lamp_red_16_2x_xpm}};
constexpr std::array kLampYellow2x{ArtImage{32, 32, lamp_yellow_16_2x_xpm}};
constexpr std::array kLampGreen2x{ArtImage{32, 32, lamp_green_16_2x_xpm}};

struct IconEntry {
    ResourceId id;
    std::span<const ArtImage> images;
    std::span<const ArtImage> images2x;
};

constexpr std::array kIcons{
    IconEntry{icon_id::kComputers, kComputers, kComputers2x},
    IconEntry{ResourceIdOf(kRowIconRed), kLampRed, kLampRed2x},
    IconEntry{ResourceIdOf(kRowIconYellow), kLampYellow, kLampYellow2x},
    IconEntry{ResourceIdOf(kRowIconGreen), kLampGreen, kLampGreen2x},
    IconEntry{dialog_id::kMonitor, kComputers, kComputers2x},
    IconEntry{dialog_id::kProductInfo, kInformation, kInformation2x},
    IconEntry{dialog_id::kPipeName, kQuestion, kQuestion2x},
    IconEntry{dialog_id::kConfigPath, kQuestion, kQuestion2x},
};

constexpr auto kBitmapIds = [] {
    std::array<ResourceId, kBitmaps.size()> ids{};
    std::ranges::transform(kBitmaps, ids.begin(), &BitmapEntry::id);
    return ids;
}();

constexpr auto kIconIds = [] {
    std::array<ResourceId, kIcons.size()> ids{};
    std::ranges::transform(kIcons, ids.begin(), &IconEntry::id);
    return ids;
}();

static_assert(std::ranges::is_sorted(kBitmapIds) && std::ranges::is_sorted(kIconIds));

} // namespace

std::span<const ResourceId> BitmapIds() { return kBitmapIds; }

std::span<const ResourceId> IconIds() { return kIconIds; }

const ArtImage* FindBitmapImage(ResourceId id, int scale)
{
    const auto entry = std::ranges::find(kBitmaps, id, &BitmapEntry::id);
    if (entry == kBitmaps.end())
        return nullptr;
    return scale == 2 ? &entry->image2x : &entry->image;
}

std::span<const ArtImage> IconImages(ResourceId id, int scale)
{
    const auto entry = std::ranges::find(kIcons, id, &IconEntry::id);
    if (entry == kIcons.end())
        return {};
    return scale == 2 ? entry->images2x : entry->images;
}

int ArtScaleForScreens()
{
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
}

QPixmap LoadBitmapAt(ResourceId id, int scale)
{
    const ArtImage* image = FindBitmapImage(id, scale);
    if (image == nullptr)
        return {};
    QPixmap pixmap(image->xpm);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QPixmap LoadBitmap(ResourceId id)
{
    return LoadBitmapAt(id, ArtScaleForScreens());
}

QIcon LoadIcon(ResourceId id)
{
    QIcon icon;
    for (const ArtImage& image : IconImages(id))
        icon.addPixmap(QPixmap(image.xpm));
    // Screens of twice the density (or more, or in between) take the pictures drawn for them.
    if (ArtScaleForScreens() == 2) {
        for (const ArtImage& image : IconImages(id, 2)) {
            QPixmap pixmap(image.xpm);
            pixmap.setDevicePixelRatio(2);
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}
