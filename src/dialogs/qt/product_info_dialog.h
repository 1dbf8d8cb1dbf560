#pragma once
// The product information dialog (template 257): the description and version read from the
// build-level signature of the program's own file, the program's picture and the copyright
// notice. OK remembers where the dialog stood and how large it was, and ends with 1; closing the
// window ends with 2 and remembers nothing; other commands leave it open.
#include "config/window_placement.h"
#include "dialogs/qt/secondary_dialog.h"

#include <string>

class ProductInfoDialog : public SecondaryDialog {
    Q_OBJECT
public:
    ProductInfoDialog(const std::string& programPath, WindowPlacement& placement, HelpInstance* helpInstance,
                      QWidget* owner);

    void Command(std::uint16_t id) override;

private:
    WindowPlacement& placement_;
};

// Opens the dialog from window and runs it modally: ok for OK, cancelled otherwise.
DialogResult RunProductInfoDialog(QWidget* window, const std::string& programPath, WindowPlacement& placement,
                                  HelpInstance* helpInstance);
