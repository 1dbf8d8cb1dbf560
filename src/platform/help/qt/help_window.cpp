#include "platform/help/qt/help_window.h"

#include "platform/os/ui_text.h"
#include "platform/window/qt/plain_text.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

HelpWindow::HelpWindow(const HelpLibrary& library, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window), library_(library)
{
    setObjectName(QStringLiteral("helpWindow"));
    back_ = new QPushButton(QString::fromStdString(UiText("HelpWindow", "&Zurück")), this);
    back_->setObjectName(QStringLiteral("helpBack"));
    forward_ = new QPushButton(QString::fromStdString(UiText("HelpWindow", "&Vorwärts")), this);
    forward_->setObjectName(QStringLiteral("helpForward"));
    index_ = new QPushButton(QString::fromStdString(UiText("HelpWindow", "&Index")), this);
    index_->setObjectName(QStringLiteral("helpIndex"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links are followed here, inside the library; nothing is ever opened outside it.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(index_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    connect(back_, &QPushButton::clicked, this, &HelpWindow::Back);
    connect(forward_, &QPushButton::clicked, this, &HelpWindow::Forward);
    connect(index_, &QPushButton::clicked, this, [this] { ShowPage(HelpPage::Index()); });
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, this, &HelpWindow::Back);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, this, &HelpWindow::Forward);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    // F1 inside the help itself explains how to use it.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowPage(HelpPage::Panel(kUsingHelpPanel)); });

    resize(520, 440);
    Render();
}

void HelpWindow::ShowPage(HelpPage page)
{
    if (!history_.empty() && history_[position_] == page)
        return;
    if (!history_.empty())
        history_.resize(position_ + 1);
    history_.push_back(page);
    position_ = history_.size() - 1;
    Render();
}

void HelpWindow::Back()
{
    if (!CanGoBack())
        return;
    --position_;
    Render();
}

void HelpWindow::Forward()
{
    if (!CanGoForward())
        return;
    ++position_;
    Render();
}

void HelpWindow::Render()
{
    const HelpPage page = CurrentPage();
    browser_->setHtml(FromUtf8(HelpPageHtml(library_, page)));
    const std::string libraryTitle = library_.title.empty() ? UiText("HelpWindow", "Hilfe") : library_.title;
    setWindowTitle(PlainText(FromUtf8(libraryTitle + " – " + HelpPageTitle(library_, page)), TextPlace::windowTitle));
    back_->setEnabled(CanGoBack());
    forward_->setEnabled(CanGoForward());
}

void HelpWindow::FollowLink(const QUrl& url)
{
    const QByteArray href = url.toString().toUtf8();
    if (const auto page = ParseHelpPageHref(std::string_view(href.constData(), static_cast<std::size_t>(href.size()))))
        ShowPage(*page);
}
