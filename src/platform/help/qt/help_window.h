#pragma once
// The help window: one page at a time (a panel or the index) with links between pages, and a
// history to go back and forward through, as a browser does.
#include "platform/help/help_page.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTextBrowser;
class QUrl;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // library must outlive the window.
    explicit HelpWindow(const HelpLibrary& library, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Shows page and makes it the newest step of the history (later steps are dropped); showing
    // the page that is already shown changes nothing.
    void ShowPage(HelpPage page);
    void Back();
    void Forward();

    bool CanGoBack() const { return position_ > 0; }
    bool CanGoForward() const { return position_ + 1 < history_.size(); }
    // The page shown; the index before anything was shown.
    HelpPage CurrentPage() const { return history_.empty() ? HelpPage::Index() : history_[position_]; }
    QTextBrowser* Browser() const { return browser_; }

private:
    void Render();
    void FollowLink(const QUrl& url);

    const HelpLibrary& library_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* index_ = nullptr;
    std::vector<HelpPage> history_;
    std::size_t position_ = 0;
};
