#pragma once

#include "controls/month_grid.h"

#include <QColor>
#include <QDate>
#include <QStringList>
#include <QWidget>

class QTimer;

// The calendar's colour set. Assigning a changed set to a calendar repaints it at once.
struct TMonthCalendarColors
{
    // Caption bar gradients while another month than the current one is shown.
    QColor CaptionColor1{234, 237, 238};
    QColor CaptionColor2{215, 221, 223};
    QColor CaptionColor3{211, 218, 220};
    QColor CaptionColor4{234, 237, 238};
    // Caption bar gradients while the current month is shown.
    QColor CaptionTodayColor1{228, 242, 236};
    QColor CaptionTodayColor2{192, 224, 210};
    QColor CaptionTodayColor3{187, 222, 206};
    QColor CaptionTodayColor4{215, 235, 226};
    QColor BackColor{244, 244, 242};
    QColor TextColor{0, 53, 103};
    QColor FrameColor{100, 114, 130};
    QColor WeekTextColor{122, 122, 131};
    QColor DateBackColor{96, 155, 221};
    QColor DateTextColor{249, 249, 249};
    QColor SundayColor{126, 58, 45};
    QColor NowFrameColor{47, 74, 117};
    QColor ButtonColor{67, 90, 106};
    QColor ButtonSelColor{48, 65, 77};
    QColor LinkBackColor{244, 244, 242};
    QColor LinkColor{74, 114, 150};
    QColor LinkSelColor{60, 96, 124};
    QColor QuickNowColor{215, 235, 226};

    bool operator==(const TMonthCalendarColors &) const = default;
};

// One month with German weekday heads, ISO week numbers, today framed, the chosen date
// highlighted, Sundays and public holidays in a colour of their own (holiday name in the day's
// tooltip), month navigation, a quick choice of month or year and a link that jumps to today.
// All parts are painted; geometry is in fixed pixels.
class TTavoMonthCalendar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Month READ month WRITE setMonth)
    Q_PROPERTY(int Year READ year WRITE setYear)
    Q_PROPERTY(QDate CalDate READ calDate WRITE setCalDate NOTIFY changed)
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(QString Caption READ caption)
    Q_PROPERTY(bool Frame READ frame WRITE setFrame)
    Q_PROPERTY(bool ShowKW READ showKW WRITE setShowKW)
    Q_PROPERTY(bool ShowNaviButtons READ showNaviButtons WRITE setShowNaviButtons)
    Q_PROPERTY(bool ShowTodayLink READ showTodayLink WRITE setShowTodayLink)
    Q_PROPERTY(bool ShowFocusFrame READ showFocusFrame WRITE setShowFocusFrame)
    Q_PROPERTY(int Region READ region WRITE setRegion)

public:
    enum QuickMode { QuickClosed, QuickMonths, QuickYears };

    // Cells of the day grid and the week-number column.
    static constexpr int kCellSize = zx::MonthGrid::kCellSize;
    static constexpr int kQuickLabelCount = 12;

    explicit TTavoMonthCalendar(QWidget *parent = nullptr);
    ~TTavoMonthCalendar() override;

    // The month shown (1..12) and its year; other values are ignored.
    int month() const { return m_month; }
    void setMonth(int month);
    int year() const { return m_year; }
    void setYear(int year);

    // The chosen date; setting it shows its month and its highlight. Emits changed() when it differs.
    QDate calDate() const { return m_calDate; }
    void setCalDate(const QDate &date);

    // Day of the chosen date within the shown month; a negative value hides the highlight, a day of
    // the shown month chooses that date.
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int day);

    // The shown month as "Januar 2015" (names of the display locale).
    QString caption() const;

    bool frame() const { return m_frame; }
    void setFrame(bool on);
    // Week-number column; the calendar is 180 pixels wide with it and 166 without.
    bool showKW() const { return m_showKW; }
    void setShowKW(bool on);
    bool showNaviButtons() const { return m_showNaviButtons; }
    void setShowNaviButtons(bool on);
    // Today link at the bottom; the calendar is 180 pixels high with it and 174 without.
    bool showTodayLink() const { return m_showTodayLink; }
    void setShowTodayLink(bool on);
    bool showFocusFrame() const { return m_showFocusFrame; }
    void setShowFocusFrame(bool on);

    // Which regional holidays are marked: 0 (none) .. 17 (all); other values are ignored.
    int region() const { return m_region; }
    void setRegion(int region);

    const TMonthCalendarColors &calendarColors() const { return m_colors; }
    void setCalendarColors(const TMonthCalendarColors &colors);

    // True when the date lies within the shown month (first and last day included).
    bool IsDateInMonth(const QDate &date) const;

    // The arrow buttons: one month back / forward, or a step of the open quick choice.
    void monthBack();
    void monthForward();
    // The today link: chooses today and shows its month.
    void gotoToday();
    // Moves the chosen date by the given number of days, as the arrow keys do.
    void moveDay(int days);

    QuickMode quickMode() const { return m_quickMode; }
    // Steps closed -> months -> years -> closed, as a click on the caption does.
    void stepQuickMode();
    // Texts of the quick choice labels in the current mode (empty while closed).
    QStringList quickLabels() const;

    // Geometry and texts of the painted parts, in widget coordinates.
    int daysInMonth() const { return m_grid.daysInMonth(); }
    QRect dayRect(int day) const;     // empty for a day outside the shown month
    QString dayHint(int day) const;   // "Freitag, 01. Januar 2016" plus a line with the holiday
    bool isSundayLook(int day) const; // Sunday or holiday colour
    int rowCount() const;
    int weekNumberOfRow(int row) const;
    QRect backButtonRect() const;
    QRect forwardButtonRect() const;
    QRect captionStripRect() const;
    QRect todayLinkRect() const;
    QString todayLinkText() const;
    QRect quickPanelRect() const;
    QRect quickLabelRect(int index) const; // without the mouse over it

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The chosen date changed.
    void changed(const QDate &calDate);
    // The shown month changed by navigation or quick choice.
    void monthChanged(int month, int year);
    void todayClicked();
    // A day was clicked; the text is the date as "dd.mm.yyyy".
    void itemClicked(const QString &dateText);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using Part = zx::MonthGrid::Part;
    using Hit = zx::MonthGrid::Hit; // index: day number or quick label index

    void layoutMonth(); // closes the quick choice, then lays the days out
    void layoutItems();
    void updateSize();
    void showMonth(int month, int year);
    void setChosenClamped(int month, int year);
    void clickQuickLabel(int index);
    void checkToday();
    bool isCurrentMonth() const;
    Hit hitTest(const QPoint &pos) const;
    QRect quickLabelRectFor(int index, bool hovered) const;
    void setHover(const Hit &hit);
    void notifyAccessibility();

    void paintCaption(QPainter &p);
    void paintNaviButton(QPainter &p, bool back);
    void paintGrid(QPainter &p);
    void paintQuickPanel(QPainter &p);
    void paintTodayLink(QPainter &p);

    int m_month = 1;
    int m_year = 2000;
    QDate m_calDate;
    int m_itemIndex = 1;
    int m_region = 0;
    bool m_frame = true;
    bool m_showKW = true;
    bool m_showNaviButtons = true;
    bool m_showTodayLink = true;
    bool m_showFocusFrame = true;
    TMonthCalendarColors m_colors;
    QuickMode m_quickMode = QuickClosed;
    zx::MonthGrid m_grid;
    QDate m_linkDate; // the day the today link currently names
    QTimer *m_todayTimer = nullptr;
    Hit m_hover;
    Hit m_pressed;
};
