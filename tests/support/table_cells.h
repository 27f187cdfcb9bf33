#pragma once

// A table widget's cells as the user reads and types them.

#include <QApplication>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

namespace zxtest {

// The texts of one row, an empty string for a cell without item.
inline QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return texts;
}

// Types into one cell the way a user does: select it, F2, the text, Enter.
inline void typeCell(QTableWidget *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Inside another window's event loop the closed editor is only deleted when asked to be.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace zxtest
