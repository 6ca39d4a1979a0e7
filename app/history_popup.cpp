/*
 * Builds the History and Favourites dialog. A list shows the history, favourites first, and
 * rowEntries_ maps each row back to its index in the history. A check box and a name field edit
 * the current row, and Use and Remove act on it. Rows are ExplainedEntry items, which work out
 * their tool tip once, when it is first asked for, and are painted by EntryDelegate, which caches
 * glyph lines per callout text. The dialog never changes the history itself: it emits
 * calloutChosen, favouriteChanged and removeAsked with history indexes, and the owner then calls
 * showHistory again to rebuild every row.
 */
#include "history_popup.h"

#include "bundled_font.h"
#include "callout.h"
#include "explain.h"
#include "symbol_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <optional>

namespace {

// Custom item-data roles start at Qt::UserRole, so they do not collide with Qt's own roles.
enum Role { Favourite = Qt::UserRole, Name };

// An entry whose tool tip is what its callout means, worked out when the tool
// tip is first asked for: opening a long history explains nothing.
class ExplainedEntry : public QListWidgetItem {
public:
    ExplainedEntry(const QString &callout, check::Standard standard)
        : QListWidgetItem(callout), standard_(standard) {}

    QVariant data(int role) const override {
        // Only the tool tip is computed here; every other role is stored data.
        if (role != Qt::ToolTipRole)
            return QListWidgetItem::data(role);
        if (!meaning_) {
            const auto meaning = explain::explain_callout(text(), standard_);
            // A callout that cannot be explained caches an empty string, so explain_callout is not
            // run again for it.
            meaning_ = meaning ? meaning->text() : QString();
        }
        return *meaning_;
    }

private:
    check::Standard standard_;
    mutable std::optional<QString> meaning_;
};

constexpr int glyph_px = 20;
constexpr int padding = 4;

// Each entry: its glyphs in the symbol font, below them the favourite's
// name and the text form in the window's font. An entry's glyphs are
// composed when it is first painted and kept: opening a long history reads
// and composes only the rows in view.
class EntryDelegate : public QStyledItemDelegate {
public:
    // The font and its metrics are worked out once, not on every paint.
    explicit EntryDelegate(QObject *parent)
        : QStyledItemDelegate(parent), glyphFont_(symbol_font(glyph_px)),
          glyphHeight_(QFontMetrics(glyphFont_).height()),
          glyphAscent_(QFontMetrics(glyphFont_).ascent()) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString callout = opt.text;
        // The text is cleared so the style draws only the background, selection and focus; the
        // callout is painted below in two forms.
        opt.text.clear();
        const QWidget *widget = opt.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QRect r = opt.rect.adjusted(padding, padding, -padding, -padding);
        painter->setFont(glyphFont_);
        for (const QString &line : glyphLines(callout)) {
            painter->drawText(QPoint(r.left(), r.top() + glyphAscent_), line);
            // Each glyph line moves the top down by one glyph height, so the caption starts below
            // the last glyph line.
            r.setTop(r.top() + glyphHeight_);
        }
        // A two-line callout "A\nB" gets the caption "A  ;  B".
        QString caption = QString(callout).replace(u'\n', QStringLiteral("  ;  "));
        if (index.data(Favourite).toBool()) {
            const QString name = index.data(Name).toString();
            // Favourites get a star prefix, followed by the name and a dash only when a name is
            // set.
            caption = QStringLiteral("★ ") +
                      (name.isEmpty() ? QString() : name + QStringLiteral("  —  ")) + caption;
        }
        const QRect captionRect(r.left(), r.top(), r.width(), opt.fontMetrics.height());
        draw_symbol_text(painter, captionRect, caption, opt.font);
        painter->restore();
    }

    // A glyph line for each line of the text form, without reading it.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // A callout with one newline has 2 lines, giving a height of 2*4 + 2*glyphHeight_ + the
        // font's height. The width is a fixed hint of 320.
        const int lines = 1 + int(index.data(Qt::DisplayRole).toString().count(u'\n'));
        return {320, 2 * padding + lines * glyphHeight_ + option.fontMetrics.height()};
    }

private:
    // The cache is keyed by callout text and is never cleared while the delegate lives, so a
    // callout is composed again only if it was never painted.
    const QStringList &glyphLines(const QString &callout) const {
        auto found = glyphs_.find(callout);
        if (found == glyphs_.end())
            found = glyphs_.insert(callout, callout_glyph_lines(callout));
        return *found;
    }

    QFont glyphFont_;
    int glyphHeight_, glyphAscent_;
    mutable QHash<QString, QStringList> glyphs_;
};

} // namespace

