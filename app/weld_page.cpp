#include "weld_page.h"

#include "codemap.h"
#include "design.h"
#include "list_selection.h"
#include "text_form.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace design;

WeldPage::WeldPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabItem4"));
    front_ = list(group(this, "GroupBox4", "Front", 10, 8, 89, 51), "WeldFrontCombo", 10, 18, 68,
                  22, "Front");
    fillSymbols(front_, codemap::weld_front_items());
    type_ = list(group(this, "GroupBox5", "Type", 143, 8, 89, 51), "WeldTypeCombo", 10, 18, 68, 22,
                 "Weld type");
    fillSymbols(type_, codemap::weld_type_items());
    end_ = list(group(this, "GroupBox6", "End", 272, 8, 89, 51), "WeldEndCombo", 10, 18, 68, 22,
                "End");
    fillSymbols(end_, codemap::weld_end_items());
    QGroupBox *before = group(this, "GroupBox7", "Before", 10, 58, 98, 74);
    texts_[0] = field(before, "BeforeAbove", 13, 16, 73, 22, "Before, above the line");
    texts_[1] = field(before, "BeforeBelow", 12, 43, 73, 22, "Before, below the line");
    QGroupBox *after = group(this, "GroupBox8", "After", 264, 58, 98, 74);
    texts_[2] = field(after, "AfterAbove", 13, 16, 73, 22, "After, above the line");
    texts_[3] = field(after, "AfterBelow", 13, 43, 73, 22, "After, below the line");
    useSymbolFont({front_, type_, end_});
    // Between the Before and After groups: the quick entry, then the findings.
    quickEntry_ = field(this, "WeldQuickEntry", 116, 64, 140, 22, "Weld quick entry");
    quickEntry_->setPlaceholderText(QStringLiteral("weld arrow | | tail | arrow side: fillet 6"));
    // Out of the Tab order the page's keyboard users know; Ctrl+L and a click reach it.
    quickEntry_->setFocusPolicy(Qt::ClickFocus);
    findings_ = place(new FindingLabel(this), "WeldFindings", 116, 88, 140, 40);
    findings_->setFont(pixelFont(10));
    findings_->setAccessibleName(QStringLiteral("Rule check"));

    for (PopupComboBox *c : {front_, type_, end_})
        connect(c, &PopupComboBox::popupClosed, this, [this] {
            emit selectionChanged(selection());
            emit listClosed();
        });
    for (QLineEdit *e : texts_) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!keyHeld_)
                emit selectionChanged(selection());
        });
    }
    connect(quickEntry_, &QLineEdit::returnPressed, this, [this] {
        const QString text = quickEntry_->text().trimmed();
        // A bare callout is taken as a welding symbol's.
        emit calloutEntered(text_form::is_weld(text) ? text : QStringLiteral("weld ") + text);
    });
    // An edited callout is no longer the one refused.
    connect(quickEntry_, &QLineEdit::textEdited, this,
            [this] { findings_->showFindings(shownFindings_); });
    describeControls();
}

// The ends are captioned in the text form's words ("weld LEFT | TYPE |
// RIGHT"); their accessible names stay "Front" and "End".
void WeldPage::describeControls() {
    findChild<QGroupBox *>(QStringLiteral("GroupBox4"))->setTitle(tr("Left end"));
    findChild<QGroupBox *>(QStringLiteral("GroupBox6"))->setTitle(tr("Right end"));
    front_->setToolTip(tr("The left end of the reference line: an arrow or the tail"));
    type_->setToolTip(tr("The weld symbol, on the arrow side, the other side or both"));
    end_->setToolTip(tr("The right end of the reference line: an arrow or the tail"));
    const QString tips[] = {
        tr("Before the weld symbol, above the line: the other side's size or depth"),
        tr("Before the weld symbol, below the line: the arrow side's size or depth"),
        tr("After the weld symbol, above the line: the other side's length and pitch"),
        tr("After the weld symbol, below the line: the arrow side's length and pitch"),
    };
    for (int i = 0; i < 4; ++i)
        texts_[i]->setToolTip(tips[i]);
    quickEntry_->setToolTip(
        tr("A welding symbol in words: weld LEFT | TYPE | RIGHT, then each side's weld with its\n"
           "dimensions, contour and finish (arrow side: bevel 6 (5) 45° flush G | other side:\n"
           "fillet a5), melt-through, backing, spacer, insert, dashed above or below (ISO\n"
           "System A) and the tail text (tail GMAW). Enter takes it."));
    for (PopupComboBox *c : {front_, type_, end_})
        c->showNamesInList();
}

WeldSelection WeldPage::selection() const {
    WeldSelection sel = shown_;
    sel.front = selectedChar(front_);
    sel.type = selectedChar(type_);
    sel.end = selectedChar(end_);
    sel.before_above = texts_[0]->text();
    sel.before_below = texts_[1]->text();
    sel.after_above = texts_[2]->text();
    sel.after_below = texts_[3]->text();
    return sel;
}

void WeldPage::showSelection(const WeldSelection &weld) {
    shown_ = weld;
    const auto show = [](PopupComboBox *c, char16_t code) {
        selectText(c, code ? QString(QChar(code)) : QString());
    };
    show(front_, weld.front);
    show(type_, weld.type);
    show(end_, weld.end);
    const QString *texts[] = {&weld.before_above, &weld.before_below, &weld.after_above,
                              &weld.after_below};
    // setText announces nothing: only a user's edit does.
    for (int i = 0; i < 4; ++i)
        texts_[i]->setText(*texts[i]);
}

void WeldPage::showFindings(const std::vector<check::Finding> &findings) {
    shownFindings_ = findings;
    findings_->showFindings(findings);
}

void WeldPage::showEntryError(const QString &message) {
    findings_->showMessage(message);
    quickEntry_->setFocus();
}

void WeldPage::focusQuickEntry() {
    quickEntry_->setFocus(Qt::ShortcutFocusReason);
    quickEntry_->selectAll();
}

QList<QWidget *> WeldPage::tabChain() const {
    return {front_, type_, end_, texts_[0], texts_[1], texts_[2], texts_[3]};
}

QList<QWidget *> WeldPage::typingFields() const {
    return {texts_[0], texts_[1], texts_[2], texts_[3]};
}

bool WeldPage::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::FocusOut)
        keyHeld_ = type == QEvent::KeyPress;
    if (type == QEvent::KeyRelease) {
        // Every key rebuilds, also one that changes nothing.
        emit selectionChanged(selection());
        return false;
    }
    if (type != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.size() != 1 || text[0] < u'a' || text[0] > u'z')
        return false;
    // The field takes the capital instead of the typed letter.
    QKeyEvent upper(key->type(), key->key(), key->modifiers(), text.toUpper(), key->isAutoRepeat(),
                    ushort(key->count()));
    QCoreApplication::sendEvent(watched, &upper);
    return true;
}
