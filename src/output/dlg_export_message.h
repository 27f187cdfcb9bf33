#pragma once

#include <QString>
#include <QWidget>

// The waiting window of the office exports: borderless, on top of everything, centred on the
// screen, 380 x 80; an information symbol, a bold title and a line of text inside a frame.
// Shown without being modal while a file is built.
class TDLG_Message : public QWidget
{
    Q_OBJECT
public:
    explicit TDLG_Message(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setText(const QString &text);
    QString title() const { return m_title; }
    QString text() const { return m_text; }

    // Shows the window centred on the screen and lets it paint.
    void showNow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_text;
};
