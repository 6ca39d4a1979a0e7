/*
 * Draws a combo box's pop-up items in two columns: the item's own text in its font, enlarged when
 * it is the symbol font, then its tool tip as the name. showSymbolNames measures the widest item
 * text to fix the first column for every row, installs the delegate on the list's view and sets
 * the view's minimum width from the delegate's widest size hint, so no name is cut in the open
 * list.
 */
#include "symbol_names.h"

#include "bundled_font.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int padding = 4;

// The symbol font's glyphs at the closed box's size are 7 to 10 pixels
// tall, too small to tell a flag from a circle: the open list draws them
// this much larger.
constexpr double glyph_scale = 2.4;

QFont itemFont(const QModelIndex &index, const QFont &fallback) {
    const QVariant font = index.data(Qt::FontRole);
    QFont f = font.isValid() ? font.value<QFont>() : fallback;
    if (f.family() == symbol_font_family && f.pixelSize() > 0)
        f.setPixelSize(int(f.pixelSize() * glyph_scale + 0.5));
    return f;
}

} // namespace

SymbolNameDelegate::SymbolNameDelegate(int glyphColumn, const QFont &nameFont, QObject *parent)
    : QStyledItemDelegate(parent), glyphColumn_(glyphColumn), nameFont_(nameFont) {}

QString SymbolNameDelegate::name(const QModelIndex &index) {
    return index.data(Qt::ToolTipRole).toString();
}

void SymbolNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString glyphs = opt.text;
    // The style draws the row's background and selection with no text, so the text is not drawn
    // twice.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    // The style option's text colour is the item's foreground where it has one.
    painter->save();
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QRect glyphRect = opt.rect.adjusted(padding, 0, 0, 0);
    // Every row's glyph column has the width measured in showSymbolNames, so the names line up.
    glyphRect.setWidth(glyphColumn_);
    painter->setFont(itemFont(index, opt.font));
    painter->drawText(glyphRect, Qt::AlignLeft | Qt::AlignVCenter, glyphs);
    // The name starts after the glyph column and both paddings, keeps a padding at the right and
    // is cut with "…" to fit.
    const QRect nameRect = opt.rect.adjusted(padding + glyphColumn_ + padding, 0, -padding, 0);
    painter->setFont(nameFont_);
    painter->drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont_).elidedText(name(index), Qt::ElideRight, nameRect.width()));
    painter->restore();
}

QSize SymbolNameDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
    const QFontMetrics glyph(itemFont(index, option.font));
    const QFontMetrics names(nameFont_);
    // Padding, glyph column, padding, the name's full width and padding; the height is the taller
    // font plus 2.
    return {padding + glyphColumn_ + padding + names.horizontalAdvance(name(index)) + padding,
            std::max(glyph.height() + 2, names.height() + 2)};
}

void showSymbolNames(QComboBox *list) {
    QFont nameFont = QApplication::font();
    nameFont.setPixelSize(12);
    int glyphColumn = 0;
    for (int i = 0; i < list->count(); ++i)
        glyphColumn =
            std::max(glyphColumn, QFontMetrics(itemFont(list->model()->index(i, 0), list->font()))
                                      .horizontalAdvance(list->itemText(i)));
    QAbstractItemView *view = list->view();
    auto *delegate = new SymbolNameDelegate(glyphColumn, nameFont, view);
    view->setItemDelegate(delegate);
    int widest = 0;
    // A default option: its font is used only for items that carry no font of their own.
    const QStyleOptionViewItem option;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, delegate->sizeHint(option, list->model()->index(i, 0)).width());
    // The pop-up's frame and the list's own margins lie around the items.
    int width = widest + 2 * view->frameWidth() + 2 * padding;
    // The scroll bar shows only when there are more items than the pop-up shows, so only then is
    // its width added.
    if (list->count() > list->maxVisibleItems())
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(width);
}