QStringList callout_glyph_lines(const QString &callout) {
    // A lines callout already holds its glyph lines. Any other callout is parsed, and
    // without_nulls is applied to each of its lines.
    if (is_lines_callout(callout))
        return lines_callout(callout).lines;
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
    // The delegate is parented to the list, so it is destroyed with it.
    list_->setItemDelegate(new EntryDelegate(list_));
    // Rows differ in height, since a composite frame has two glyph lines.
    list_->setUniformItemSizes(false);
    // Watches the list's keys so that Delete can remove the current entry.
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
    auto *close = new QPushButton(tr("&Close"));
    close->setObjectName(QStringLiteral("HistoryCloseButton"));
    // Enter belongs to the list and the name field, never to a button.
    for (QPushButton *b : {use_, remove_, close})
        b->setAutoDefault(false);
    // Stays hidden until showHistory is given a non-empty problem.
    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("HistoryProblem"));
    problem_->setWordWrap(true);
    problem_->hide();

    auto *pin = new QHBoxLayout;
    auto *nameCaption = new QLabel(tr("&Name:"));
    nameCaption->setBuddy(name_);
    pin->addWidget(favourite_);
    pin->addWidget(nameCaption);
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
    // Both signals are connected; chooseCurrent hides the dialog on the first one, so the second
    // does nothing.
    connect(list_, &QListWidget::itemDoubleClicked, this, &HistoryPopup::chooseCurrent);
    connect(use_, &QPushButton::clicked, this, &HistoryPopup::chooseCurrent);
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (list_->currentItem())
            emit removeAsked(currentEntry());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(favourite_, &QCheckBox::toggled, this, &HistoryPopup::pinCurrent);
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        // A name typed for an entry that is not a favourite checks the box, and the box's toggled
        // signal then calls pinCurrent with the name. Otherwise pinCurrent sends the current box
        // and name as they are.
        if (!name_->text().isEmpty() && !favourite_->isChecked())
            favourite_->setChecked(true); // pins, with the name
        else
            pinCurrent();
    });
}

void HistoryPopup::showHistory(const CalloutHistory &history, const QString &problem) {
    // The row is restored by position after the rebuild and clamped to the new count: row 5 of a
    // list that now has 4 rows becomes row 3.
    const int row = list_->currentRow();
    // showing_ keeps entryShown from reacting to the row changes that clear() and addItem() cause.
    showing_ = true;
    list_->clear();
    // Only a favourite's row carries more than its callout.
    const auto &entries = history.entries();
    rowEntries_.clear();
    // Two passes: every favourite first, then every other entry, each pass in history order.
    // rowEntries_ records each row's history index.
    for (bool favourites : {true, false})
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].favourite == favourites) {
                rowEntries_.push_back(i);
                list_->addItem(new ExplainedEntry(entries[i].callout, standard_));
            }
    for (int r = 0; r < int(rowEntries_.size()); ++r) {
        const HistoryEntry &e = entries[rowEntries_[std::size_t(r)]];
        // Favourites fill the first rows, so the first row that is not a favourite ends the loop.
        if (!e.favourite)
            break;
        QListWidgetItem *item = list_->item(r);
        item->setData(Favourite, true);
        item->setData(Name, e.name);
        item->setData(Qt::AccessibleTextRole, tr("Favourite %1: ").arg(e.name) + e.callout);
    }
    showing_ = false;
    // This is set after showing_ is cleared, so currentRowChanged can reach entryShown.
    list_->setCurrentRow(list_->count() == 0 ? -1 : qBound(0, row, list_->count() - 1));
    // Called directly as well, because the current row number may not have changed, and then no
    // signal would fire.
    entryShown();
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    if (list_->count() == 0)
        list_->setToolTip(tr("Nothing yet: every callout put on the clipboard comes here"));
}

std::size_t HistoryPopup::currentEntry() const {
    // Requires a current row: a row of -1 converts to a huge index, and at() throws. Each caller
    // checks currentItem() first.
    return rowEntries_.at(std::size_t(list_->currentRow()));
}

void HistoryPopup::entryShown() {
    if (showing_)
        return;
    const QListWidgetItem *item = list_->currentItem();
    for (QWidget *w : std::initializer_list<QWidget *>{favourite_, name_, use_, remove_})
        w->setEnabled(item != nullptr);
    // The blockers stop showing a row from emitting toggled or editingFinished, which would
    // otherwise call pinCurrent and send favouriteChanged.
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
    // accept() hides the dialog before the signal goes out, which is what makes the isVisible test
    // above stop a second call.
    accept();
    emit calloutChosen(callout);
}

void HistoryPopup::pinCurrent() {
    const QListWidgetItem *item = list_->currentItem();
    if (!item)
        return;
    // Nothing is sent when the box and name already match the row, for example when editing ends
    // without a change.
    if (item->data(Favourite).toBool() == favourite_->isChecked() &&
        item->data(Name).toString() == name_->text())
        return;
    emit favouriteChanged(currentEntry(), favourite_->isChecked(), name_->text());
}

bool HistoryPopup::eventFilter(QObject *watched, QEvent *event) {
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && list_->currentItem()) {
        // The key is consumed so that the list does not handle Delete itself.
        emit removeAsked(currentEntry());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
