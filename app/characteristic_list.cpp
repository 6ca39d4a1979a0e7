#include "characteristic_list.h"

#include "characteristic_groups.h"
#include "characteristics.h"
#include "widgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace {

constexpr int caption_padding = 6;

const codemap::CharacteristicGroup *group_of_row(const QAbstractItemModel *model, int row) {
    const QString text = model->index(row, 0).data().toString();
    if (text.isEmpty())
        return nullptr;
    const codemap::Characteristic *c = codemap::characteristic(text.front().unicode());
    return c ? codemap::group_of(c->kind) : nullptr;
}

// A one-column table whose rows are shown in the groups' order (the
// vertical header's sections moved; the model untouched), a rule above each
// group and its name at the right of its first row.
class GroupedView : public QTableView {
public:
    GroupedView() {
        setObjectName(QStringLiteral("CharacteristicGroups"));
        horizontalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        setShowGrid(false);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setWordWrap(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QFont caption = QApplication::font();
        caption.setPixelSize(10);
        caption.setItalic(true);
        captionFont_ = caption;
    }

    void orderRows() {
        std::vector<char16_t> items;
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QString text = model()->index(row, 0).data().toString();
            items.push_back(text.isEmpty() ? char16_t(0) : text.front().unicode());
        }
        const std::vector<int> order = codemap::grouped_order(items);
        QHeaderView *rows = verticalHeader();
        for (int visual = 0; visual < int(order.size()); ++visual)
            rows->moveSection(rows->visualIndex(order[std::size_t(visual)]), visual);
    }

    int captionWidth() const {
        int widest = 0;
        for (const codemap::CharacteristicGroup &g : codemap::characteristic_groups())
            widest = std::max(widest, QFontMetrics(captionFont_)
                                          .horizontalAdvance(QCoreApplication::translate(
                                              "Characteristic groups", g.name)));
        return widest + 2 * caption_padding;
    }

protected:
    // The keys of a plain list: a table's Home and End stay in the row, and
    // its pages are counted in a view that shows every row at once.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const int rows = model()->rowCount();
        if (rows == 0)
            return QTableView::moveCursor(action, modifiers);
        const QHeaderView *header = verticalHeader();
        const int current =
            currentIndex().isValid() ? header->visualIndex(currentIndex().row()) : 0;
        int visual = -1;
        switch (action) {
        case MoveHome:
            visual = 0;
            break;
        case MoveEnd:
            visual = rows - 1;
            break;
        case MovePageUp:
        case MovePageDown: {
            const int rowHeight = std::max(1, header->sectionSize(header->logicalIndex(current)));
            const int page = std::max(1, viewport()->height() / rowHeight - 1);
            visual = std::clamp(current + (action == MovePageUp ? -page : page), 0, rows - 1);
            break;
        }
        default:
            return QTableView::moveCursor(action, modifiers);
        }
        return model()->index(header->logicalIndex(visual), 0);
    }

    void paintEvent(QPaintEvent *event) override {
        QTableView::paintEvent(event);
        QPainter painter(viewport());
        painter.setFont(captionFont_);
        const codemap::CharacteristicGroup *previous = nullptr;
        for (int visual = 0; visual < model()->rowCount(); ++visual) {
            const int row = verticalHeader()->logicalIndex(visual);
            const codemap::CharacteristicGroup *group = group_of_row(model(), row);
            if (group && group != previous) {
                const QRect r = visualRect(model()->index(row, 0));
                painter.setPen(palette().color(QPalette::Mid));
                painter.drawLine(r.left(), r.top(), r.right(), r.top());
                // Lighter than the names, yet readable on the row's background.
                const bool selected = selectionModel()->isRowSelected(row, {});
                const QColor ink =
                    palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
                const QColor ground =
                    palette().color(selected ? QPalette::Highlight : QPalette::Base);
                painter.setPen(QColor::fromRgbF((2 * ink.redF() + ground.redF()) / 3,
                                                (2 * ink.greenF() + ground.greenF()) / 3,
                                                (2 * ink.blueF() + ground.blueF()) / 3));
                painter.drawText(r.adjusted(0, 0, -caption_padding, 0),
                                 Qt::AlignRight | Qt::AlignVCenter,
                                 QCoreApplication::translate("Characteristic groups", group->name));
            }
            previous = group;
        }
    }

private:
    QFont captionFont_;
};

} // namespace

void showCharacteristicGroups(PopupComboBox *list) {
    list->setPopupView([] { return new GroupedView; });
    QObject::connect(list, &PopupComboBox::popupBuilt, list, [list] {
        auto *view = static_cast<GroupedView *>(list->view());
        view->orderRows();
        view->resizeRowsToContents();
        view->setMinimumWidth(view->minimumWidth() + view->captionWidth());
    });
}
