#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <functional>

class QAction;
class QListWidget;

namespace zx {

// Shows the pages of the help file: relative links, style sheets and pictures are fetched from the
// help engine; links that leave the help file go to the desktop's browser.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void doSetSource(const QUrl &url, QTextDocument::ResourceType type) override;

private:
    void followLink(const QUrl &link);
    QUrl m_base; // page being shown or loaded; relative names are resolved against it
};

// The help window: tool bar (back, forward, start page), a contents list and the page. Its
// caption carries the title of the page shown.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void showPage(const QUrl &url);
    HelpBrowser *browser() const { return m_browser; }
    QUrl currentPage() const;

private:
    void pageChanged(const QUrl &url);
    void fillContents();

    HelpBrowser *m_browser = nullptr;
    QListWidget *m_contents = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
};

// Opens the help window at the page of a topic number. When the help file or the topic is missing
// nothing is shown (the missing file is reported once at start-up). Goes through the handler
// below when one is set.
void showHelpTopic(int topic);

// For tests: receives the topic numbers instead of the help window; an empty function restores
// the help window.
void setHelpTopicHandler(std::function<void(int)> handler);

// The help window if one is open (nullptr otherwise), and a way to close it.
HelpWindow *currentHelpWindow();
void closeHelpWindow();

} // namespace zx
