#pragma once

#include <QColor>
#include <QDate>
#include <QPixmap>
#include <QTime>
#include <QTimer>
#include <QWidget>

class QDateTime;

// Colour sets of the caption panel; gsDEFAULT takes StartColor, EndColor and LineColor.
enum TVistaGradStyle {
    gsBLUE,
    gsYELLOW,
    gsGREEN,
    gsRED,
    gsGRAY,
    gsSILVER,
    gsSAPHIR,
    gsDARKBLUE,
    gsORANGE,
    gsDARKGREEN,
    gsDARKGRAY,
    gsDEFAULT
};

// Direction of the gradient from start to end colour.
enum TVistaGradOrientation { goLeftToRigth, goRightToLeft, goTopToBottom, goBottomToTop };

// A gradient caption bar that can also show today's date, the ISO week and the time, kept up to
// date by a one-second timer, and that can size itself to its text.
class TVistaGradPanel : public QWidget
{
    Q_OBJECT

public:
    // How the panel sits in its parent; decides which side AutoSize may change (a panel stretched
    // to the left or right keeps its height, one stretched to top or bottom its width, a filling
    // one both).
    enum class Align { None, Top, Bottom, Left, Right, Client };

    struct Colors
    {
        QColor start, end, line;
    };
    // The colours a style paints with (for gsDEFAULT: StartColor, EndColor, LineColor of the panel).
    static Colors styleColors(TVistaGradStyle style);

    explicit TVistaGradPanel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);

    TVistaGradStyle gradStyle() const { return m_gradStyle; }
    void setGradStyle(TVistaGradStyle style);
    TVistaGradOrientation gradOrientation() const { return m_gradOrientation; }
    void setGradOrientation(TVistaGradOrientation orientation);
    // Horizontal alignment of the caption: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment orientation() const { return m_orientation; }
    void setOrientation(Qt::Alignment alignment);

    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor &color);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    Colors colors() const;

    bool leftLine() const { return m_leftLine; }
    void setLeftLine(bool on);
    bool rightLine() const { return m_rightLine; }
    void setRightLine(bool on);
    bool topLine() const { return m_topLine; }
    void setTopLine(bool on);
    bool buttomLine() const { return m_buttomLine; }
    void setButtomLine(bool on);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    Align align() const { return m_align; }
    void setAlign(Align align);

    QPixmap picIdle() const { return m_picIdle; }
    void setPicIdle(const QPixmap &picture);

    bool showDate() const { return m_showDate; }
    void setShowDate(bool on);
    bool showTime() const { return m_showTime; }
    void setShowTime(bool on);
    bool showKW() const { return m_showKW; }
    void setShowKW(bool on);
    bool wordBreak() const { return m_wordBreak; }
    void setWordBreak(bool on);
    bool showCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    // A caption wider than the panel is cut with "…" where the mode says (Qt::ElideNone: clipped)
    // and then shown whole as the panel's hint.
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    void setElideMode(Qt::TextElideMode mode);
    // The caption as drawn at the panel's present width.
    QString shownCaption() const;

    // The date-and-time text for the given moment and switches, e.g.
    // "Montag, 14. Dezember 2026  (51. KW)  18:05 Uhr".
    static QString dateTimeText(const QDateTime &moment, bool showDate, bool showKW, bool showTime);
    // The panel's date-and-time text for now (empty when all three switches are off).
    QString dateTimeText() const;
    // What the panel shows: the caption (when drawn) and the date-and-time text.
    QString displayText() const;

    // The refresh timer runs while date, week or time is shown.
    bool isTimerActive() const { return m_timer.isActive(); }
    // One timer tick: repaints when the minute or the date moved on since the last refresh.
    // Returns whether it repainted.
    bool refreshClock();

    // The size AutoSize gives the panel for its current contents.
    QSize autoSizeHint() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void contentChanged();
    void updateTimer();
    void applyAutoSize();
    QRect captionRect() const;
    void updateElidedHint();

    QString m_caption;
    QColor m_fontColor = Qt::black;
    TVistaGradStyle m_gradStyle = gsBLUE;
    TVistaGradOrientation m_gradOrientation = goLeftToRigth;
    Qt::Alignment m_orientation = Qt::AlignLeft;
    QColor m_startColor;
    QColor m_endColor;
    QColor m_lineColor;
    bool m_leftLine = false;
    bool m_rightLine = false;
    bool m_topLine = false;
    bool m_buttomLine = false;
    bool m_autoSize = false;
    Align m_align = Align::None;
    QPixmap m_picIdle;
    bool m_showDate = false;
    bool m_showTime = false;
    bool m_showKW = false;
    bool m_wordBreak = false;
    bool m_showCaption = true;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
    QTimer m_timer;
    QTime m_lastTime;
    QDate m_lastDate;
};
