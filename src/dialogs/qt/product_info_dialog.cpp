#include "dialogs/qt/product_info_dialog.h"

#include "config/qt/widget_placement.h"
#include "dialogs/build_signature.h"
#include "platform/os/code_page.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

#include <QPushButton>

namespace {

constexpr int kPictureSize = 32;

}  // namespace

ProductInfoDialog::ProductInfoDialog(const std::string& programPath, WindowPlacement& placement,
                                     HelpInstance* helpInstance, QWidget* owner)
    : SecondaryDialog(dialog_id::kProductInfo, owner), placement_(placement)
{
    BeginSetUp(helpInstance, string_id::kProductInfoTitle);
    RestorePlacement(this, nullptr, placement_, true);
    if (QWidget* picture = Control(product_info_control::kPicture)) {
        SetControlImage(picture, LoadIcon(icon_id::kComputers).pixmap(kPictureSize, kPictureSize));
        picture->setAccessibleName(LoadQtString(string_id::kPictureName));
    }

    std::string version;
    std::string description;
    // The signature's texts are code page 850 bytes, as everything the original system wrote.
    if (FindBuildSignature(programPath, programPath, &version, &description) == 1) {
        const std::string shownVersion = Cp850ToUtf8ForDisplay(version);
        SetWindowText(Control(product_info_control::kVersion),
                      LoadStringFormatted(string_id::kVersionLine, shownVersion.c_str()).value_or(""));
        SetWindowText(Control(product_info_control::kDescription), Cp850ToUtf8ForDisplay(description));
    } else {
        SetWindowText(Control(product_info_control::kVersion),
                      LoadStringFormatted(string_id::kUnknownVersion).value_or(""));
        SetWindowText(Control(product_info_control::kDescription),
                      LoadStringFormatted(string_id::kFallbackDescription).value_or(""));
    }
    if (QWidget* ok = Control(product_info_control::kOk))
        ok->setFocus(Qt::OtherFocusReason);
}

void ProductInfoDialog::Command(std::uint16_t id)
{
    if (id != product_info_control::kOk)
        return;
    SavePlacement(this, nullptr, placement_);
    done(1);
}

DialogResult RunProductInfoDialog(QWidget* window, const std::string& programPath, WindowPlacement& placement,
                                  HelpInstance* helpInstance)
{
    return RunSecondaryDialog(new ProductInfoDialog(programPath, placement, helpInstance, window));
}
