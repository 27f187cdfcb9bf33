#pragma once

#include <QDate>
#include <QList>
#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;
class TTavoDsgListView;

namespace zx {
class Database;
struct CalibrationDue;
struct TerminRow;
} // namespace zx

// The picture that fills the reminder window; pressing a mouse button on it drags the window.
class TReminderScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TReminderScreen(QWidget *parent = nullptr);
    // The line under the heading, saying what the lists hold.
    void setSubtitle(const QString &subtitle);
    QString subtitle() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_subtitle;
    bool m_dragging = false; // moving by hand: the window system could not move it
    QPoint m_grabOffset;     // press point relative to the window's top left
};

// The reminder's only window: borderless, always on top, 600 x 400, listing the due readings and,
// in a section of its own below them, the meters whose calibration has ended or ends soon. A
// section without rows is hidden and the other takes its room. "OK", Enter and Esc close it, which
// ends the program.
class TDLG_Ablesewecker : public QWidget
{
    Q_OBJECT
public:
    explicit TDLG_Ablesewecker(QWidget *parent = nullptr);
    ~TDLG_Ablesewecker() override;

    // Fills the list with the meters whose reminder is on and whose next reading date is `today`
    // or earlier, earliest first; true when at least one is due. Throws DbError.
    bool LoadErinnerung(zx::Database &db, const QDate &today);
    // Shows rows found beforehand (zx::dueTermine), sorted by date; true when there is one.
    bool showTermine(const QList<zx::TerminRow> &due);
    // Fills the calibration section with meters found beforehand (zx::dueCalibrations), in their
    // order; true when there is one.
    bool showEichungen(const QList<zx::CalibrationDue> &due);

    TReminderScreen *Image_Screen = nullptr;
    TTavoDsgListView *ListView_Erinnerung = nullptr;
    QLabel *Label_Eichung = nullptr;
    TTavoDsgListView *ListView_Eichung = nullptr;
    QPushButton *Button_Close = nullptr;

private:
    // Places the sections that have rows in the room between the heading and the button.
    void arrangeSections();
};
