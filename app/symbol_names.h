// The open list of a drop-down list of symbols: each item's glyph in its own
// font, and beside it the item's name (its tool tip) in the window's font,
// greyed where the item's foreground says so. The closed box stays as it is.
#pragma once

#include <QStyledItemDelegate>

class QComboBox;

class SymbolNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SymbolNameDelegate(int glyphColumn, const QFont &nameFont, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QString name(const QModelIndex &index);

private:
    int glyphColumn_;
    QFont nameFont_;
};

// Gives `list`'s pop-up the names, wide enough for the longest. Done when the
// pop-up is first built, so start-up pays nothing for it.
void showSymbolNames(QComboBox *list);
