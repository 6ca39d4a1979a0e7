#include "history_popup.h"

#include "bundled_font.h"
#include "callout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

enum Role { EntryIndex = Qt::UserRole, GlyphLines, Favourite, Name };

constexpr int glyph_px = 20;
constexpr int padding = 4;

// Each entry: its glyphs in the symbol font, below them the favourite's
// name and the text form in the window's font.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget *widget = opt.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QRect r = opt.rect.adjusted(padding, padding, -padding, -padding);
        painter->setFont(symbol_font(glyph_px));
        const QFontMetrics glyphs(painter->font());
        for (const QString &line : index.data(GlyphLines).toStringList()) {
            painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, line);
            r.setTop(r.top() + glyphs.height());
        }
        QString caption =
            index.data(Qt::DisplayRole).toString().replace(u'\n', QStringLiteral("  ;  "));
        if (index.data(Favourite).toBool()) {
            const QString name = index.data(Name).toString();
            caption = QStringLiteral("★ ") +
                      (name.isEmpty() ? QString() : name + QStringLiteral("  —  ")) + caption;
        }
        painter->setFont(opt.font);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop,
                          opt.fontMetrics.elidedText(caption, Qt::ElideRight, r.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const int lines = int(index.data(GlyphLines).toStringList().size());
        return {320, 2 * padding + lines * QFontMetrics(symbol_font(glyph_px)).height() +
                         option.fontMetrics.height()};
    }
};

} // namespace

QStringList callout_glyph_lines(const QString &callout) {
    QStringList lines = callout::read(callout).lines.lines;
    for (QString &line : lines)
        line = without_nulls(line);
    return lines;
}

HistoryPopup::HistoryPopup(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HistoryPopup"));
    setWindowTitle(tr("History and Favourites"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("HistoryList"));
    list_->setAccessibleName(tr("Callouts put on the clipboard, favourites first"));
    list_->setItemDelegate(new EntryDelegate(list_));
    list_->setUniformItemSizes(false);
    list_->installEventFilter(this);
    list_->setToolTip(tr("Enter or a double click puts the callout back into the builder; "
                         "Delete removes it"));
    favourite_ = new QCheckBox(tr("&Favourite"));
    favourite_->setObjectName(QStringLiteral("FavouriteCheck"));
    favourite_->setToolTip(tr("A favourite stays first in the list and is never dropped"));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("FavouriteName"));
    name_->setPlaceholderText(tr("Name (optional)"));
    name_->setAccessibleName(tr("Favourite's name"));
    name_->setToolTip(tr("The favourite's name; a name makes the callout a favourite"));
    use_ = new QPushButton(tr("&Use"));
    use_->setObjectName(QStringLiteral("UseButton"));
    use_->setToolTip(tr("Puts the callout back into the builder and on the clipboard"));
    remove_ = new QPushButton(tr("&Remove"));
    remove_->setObjectName(QStringLiteral("RemoveButton"));
    remove_->setToolTip(tr("Removes the callout from the history"));
    auto *close = new QPushButton(tr("Close"));
    close->setObjectName(QStringLiteral("HistoryCloseButton"));
    // Enter belongs to the list and the name field, never to a button.
    for (QPushButton *b : {use_, remove_, close})
        b->setAutoDefault(false);
    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("HistoryProblem"));
    problem_->setWordWrap(true);
    problem_->hide();

    auto *pin = new QHBoxLayout;
    pin->addWidget(favourite_);
    pin->addWidget(name_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(use_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(problem_);
    layout->addLayout(pin);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(list_, &QListWidget::currentRowChanged, this, &HistoryPopup::entryShown);
    // Enter, and a double click whatever the style makes of it.
    connect(list_, &QListWidget::itemActivated, this, &HistoryPopup::chooseCurrent);
    connect(list_, &QListWidget::itemDoubleClicked, this, &HistoryPopup::chooseCurrent);
    connect(use_, &QPushButton::clicked, this, &HistoryPopup::chooseCurrent);
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (list_->currentItem())
            emit removeAsked(currentEntry());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(favourite_, &QCheckBox::toggled, this, &HistoryPopup::pinCurrent);
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        if (!name_->text().isEmpty() && !favourite_->isChecked())
            favourite_->setChecked(true); // pins, with the name
        else
            pinCurrent();
    });
}

void HistoryPopup::showHistory(const CalloutHistory &history, const QString &problem) {
    const int row = list_->currentRow();
    showing_ = true;
    list_->clear();
    const auto &entries = history.entries();
    for (bool favourites : {true, false})
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const HistoryEntry &e = entries[i];
            if (e.favourite != favourites)
                continue;
            auto *item = new QListWidgetItem(e.callout);
            item->setData(EntryIndex, qulonglong(i));
            item->setData(GlyphLines, callout_glyph_lines(e.callout));
            item->setData(Favourite, e.favourite);
            item->setData(Name, e.name);
            item->setData(Qt::AccessibleTextRole,
                          (e.favourite ? tr("Favourite %1: ").arg(e.name) : QString()) + e.callout);
            list_->addItem(item);
        }
    showing_ = false;
    list_->setCurrentRow(list_->count() == 0 ? -1 : qBound(0, row, list_->count() - 1));
    entryShown();
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    if (list_->count() == 0)
        list_->setToolTip(tr("Nothing yet: every callout put on the clipboard comes here"));
}

std::size_t HistoryPopup::currentEntry() const {
    return std::size_t(list_->currentItem()->data(EntryIndex).toULongLong());
}

void HistoryPopup::entryShown() {
    if (showing_)
        return;
    const QListWidgetItem *item = list_->currentItem();
    for (QWidget *w : std::initializer_list<QWidget *>{favourite_, name_, use_, remove_})
        w->setEnabled(item != nullptr);
    const QSignalBlocker quietBox(favourite_);
    const QSignalBlocker quietName(name_);
    favourite_->setChecked(item && item->data(Favourite).toBool());
    name_->setText(item ? item->data(Name).toString() : QString());
}

void HistoryPopup::chooseCurrent() {
    // Once: a double click may also activate the item.
    if (!list_->currentItem() || !isVisible())
        return;
    const QString callout = list_->currentItem()->text();
    accept();
    emit calloutChosen(callout);
}

void HistoryPopup::pinCurrent() {
    const QListWidgetItem *item = list_->currentItem();
    if (!item)
        return;
    if (item->data(Favourite).toBool() == favourite_->isChecked() &&
        item->data(Name).toString() == name_->text())
        return;
    emit favouriteChanged(currentEntry(), favourite_->isChecked(), name_->text());
}

bool HistoryPopup::eventFilter(QObject *watched, QEvent *event) {
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && list_->currentItem()) {
        emit removeAsked(currentEntry());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
