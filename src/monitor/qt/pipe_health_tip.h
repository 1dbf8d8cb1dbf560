#pragma once
// The pipe lamp's tool tip: the command pipe's health (PipeHealthText), made afresh each time the
// tip is asked for, so that ages and the last minute are those of that moment.
#include <QObject>

#include <functional>
#include <string>

class QWidget;

class PipeHealthTip : public QObject {
public:
    // text is a function, not a signal: the tip shows what it answers.
    PipeHealthTip(std::function<std::string()> text, QWidget* lamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<std::string()> text_;
    QWidget* lamp_;
};
