#include "dialogs/qt/product_info_dialog.h"

#include "config/qt/widget_placement.h"
#include "dialogs/build_signature.h"
#include "platform/os/code_page.h"
#include "shell/qt/resource_builder.h"

#include <QPushButton>

namespace {

constexpr ResourceId kTitleString = 2;
constexpr ResourceId kPictureIcon = 1;
constexpr int kPictureSize = 32;
constexpr const char* kFallbackDescription = "Tarvik Remote Monitor";

}  // namespace

ProductInfoDialog::ProductInfoDialog(const std::string& programPath, WindowPlacement& placement,
                                     HelpInstance* helpInstance, QWidget* owner)
    : SecondaryDialog(kId, owner), placement_(placement)
{
    BeginSetUp(helpInstance, kTitleString);
    RestorePlacement(this, nullptr, placement_, true);
    if (QWidget* picture = Control(kPictureId))
        SetControlImage(picture, LoadIcon(kPictureIcon).pixmap(kPictureSize, kPictureSize));

    std::string version;
    std::string description;
    // The signature's texts are code page 850 bytes, as everything the original system wrote.
    if (FindBuildSignature(programPath, programPath, &version, &description) == 1) {
        SetWindowText(Control(kVersionId), "Version " + Cp850ToUtf8ForDisplay(version));
        SetWindowText(Control(kDescriptionId), Cp850ToUtf8ForDisplay(description));
    } else {
        SetWindowText(Control(kVersionId), "Version ?");
        SetWindowText(Control(kDescriptionId), kFallbackDescription);
    }
    if (QWidget* ok = Control(kOkId))
        ok->setFocus(Qt::OtherFocusReason);
}

void ProductInfoDialog::Command(std::uint16_t id)
{
    if (id != kOkId)
        return;
    SavePlacement(this, nullptr, placement_);
    done(1);
}

int RunProductInfoDialog(QWidget* window, const std::string& programPath, WindowPlacement& placement,
                         HelpInstance* helpInstance)
{
    return RunSecondaryDialog(new ProductInfoDialog(programPath, placement, helpInstance, window));
}
