#pragma once

// Row heights of the report list view (private to the control library).

#include "controls/tavo_dsg_list_view.h"

#include <QStyledItemDelegate>

// Gives every row the list view's row height; painting happens in drawRow.
class TTavoDsgRowDelegate : public QStyledItemDelegate
{
public:
    explicit TTavoDsgRowDelegate(TTavoDsgListView *view) : QStyledItemDelegate(view), m_view(view) {}
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(0, m_view->rowHeight());
    }

private:
    TTavoDsgListView *m_view;
};
