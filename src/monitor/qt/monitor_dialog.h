#pragma once
// The monitor window's client (dialog 256): the connection list above a status bar. The status
// bar controls keep their distance from the bottom-left corner when the window is resized; the
// list takes everything above the meters. The captions of the three LEDs get sunken boxes.
#include "platform/window/pm_geometry.h"

#include <QSize>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class MonitorDialog : public QWidget {
    Q_OBJECT
public:
    explicit MonitorDialog(QWidget* parent = nullptr);

    // Remembers every control's place measured from the bottom-left corner at the design size.
    void RecordControlPlaces();
    // Moves a control to a place given from the bottom-left corner, and keeps it there.
    void PlaceControl(QWidget* control, const PmRect& place);
    PmRect PlaceOf(const QWidget* control) const;

    void SetCaptionIds(const std::array<std::uint16_t, 3>& ids) { captionIds_ = ids; }
    // The size message: the status bar controls to their places, the list above the meters.
    void LayOut();
    QSize sizeHint() const override { return designSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Place {
        QWidget* control;
        PmRect rect;
    };
    QSize designSize_;
    std::vector<Place> places_;
    std::array<std::uint16_t, 3> captionIds_{};
};
