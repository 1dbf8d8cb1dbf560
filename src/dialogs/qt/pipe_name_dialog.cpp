#include "dialogs/qt/pipe_name_dialog.h"

#include "config/qt/widget_placement.h"
#include "resources/resource_ids.h"

#include <QLineEdit>

#include <algorithm>
#include <cstring>

namespace {


// The name as stored: at most the buffer's 259 bytes, never ending in part of a character.
void StoreName(char (&buffer)[kTextFieldSize], const QString& name)
{
    QByteArray bytes = name.toUtf8();
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), kTextFieldSize - 1);
    while (length > 0 && length < static_cast<std::size_t>(bytes.size()) &&
           (static_cast<unsigned char>(bytes[static_cast<qsizetype>(length)]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, bytes.constData(), length);
    buffer[length] = '\0';
}

}  // namespace

PipeNameDialog::PipeNameDialog(Settings& settings, HelpInstance* helpInstance, QWidget* owner)
    : SecondaryDialog(dialog_id::kPipeName, owner), settings_(settings)
{
    BeginSetUp(helpInstance, string_id::kPipeNameTitle);
    RestorePlacement(this, nullptr, settings_.pipeDialogPlacement, false);
    field_ = qobject_cast<QLineEdit*>(Control(pipe_name_control::kEntry));
    if (!field_)
        return;
    // A stored name longer than what may be typed (from the profile or the command line) is shown
    // whole, so that OK keeps it; the limit holds for typing only.
    const QString current = QString::fromUtf8(settings_.pipeName);
    typedLimit_ = field_->maxLength();
    field_->setMaxLength(std::max<int>(typedLimit_, static_cast<int>(current.size())));
    field_->setText(current);
    beforeEdit_ = current;
    field_->setAccessibleName(windowTitle());
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { KeepTypingWithinLimit(text); });
    field_->setFocus(Qt::OtherFocusReason);
}

void PipeNameDialog::KeepTypingWithinLimit(const QString& edited)
{
    if (edited.size() > typedLimit_ && edited.size() > beforeEdit_.size()) {
        // The cursor goes back to where the refused characters were typed.
        const int grown = static_cast<int>(edited.size() - beforeEdit_.size());
        const int cursor = std::clamp(field_->cursorPosition() - grown, 0, static_cast<int>(beforeEdit_.size()));
        field_->setText(beforeEdit_);
        field_->setCursorPosition(cursor);
        return;
    }
    beforeEdit_ = edited;
}

void PipeNameDialog::Command(std::uint16_t id)
{
    switch (id) {
    case pipe_name_control::kOk:
        if (field_)
            StoreName(settings_.pipeName, field_->text());
        SavePlacement(this, nullptr, settings_.pipeDialogPlacement);
        done(1);
        return;
    case pipe_name_control::kCancel:
        SavePlacement(this, nullptr, settings_.pipeDialogPlacement);
        done(2);
        return;
    default:
        return;
    }
}

DialogResult RunPipeNameDialog(QWidget* window, Settings& settings, HelpInstance* helpInstance)
{
    return RunSecondaryDialog(new PipeNameDialog(settings, helpInstance, window));
}
