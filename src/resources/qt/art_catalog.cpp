// The drawings are XPM text (tools/art/make_art.py writes them), compiled in as C arrays so that
// the program needs no files at run time. Icons that show the same picture share one drawing.
#include "resources/qt/art_catalog.h"

#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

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

struct BitmapEntry {
    ResourceId id;
    ArtImage image;
};

constexpr std::array kBitmaps{
    BitmapEntry{bitmap_id::kComputers, {40, 40, computers_on_grey_40_xpm}},
    BitmapEntry{ResourceIdOf(kLedGreen), {kLedSize, kLedSize, led_green_xpm}},
    BitmapEntry{ResourceIdOf(kLedYellow), {kLedSize, kLedSize, led_yellow_xpm}},
    BitmapEntry{ResourceIdOf(kLedRed), {kLedSize, kLedSize, led_red_xpm}},
    BitmapEntry{ResourceIdOf(kLedDark), {kLedSize, kLedSize, led_unlit_xpm}},
    BitmapEntry{bitmap_id::kDialButton, {22, 19, phone_lifted_xpm}},
    BitmapEntry{bitmap_id::kHangUpButton, {22, 19, phone_on_cradle_xpm}},
};

constexpr std::array kComputers{ArtImage{32, 32, computers_32_xpm}, ArtImage{40, 40, computers_40_xpm}};
constexpr std::array kInformation{ArtImage{32, 32, information_32_xpm},
                                  ArtImage{40, 40, information_40_xpm}};
constexpr std::array kQuestion{ArtImage{40, 40, question_40_xpm}, ArtImage{32, 32, question_32_xpm}};
constexpr std::array kLampRed{ArtImage{16, 16, lamp_red_16_xpm}};
constexpr std::array kLampYellow{ArtImage{16, 16, lamp_yellow_16_xpm}};
constexpr std::array kLampGreen{ArtImage{16, 16, lamp_green_16_xpm}};

struct IconEntry {
    ResourceId id;
    std::span<const ArtImage> images;
};

constexpr std::array kIcons{
    IconEntry{icon_id::kComputers, kComputers},
    IconEntry{ResourceIdOf(kRowIconRed), kLampRed},
    IconEntry{ResourceIdOf(kRowIconYellow), kLampYellow},
    IconEntry{ResourceIdOf(kRowIconGreen), kLampGreen},
    IconEntry{dialog_id::kMonitor, kComputers},
    IconEntry{dialog_id::kProductInfo, kInformation},
    IconEntry{dialog_id::kPipeName, kQuestion},
    IconEntry{dialog_id::kConfigPath, kQuestion},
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

const ArtImage* FindBitmapImage(ResourceId id)
{
    const auto entry = std::ranges::find(kBitmaps, id, &BitmapEntry::id);
    return entry == kBitmaps.end() ? nullptr : &entry->image;
}

std::span<const ArtImage> IconImages(ResourceId id)
{
    const auto entry = std::ranges::find(kIcons, id, &IconEntry::id);
    return entry == kIcons.end() ? std::span<const ArtImage>{} : entry->images;
}

QPixmap LoadBitmap(ResourceId id)
{
    const ArtImage* image = FindBitmapImage(id);
    return image == nullptr ? QPixmap{} : QPixmap(image->xpm);
}

QIcon LoadIcon(ResourceId id)
{
    QIcon icon;
    for (const ArtImage& image : IconImages(id))
        icon.addPixmap(QPixmap(image.xpm));
    return icon;
}
