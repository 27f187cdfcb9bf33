/*
 * Shows pages of the help file in a single top-level window: a contents list beside a text browser
 * that loads every resource through helpFileData. HelpBrowser keeps its own base URL, so relative
 * links and style sheets resolve against the current page, and it passes links outside the help
 * scheme to the desktop. showHelpTopic either hands the topic to a handler that has been set, or
 * reuses one window tracked by a guarded pointer. It re-parents that window to the one that asked,
 * so a modal dialog does not block help.
 */
#include "app_core/help_window.h"

#include "app_core/help_engine.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace zx {

namespace {

// Only URLs with this scheme load inside the browser; other URLs are refused as resources and
// opened on the desktop when they are clicked.
const QString kHelpScheme = QStringLiteral("qthelp");

// Order of the contents list; the same order as the start page.
const int kContentsOrder[] = {HelpMainWindow, HelpMeterEditor, HelpReadingEditor, HelpContacts,
                              HelpObjects,    HelpSchedule,    HelpCharts,        HelpPrintPreview,
                              HelpExport,     HelpBackup,      HelpSettings};

std::function<void(int)> &topicHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

QPointer<HelpWindow> &helpWindowRef()
{
    // The window deletes itself on close, which sets this QPointer to null, so the next request
    // builds a new window.
    static QPointer<HelpWindow> window;
    return window;
}

QUrl withoutFragment(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

QIcon themedIcon(const char *name, QStyle::StandardPixmap fallback, const QWidget *widget)
{
    // The desktop theme's icon is tried first, and the style's standard pixmap is used when the
    // theme has none.
    return QIcon::fromTheme(QLatin1String(name), widget->style()->standardIcon(fallback, nullptr, widget));
}

} // namespace

// ---------------------------------------------------------------------------------------------

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Clicks go to followLink instead of QTextBrowser's own link handling, so external links leave
    // the window and help links keep the tracked base.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(14);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Relative names resolve against the page set last in doSetSource.
    const QUrl url = name.isRelative() ? m_base.resolved(name) : name;
    if (url.scheme() != kHelpScheme)
        return {}; // the help window shows nothing from outside the help file
    const QByteArray data = helpFileData(url);
    // An empty result counts as missing, and a null variant tells the browser that there is no
    // such resource.
    if (data.isEmpty())
        return {};
    // HTML and style sheets are decoded from UTF-8 into text; images and all other types get the
    // raw bytes.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(data);
    return data;
}

void HelpBrowser::doSetSource(const QUrl &url, QTextDocument::ResourceType type)
{
    // Track the page ourselves: the style sheet of a page is requested while it is being loaded.
    m_base = url.isRelative() ? m_base.resolved(url) : url;
    // The base class gets the absolute URL, so its history and source() hold full help URLs.
    QTextBrowser::doSetSource(m_base, type);
}

void HelpBrowser::followLink(const QUrl &link)
{
    const QUrl url = link.isRelative() ? m_base.resolved(link) : link;
    // The link is resolved first, so only links that end up outside the help scheme are handed to
    // the desktop.
    if (url.scheme() == kHelpScheme)
        setSource(url);
    else
        QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------------------------------------

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Zaehlix-Hilfe"));

    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setMovable(false);
    m_back = toolBar->addAction(themedIcon("go-previous", QStyle::SP_ArrowBack, this), QStringLiteral("Zurück"));
    m_back->setShortcut(QKeySequence::Back);
    m_back->setToolTip(QStringLiteral("Zur vorigen Seite (Alt+Links)"));
    m_forward = toolBar->addAction(themedIcon("go-next", QStyle::SP_ArrowForward, this), QStringLiteral("Vorwärts"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_forward->setToolTip(QStringLiteral("Zur nächsten Seite (Alt+Rechts)"));
    QAction *home =
        toolBar->addAction(themedIcon("go-home", QStyle::SP_DirHomeIcon, this), QStringLiteral("Startseite"));
    home->setToolTip(QStringLiteral("Zur Startseite der Hilfe"));

    m_contents = new QListWidget(this);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_contents->setFrameShape(QFrame::NoFrame);
    m_contents->setSpacing(2);
    m_contents->setStyleSheet(QStringLiteral("QListWidget#HelpContents { background: #f4f7fa; padding: 6px; }"));
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    // The initial widths of 230 and 670 add up to the 900 px window width set below, and the
    // browser takes any extra width.
    splitter->setSizes({230, 670});
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { showPage(helpHomeUrl()); });
    // Back and forward enable themselves from the browser's history signals; both start disabled
    // below until there is history to move through.
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageChanged);
    // Activation (Enter or double-click) and a single click both open the item's page.
    connect(m_contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toUrl()); });
    connect(m_contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toUrl()); });
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    // The list is filled once here, so a help file that appears later shows up only in a new
    // window.
    fillContents();
    resize(900, 640);
}

