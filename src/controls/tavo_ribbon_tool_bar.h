#pragma once

#include "controls/tavo_ribbon_styles.h"

#include <QAbstractButton>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QWidget>

class TTavoRibbonToolBar;

// One button of a ribbon tool bar: a large button (32 x 32 picture over a caption of up to two
// lines), a group separator or the separator that closes the bar. The button is its own collection
// item: the tool bar creates it, keeps it in its list and frees it.
//
// Enabled is QWidget's own flag; setEnabled() with an unchanged value costs nothing and never
// moves anything. clicked() is the command: it fires only for an enabled bmButton on a visible
// bar, by mouse or by Alt + the caption's access letter ("&").
class TTavoRibbonToolButton : public QAbstractButton
{
    Q_OBJECT

public:
    TTavoRibbonToolBar *toolBar() const { return m_bar; }
    // Position in the tool bar's button list.
    int index() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // The caption as painted, one entry per line ("&" removed).
    QStringList captionLines() const;

    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    // The hint shows as tooltip only with ShowHint on; assistive tools read it either way.
    bool showHint() const { return m_showHint; }
    void setShowHint(bool on);

    bool showButton() const { return m_showButton; }
    void setShowButton(bool on);
    bool dropButton() const { return m_dropButton; }
    void setDropButton(bool on);
    bool autosize() const { return m_autosize; }
    void setAutosize(bool on);
    // Width used when Autosize is off (at least 24).
    int buttonWidth() const { return m_width; }
    void setButtonWidth(int width);
    bool downed() const { return m_downed; }
    void setDowned(bool on);
    // Picture from the tool bar's Images; -1 for none.
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    // A picture of its own; takes precedence over ImageIndex.
    QIcon picture() const { return m_picture; }
    void setPicture(const QIcon &picture);
    // The picture actually drawn (own picture, or Images[ImageIndex], or none).
    QIcon effectivePicture() const;

    TTavoRibbonButtonMode buttonMode() const { return m_mode; }
    void setButtonMode(TTavoRibbonButtonMode mode);

    bool isHovered() const { return m_hover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class TTavoRibbonToolBar;
    explicit TTavoRibbonToolButton(TTavoRibbonToolBar *bar);

    // Size from mode, caption and font; does not move the button.
    QSize computeSize() const;
    void relayoutBar();
    void paintBackground(QPainter &p, bool down);
    void paintSeparator(QPainter &p);
    void updateToolTip();

    TTavoRibbonToolBar *m_bar;
    QString m_caption;
    QString m_hint;
    QIcon m_picture;
    bool m_showHint = false;
    bool m_showButton = true;
    bool m_dropButton = false;
    bool m_autosize = true;
    bool m_downed = false;
    bool m_hover = false;
    int m_width = 38;
    int m_imageIndex = -1;
    TTavoRibbonButtonMode m_mode = bmButton;
    // The width the caption needs, kept for the caption and font it was measured with: the bar
    // lays itself out again for every button added.
    mutable QString m_measuredCaption;
    mutable QFont m_measuredFont;
    mutable int m_measuredWidth = -1;
};

using TToolButtonCollectionItem = TTavoRibbonToolButton;

// A ribbon tool bar: gradient background, an optional caption band at its bottom, a row of tool
// buttons and, side by side after them, nested tool bars.
class TTavoRibbonToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit TTavoRibbonToolBar(QWidget *parent = nullptr);
    ~TTavoRibbonToolBar() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool showCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    bool captionGradient() const { return m_captionGradient; }
    void setCaptionGradient(bool on);
    // AutoSnap/AutoTop keep a tab's bar at left 0, top 25 inside the ribbon; AutoHeight keeps 94.
    bool autoSnap() const { return m_autoSnap; }
    void setAutoSnap(bool on);
    bool autoTop() const { return m_autoTop; }
    void setAutoTop(bool on);
    bool autoWidth() const { return m_autoWidth; }
    void setAutoWidth(bool on);
    bool autoHeight() const { return m_autoHeight; }
    void setAutoHeight(bool on);

    QList<QIcon> images() const { return m_images; }
    void setImages(const QList<QIcon> &images);

    // Style and font pass on to every button and nested tool bar.
    TTavoRibbonStyle ribbonStyle() const { return m_style; }
    void setRibbonStyle(TTavoRibbonStyle style);
    QFont menuFont() const { return m_menuFont; }
    void setMenuFont(const QFont &font);
    TTavoRibbonToolBarColors colors() const { return m_colors; }
    void setColors(const TTavoRibbonToolBarColors &colors);
    TTavoRibbonButtonColors buttonColors() const { return m_buttonColors; }
    void setButtonColors(const TTavoRibbonButtonColors &colors);

    // ToolButtons. With a non-empty hint ShowHint is switched on.
    TTavoRibbonToolButton *addButton(const QString &caption = QString(), const QIcon &picture = QIcon(),
                                     const QString &hint = QString());
    TTavoRibbonToolButton *addGroup();
    TTavoRibbonToolButton *addSeparator();
    void removeButton(TTavoRibbonToolButton *button);
    int buttonCount() const { return static_cast<int>(m_buttons.size()); }
    TTavoRibbonToolButton *button(int index) const;
    QList<TTavoRibbonToolButton *> buttons() const { return m_buttons; }
    // Searches this bar and the nested ones by the button's object name.
    TTavoRibbonToolButton *findButton(const QString &name) const;

    // Nested bars sit side by side after the buttons. The created bar has AutoWidth on, no
    // AutoSnap, and this bar's style and font.
    TTavoRibbonToolBar *addToolBar(const QString &caption);
    void addToolBar(TTavoRibbonToolBar *bar);
    QList<TTavoRibbonToolBar *> toolBars() const { return m_toolBars; }
    // The tool bar that holds this one, if any.
    TTavoRibbonToolBar *parentToolBar() const;

    // Places the buttons and nested bars; runs by itself whenever something that moves them changes.
    void relayout();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    friend class TTavoRibbonToolButton;

    QString m_caption;
    bool m_showCaption = true;
    bool m_captionGradient = true;
    bool m_autoSnap = true;
    bool m_autoTop = true;
    bool m_autoWidth = false;
    bool m_autoHeight = true;
    bool m_inLayout = false;
    QList<QIcon> m_images;
    TTavoRibbonStyle m_style = rsSilver;
    QFont m_menuFont;
    TTavoRibbonToolBarColors m_colors;
    TTavoRibbonButtonColors m_buttonColors;
    QList<TTavoRibbonToolButton *> m_buttons;
    QList<TTavoRibbonToolBar *> m_toolBars;
};
