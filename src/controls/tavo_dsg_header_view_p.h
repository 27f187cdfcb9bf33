/*
 * Draws the report list view's column header itself rather than through QHeaderView's own
 * painting. The whole viewport first gets the two-part gradient, so the strip right of the last
 * column is filled too. Each visible section then gets its own gradient, its lines and its
 * caption. Font, colors, frame style, the fixed-column flag, alignments and captions all come from
 * the owning TTavoDsgListView, which is also the header's parent.
 */
#pragma once

// The report list view's header (private to the control library).

#include "controls/tavo_dsg_list_view.h"
#include "controls/tavo_dsg_paint_p.h"

#include <QHeaderView>
#include <QPainter>

class TTavoDsgHeaderView : public QHeaderView
{
public:
    explicit TTavoDsgHeaderView(TTavoDsgListView *view) : QHeaderView(Qt::Horizontal, view), m_view(view)
    {
        setSectionsMovable(false);
        setSectionsClickable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setMinimumSectionSize(0);
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // The height follows the view's font, not the header's: one line of text plus 8 pixels,
        // which leaves room for the 3-pixel text margins used in paintEvent.
        s.setHeight(QFontMetrics(m_view->font()).height() + 8);
        return s;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace tavo_dsg;
        QPainter p(viewport());
        p.setFont(m_view->font());
        const TListViewColors &c = m_view->listViewColors();
        const QRect r = viewport()->rect();
        const int top = r.top();
        const int bottom = r.top() + r.height();
        // The upper third runs from HeaderColor1 to HeaderColor2 and the rest from HeaderColor3 to
        // HeaderColor4; a 24-pixel header splits at 8.
        const int split = top + (bottom - top) / 3;

        auto fillTwoPart = [&](int x, int width) {
            fillVerticalGradient(&p, QRect(x, top, width, split - top), c.HeaderColor1, c.HeaderColor2);
            fillVerticalGradient(&p, QRect(x, split, width, bottom - split), c.HeaderColor3, c.HeaderColor4);
        };
        fillTwoPart(r.left(), r.width());

        const int count = this->count();
        // The index of the last visible section, so that the closing right-hand line is drawn only
        // after it; it stays -1 when every section is hidden.
        int last = -1;
        for (int i = 0; i < count; ++i) {
            if (!isSectionHidden(i))
                last = i;
        }
        p.setPen(c.LineColor);
        for (int i = 0; i < count; ++i) {
            if (isSectionHidden(i))
                continue;
            const int x = sectionViewportPosition(i);
            const int width = sectionSize(i);
            fillTwoPart(x, width);

            p.setPen(QPen(c.LineColor, 1));
            if (m_view->headerFrame()) {
                hLine(&p, x, x + width, top);
                hLine(&p, x, x + width, bottom - 1);
                // With fixed columns, the second section's left line moves one pixel to the left.
                const int lx = (m_view->fixedCols() && i == 1) ? x - 1 : x;
                vLine(&p, lx, top, bottom - 1);
            } else {
                if (i > 0)
                    vLine(&p, x, top, bottom - 1);
                hLine(&p, x, x + width, bottom - 1);
            }
            if (i == last)
                vLine(&p, x + width - 1, top, bottom - 1);

            // The margins are 5 pixels left and right and 3 pixels top and bottom; the extra -1
            // allows for QRect's inclusive bottom-right corner.
            const QRect textRect(QPoint(x + 5, top + 3), QPoint(x + width - 5 - 1, bottom - 3 - 1));
            p.setPen(m_view->isEnabled() ? QColor(Qt::black) : QColor(128, 128, 128));
            p.drawText(textRect, int(m_view->shownAlignment(i) | Qt::AlignVCenter), m_view->columnCaption(i));
        }
    }

private:
    TTavoDsgListView *m_view;
};