void HelpWindow::fillContents()
{
    auto add = [this](const QUrl &url) {
        // A topic missing from the help file gives an empty URL and is skipped, so the list holds
        // only pages that exist.
        if (url.isEmpty())
            return;
        const QString title = helpPageTitle(url);
        // A page without a title is listed by its file name.
        auto *item = new QListWidgetItem(title.isEmpty() ? url.fileName() : title, m_contents);
        item->setData(Qt::UserRole, url);
    };
    add(helpHomeUrl());
    for (int topic : kContentsOrder)
        add(helpTopicUrl(topic));
    // The first entry is made bold; it is the start page when that resolves, otherwise the first
    // topic found.
    if (m_contents->count() > 0) {
        QFont bold = m_contents->item(0)->font();
        bold.setBold(true);
        m_contents->item(0)->setFont(bold);
    }
}

void HelpWindow::showPage(const QUrl &url)
{
    if (url.isValid())
        m_browser->setSource(url);
}

QUrl HelpWindow::currentPage() const
{
    return m_browser->source();
}

void HelpWindow::pageChanged(const QUrl &url)
{
    // The browser's document title comes first; when it is empty, the title is read from the help
    // file for the page without its fragment.
    QString title = m_browser->documentTitle().simplified();
    if (title.isEmpty())
        title = helpPageTitle(withoutFragment(url));
    const QString caption = QStringLiteral("Zaehlix-Hilfe");
    // A page titled like the caption gives only the caption; a page titled "Backup" gives "Backup
    // – Zaehlix-Hilfe".
    setWindowTitle(title.isEmpty() || title == caption ? caption : title + QStringLiteral(" – ") + caption);

    const QUrl page = withoutFragment(url);
    // Signals are blocked so that changing the selection does not reach the list's handlers and
    // load the page again.
    const QSignalBlocker blocker(m_contents);
    m_contents->clearSelection();
    for (int i = 0; i < m_contents->count(); ++i) {
        QListWidgetItem *item = m_contents->item(i);
        // Compared without fragments, so a jump to an anchor inside a page still marks that page's
        // entry.
        if (withoutFragment(item->data(Qt::UserRole).toUrl()) == page) {
            m_contents->setCurrentItem(item);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------

void showHelpTopic(int topic)
{
    // A handler that has been set takes the request, and no window is made.
    if (const auto &handler = topicHandler()) {
        handler(topic);
        return;
    }
    const QUrl url = helpTopicUrl(topic);
    // An unknown topic or a missing help file shows nothing.
    if (url.isEmpty())
        return;

    QPointer<HelpWindow> &window = helpWindowRef();
    // The owner is the active modal dialog, or else the active window.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    // When help itself or a child of it is active, the owner stays the help window's current
    // parent, so the window never becomes its own parent.
    if (window && owner && (owner == window || window->isAncestorOf(owner)))
        owner = window->parentWidget();

    // A modal dialog blocks every window that does not belong to it, so the help window joins the
    // window that asked for help.
    if (window && window->parentWidget() != owner) {
        const QRect geometry = window->geometry();
        // setParent hides the widget and may move it, so its geometry is saved before and restored
        // after; show() below makes it visible again.
        window->setParent(owner, Qt::Window);
        window->setGeometry(geometry);
    }
    if (!window) {
        window = new HelpWindow(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Centred on the owner's frame, or on the primary screen's free area when there is no
        // owner; an invalid area leaves the default position.
        const QRect area =
            owner
                ? owner->window()->frameGeometry()
                : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
        if (area.isValid()) {
            QRect frame(QPoint(), window->size());
            frame.moveCenter(area.center());
            window->move(frame.topLeft());
        }
    }
    window->showPage(url);
    window->show();
    window->raise();
    // Raising and activating bring an existing window to the front, even when it was already
    // shown.
    window->activateWindow();
}

void setHelpTopicHandler(std::function<void(int)> handler)
{
    topicHandler() = std::move(handler);
}

HelpWindow *currentHelpWindow()
{
    return helpWindowRef().data();
}

void closeHelpWindow()
{
    // Deleting the null pointer that QPointer holds once no window exists does nothing.
    delete helpWindowRef().data();
}

} // namespace zx
