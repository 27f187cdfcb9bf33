/*
 * Paints each card of the list box from the box's model entry and look settings, and shows a
 * card's full texts as a tooltip when painting would have cut any of them. It reads the box's
 * private fields directly as a friend, so a change to a font, colour or flag on the box shows at
 * the next paint. Card heights are not measured here: sizeHint passes on the height the box stored
 * in the entry when it was added, and the vertical layout in paint (2 pixels at the top, 2 after
 * the title and 2 after the header) has to fit within it.
 */
#pragma once

// Paints the meter list box's cards (private to the control library).

#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_data_lines_look_p.h"
#include "controls/tavo_data_lines_model_p.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

class TTavoDataLinesDelegate : public QStyledItemDelegate
{
public:
    explicit TTavoDataLinesDelegate(TTavoDataLinesListBox *box) : QStyledItemDelegate(box), m_box(box) {}

    // The style option is ignored and the height is the one stored when the entry was added, so
    // fonts changed later do not resize existing cards.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return index.data(Qt::SizeHintRole).toSize();
    }

    // A card whose texts end in "…" shows them whole as its hint.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        // Other help events, such as What's This, go to the base class unchanged.
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const TItemData *d = m_box->m_model->entries[size_t(index.row())].data.get();
        QStringList texts;
        bool cut = false;
        if (d) {
            // Same room as paint's textWidth, since rect.right() + 1 equals left + width; e.g. a
            // card 200 wide at x 0, no colour bar, a 16-pixel symbol: textLeft is 24, so 200 - 24
            // - 4 = 172.
            const int width = std::max(0, option.rect.right() + 1 - textLeft(option.rect, d) - kTextRightMargin);
            // Empty texts are neither listed nor measured; cut turns true once any text is wider
            // than the room.
            auto add = [&](const QFont &f, const QString &text) {
                if (text.isEmpty())
                    return;
                texts << text;
                cut = cut || QFontMetrics(f).horizontalAdvance(text) > width;
            };
            add(m_box->font(), d->Title);
            add(m_box->m_fontHeader, d->Header);
            if (m_box->m_showLines)
                for (const QString &line : d->Lines)
                    add(m_box->m_fontLines, line);
        }
        // Returning true with the tooltip hidden keeps a hint from another card from staying up;
        // an entry without data always ends here, as it has no texts.
        if (!cut) {
            QToolTip::hideText();
            return true;
        }
        // Passing the card's rectangle makes the tooltip close once the mouse leaves that card.
        QToolTip::showText(event->globalPos(), texts.join(QLatin1Char('\n')), view, option.rect);
        return true;
    }

    // Where the texts of a card start: after the colour bar and the symbol.
    int textLeft(const QRect &r, const TItemData *d) const
    {
        // 12 leaves room for the 6-pixel colour bar drawn from left + 4 plus a 2-pixel gap. A
        // symbol adds its width plus 4; a null image has width 0, so only 4 is added.
        int x = m_box->m_showColors ? r.left() + 12 : r.left() + 4;
        if (d)
            x += d->Symbol.width() + 4;
        return x;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TTavoDataLinesModel::Entry &e = m_box->m_model->entries[size_t(index.row())];
        const TBarColors &c = m_box->m_barColors;
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = m_box->m_focused;
        const QRect r = option.rect;
        const int left = r.left();
        const int top = r.top();
        const int right = r.left() + r.width();
        const int bottom = r.top() + r.height();

        p->save();

        // Background gradient.
        QColor g1, g2;
        // Selection colours win over the alternating tint; the focused pair is used only while the
        // box has focus, otherwise a selected card takes the BarSelected pair.
        if (selected && focused) {
            g1 = c.BarFocused1;
            g2 = c.BarFocused2;
        } else if (selected) {
            g1 = c.BarSelected1;
            g2 = c.BarSelected2;
        } else if (m_box->m_drawMods && index.row() % 2 == 1) {
            g1 = c.ModsColor1;
            g2 = c.ModsColor2;
        } else {
            g1 = c.BarColor1;
            g2 = c.BarColor2;
        }
        // Equal colours, as in the default plain bars, are filled flat.
        if (g1 == g2) {
            p->fillRect(r, g1);
        } else {
            QLinearGradient g(0, top, 0, bottom);
            g.setColorAt(0, g1);
            g.setColorAt(1, g2);
            p->fillRect(r, g);
        }

        // An entry without data is drawn from its list text alone.
        const TItemData *d = e.data.get();
        const QString title = d ? d->Title : e.text;
        const bool active = d ? d->Activ : true;
        const QColor barColor = d ? d->Color : QColor(Qt::white);

        // Clipping to the card keeps wide texts and tall symbols from painting over the
        // neighbouring cards.
        p->setClipRect(r);
        if (m_box->m_showColors)
            p->fillRect(QRect(QPoint(left + 4, top + 2), QPoint(left + 10 - 1, bottom - 3 - 1)), barColor);

        const int x = textLeft(r, d);
        int y = top + 2;

        if (d) {
            if (!d->Symbol.isNull()) {
                // Drawn as 24-bit colour; the top-left pixel's colour counts as transparent.
                QImage img = d->Symbol.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_ARGB32);
                const QRgb key = img.pixel(0, 0);
                for (int py = 0; py < img.height(); ++py) {
                    auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
                    for (int px = 0; px < img.width(); ++px) {
                        if (line[px] == key)
                            line[px] = 0;
                    }
                }
                // The symbol starts at the same x as textLeft before the symbol's width is added,
                // top-aligned with the title.
                p->drawImage(m_box->m_showColors ? left + 12 : left + 4, y, img);
            }
        }

        const int textWidth = std::max(0, right - x - kTextRightMargin);
        // A text wider than the card ends in "…": a name or number cut off silently would read
        // as a different one.
        auto drawLine = [&](const QFont &f, const QString &text) {
            const QFontMetrics fm(f);
            p->drawText(QRect(x, y, textWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                        fm.elidedText(text, Qt::ElideRight, textWidth));
        };
        QFont font = m_box->font();
        p->setFont(font);
        p->setPen(active ? m_box->m_titleColor : kInactiveTitle);
        drawLine(font, title);
        // The title takes its font height plus 2.
        y += textHeightX(font) + 2;

        const QString header = d ? d->Header : QString();
        if (!header.isEmpty()) {
            font = m_box->m_fontHeader;
            p->setFont(font);
            p->setPen(active ? m_box->m_fontHeaderColor : kInactiveText);
            drawLine(font, header);
        }
        // This advance happens with or without a header; without one, font is still the title
        // font, so the gap is a title line high.
        y += textHeightX(font) + 2;

        if (m_box->m_showLines && d) {
            font = m_box->m_fontLines;
            p->setFont(font);
            p->setPen(active ? m_box->m_fontLinesColor : kInactiveText);
            const int lineHeight = textHeightX(font);
            // Data lines follow each other without spacing; of the 8 pixels added to every stored
            // height, the 2 at the top and the 2 after the title and after the header use 6.
            for (const QString &line : d->Lines) {
                drawLine(font, line);
                y += lineHeight;
            }
        }

        // Separator lines; the top one lies on the previous card's bottom line.
        p->setClipping(false);
        // Drawn unclipped, since the top line at top - 1 lies in the previous card; for the
        // focused selected card both lines take LineFocused, the top one overdrawing the previous
        // card's bottom line. Row 0 has no card above and gets no top line.
        p->setPen(QPen(selected && focused ? c.LineFocused : c.LineColor, 1));
        if (index.row() > 0)
            p->drawLine(left, top - 1, right - 1, top - 1);
        p->drawLine(left, bottom - 1, right - 1, bottom - 1);

        // Undoes the pen, font and clipping set above, so the next card starts from the view's
        // painter state.
        p->restore();
    }

private:
    TTavoDataLinesListBox *m_box;
};
