#pragma once

#include <QAbstractButton>
#include <QString>

// A command link: a flat, full-width button with an icon, a large first line (the caption) and a
// smaller second line (the description) below it. It lights up under the mouse, darkens while
// pressed, shows a focus frame when reached by the keyboard, and is clicked with the mouse, Space,
// Return or Enter. Used where a dialog offers a few alternatives to pick from with one click.
class TTavoCommandLink : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString description READ description WRITE setDescription)
public:
    explicit TTavoCommandLink(QWidget *parent = nullptr);
    TTavoCommandLink(const QString &caption, const QString &description, QWidget *parent = nullptr);

    // The first line is QAbstractButton::text(); an "&" marks its mnemonic as usual.
    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    QString description() const { return m_description; }
    void setDescription(const QString &description);

    // Whether the mouse is over the link (drawn lit).
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont captionFont() const;
    QFont descriptionFont() const;

    QString m_description;
    bool m_hovered = false;
};
