#pragma once
// A control that looks the same whenever it shows the same value, painted from a picture of it
// kept for each value. A load meter is a slider drawn through a style sheet, which measures and
// draws its groove, its two pages and its handle anew on every paint: most of what a new value
// cost. The picture is the control's own painting, taken once for each value, size, scale, state
// and look.
#include <QAbstractSlider>
#include <QHash>
#include <QObject>
#include <QPixmap>

class KeptPictures : public QObject {
public:
    // Paints control from kept pictures from now on; owned by the control.
    explicit KeptPictures(QAbstractSlider* control);

    qsizetype Kept() const { return kept_.size(); }  // for tests

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Look {
        int value;
        int width, height;
        qreal scale;
        bool enabled, active, hovered, focused, down;
        qint64 palette;
        const void* style;
        bool operator==(const Look&) const = default;
        friend size_t qHash(const Look& look, size_t seed = 0)
        {
            return qHashMulti(seed, look.value, look.width, look.height, look.scale, look.enabled, look.active,
                              look.hovered, look.focused, look.down, look.palette, look.style);
        }
    };
    Look LookNow() const;
    void Take();

    QAbstractSlider* control_;
    QHash<Look, QPixmap> kept_;
    bool taking_ = false;   // the control paints itself into a picture
    bool pending_ = false;  // a picture is to be taken
};
