// The least a Qt window does to show what the monitor shows while it watches a server: once a
// second it asks for both B channels, one request at a time on the command pipe, repaints each
// reply word that changed as a right-aligned text cell in the application's font, and blinks one
// square lamp per connected channel twice a second. No item view, no model, no style, no status
// strip: the watch benchmarks run it beside the monitor, against a server of its own, as the floor
// that the monitor's cost is measured from.
//
//     tarvik_watch_floor PIPE-NAME
#include "pipe/reply_parsing.h"
#include "platform/os/named_pipe.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 2;
constexpr int kWords = 12;
constexpr int kCellWidth = 64;
constexpr int kLamp = 14;

class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        // The blink keeps its own half-second phase, as the monitor's lamps do.
        blink_.setInterval(500);
        QObject::connect(&blink_, &QTimer::timeout, [this] { Blink(); });
        rowHeight_ = fontMetrics().height() + 4;
        resize(kWords * kCellWidth, kChannels * rowHeight_ + kLamp + 8);
    }

    // The reply's words for channel; the cells whose word changed are repainted.
    void Take(int channel, std::string_view reply)
    {
        std::array<std::string_view, kWords> tokens{};
        const std::size_t count = SplitReplyTokens(reply, tokens);
        for (std::size_t word = 0; word < kWords; ++word) {
            const QString text = word < count ? QString::fromLatin1(tokens[word].data(), qsizetype(tokens[word].size()))
                                              : QString();
            QString& shown = words_[channel][word];
            if (shown != text) {
                shown = text;
                update(CellRect(channel, int(word)));
            }
        }
        // STATUS, the channel, the user, then the state: G for a connection.
        connected_[channel] = count > 3 && tokens[3] == "G";
        // Nothing blinks without a connection, and then nothing wakes for it.
        const bool blinks = connected_[0] || connected_[1];
        if (blinks && !blink_.isActive())
            blink_.start();
        else if (!blinks && blink_.isActive() && !lampShownOn_[0] && !lampShownOn_[1])
            blink_.stop();
    }

private:
    void Blink()
    {
        lampOn_ = !lampOn_;
        for (int channel = 0; channel < kChannels; ++channel) {
            if (connected_[channel] || lampShownOn_[channel])
                update(LampRect(channel));
        }
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().base());
        painter.setPen(palette().text().color());
        for (int channel = 0; channel < kChannels; ++channel) {
            for (int word = 0; word < kWords; ++word) {
                const QRect cell = CellRect(channel, word);
                if (event->region().intersects(cell))
                    painter.drawText(cell.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, words_[channel][word]);
            }
            const QRect lamp = LampRect(channel);
            if (event->region().intersects(lamp)) {
                lampShownOn_[channel] = connected_[channel] && lampOn_;
                painter.fillRect(lamp, lampShownOn_[channel] ? Qt::green : Qt::darkGreen);
            }
        }
    }

    QRect CellRect(int channel, int word) const { return {word * kCellWidth, channel * rowHeight_, kCellWidth, rowHeight_}; }
    QRect LampRect(int channel) const { return {4 + channel * (kLamp + 6), kChannels * rowHeight_ + 4, kLamp, kLamp}; }

    int rowHeight_ = 0;
    std::array<std::array<QString, kWords>, kChannels> words_;
    std::array<bool, kChannels> connected_{};
    std::array<bool, kChannels> lampShownOn_{};
    bool lampOn_ = false;
    QTimer blink_;
};

// CHANNELSTATUS 0, then CHANNELSTATUS 1 once 0 is answered, every second; the answers go to the
// window. The pipe stays open between polls, as the monitor keeps it.
class FloorPoll {
public:
    FloorPoll(std::string pipeName, FloorWindow* window) : pipeName_(std::move(pipeName)), window_(window)
    {
        tick_.setInterval(1000);
        // A tick while the last poll still waits is skipped: one request at a time.
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            if (!polling_)
                Ask(0);
        });
        tick_.start();
    }

private:
    void Ask(int channel)
    {
        if (pipe_ == 0 && DosOpen(pipeName_, &pipe_) != os2::NO_ERROR) {
            pipe_ = 0;
            return;
        }
        if (!notifier_) {
            notifier_ = std::make_unique<QSocketNotifier>(PipeDescriptor(pipe_), QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Answered(); });
        }
        channel_ = channel;
        const std::string request = "CHANNELSTATUS " + std::to_string(channel);
        polling_ = PipeSendNoWait(pipe_, request) == os2::NO_ERROR;
        if (!polling_)
            Drop();
    }

    void Answered()
    {
        char reply[256];
        std::size_t received = 0;
        const os2::Result result = PipeReceiveNoWait(pipe_, reply, sizeof reply, &received);
        if (result == os2::ERROR_NO_DATA)
            return;
        if (result != os2::NO_ERROR) {
            Drop();
            return;
        }
        polling_ = false;
        window_->Take(channel_, std::string_view(reply, received));
        if (channel_ + 1 < kChannels)
            Ask(channel_ + 1);
    }

    void Drop()
    {
        polling_ = false;
        notifier_.reset();
        (void)DosClose(pipe_);
        pipe_ = 0;
    }

    std::string pipeName_;
    FloorWindow* window_;
    QTimer tick_;
    HPIPE pipe_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    int channel_ = 0;
    bool polling_ = false;  // a request waits for its reply
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvik_watch_floor PIPE-NAME\n");
        return 2;
    }
    // Repaints sent over the connection, as the monitor sends them.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    FloorWindow window;
    window.show();
    FloorPoll poll(argv[1], &window);
    return QApplication::exec();
}
