#include "weld_page.h"

#include "codemap.h"
#include "design.h"
#include "list_selection.h"
#include "text_form.h"
#include "weld_words.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

using namespace design;

namespace {

// A side's dimensions, contour and finish in the quick entry's words, with
// the weld kind chosen in its list unless the words name one. Columns in a
// message count from the field's first character.
std::optional<QString> read_side_words(int side, WeldKind kind, const QString &words,
                                       WeldSideSelection &out) {
    const QString head =
        side == 0 ? QStringLiteral("arrow side: ") : QStringLiteral("other side: ");
    WeldSelection read;
    if (auto error = weld_words::read_field(head + words, 1 - int(head.size()), read))
        return error;
    out = side == 0 ? read.arrow_side : read.other_side;
    if (out.kind == WeldKind::none)
        out.kind = kind;
    return std::nullopt;
}

// A side's words without its weld kind, which its list shows.
QString dimension_words(WeldSideSelection side) {
    side.kind = WeldKind::none;
    return weld_words::side_words(side);
}

} // namespace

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
    QGroupBox *before = group(this, "GroupBox7", "Before", 10, 58, 98, 72);
    texts_[0] = field(before, "BeforeAbove", 13, 16, 73, 22, "Before, above the line");
    texts_[1] = field(before, "BeforeBelow", 12, 43, 73, 22, "Before, below the line");
    QGroupBox *after = group(this, "GroupBox8", "After", 264, 58, 98, 72);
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
    buildSidesPanel();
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
    more_->setToolTip(tr("More (Alt+M): each side's weld with its dimensions, the tail text and "
                         "ISO's dashed line"));
    const QString kindTips[] = {tr("The weld on the arrow side of the joint"),
                                tr("The weld on the other side of the joint")};
    const QString dimensionTips[] = {
        tr("The arrow side's dimensions, contour and finish, as the quick entry takes them:\n"
           "a5, 6 (5), 45°, root 2, 3 × 50 (100), 50-100, flush, convex, concave, blended, G"),
        tr("The other side's dimensions, contour and finish, as the quick entry takes them:\n"
           "a5, 6 (5), 45°, root 2, 3 × 50 (100), 50-100, flush, convex, concave, blended, G")};
    for (int side = 0; side < 2; ++side) {
        sideKinds_[side]->setToolTip(kindTips[side]);
        sideDimensions_[side]->setToolTip(dimensionTips[side]);
    }
    tailText_->setToolTip(
        tr("The tail text: the welding process, a procedure reference or a note (GMAW, 135)"));
    dashedLine_->setToolTip(tr("ISO 2553 System A: the dashed identification line above or below\n"
                               "the reference line; the other side's weld stands on it"));
}

// Over the row of lists, behind the "More" button: a row for each side, the
// tail text and the dashed line.
void WeldPage::buildSidesPanel() {
    more_ = place(new QToolButton(this), "WeldMoreButton", 364, 10, 18, 22);
    more_->setText(QStringLiteral("»"));
    more_->setCheckable(true);
    more_->setAccessibleName(tr("More"));
    // The Tolerance page's More key; only one of the two is shown at a time.
    more_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    // A row for each side, wide enough for the longest weld's name and a
    // side's words ("6 (5) 45° flush G"), and a row for the tail text and the
    // dashed line: over the row of lists and the Before and After captions.
    sidesPanel_ = place(new QWidget(this), "WeldSidesPanel", 4, 2, 358, 82);
    sidesPanel_->setAutoFillBackground(true);
    sidesPanel_->hide();
    connect(more_, &QToolButton::toggled, sidesPanel_, [this](bool on) {
        sidesPanel_->setVisible(on);
        sidesPanel_->raise();
    });

    const char *kindNames[] = {"ArrowSideKind", "OtherSideKind"};
    const char *dimensionNames[] = {"ArrowSideDimensions", "OtherSideDimensions"};
    const char *kindAccessible[] = {"Arrow side weld", "Other side weld"};
    const char *dimensionAccessible[] = {"Arrow side dimensions", "Other side dimensions"};
    const QString captions[] = {tr("Arrow side"), tr("Other side")};
    for (int side = 0; side < 2; ++side) {
        const int y = 4 + 26 * side;
        place(new QLabel(captions[side], sidesPanel_), "", 2, y, 52, 22);
        QComboBox *kind = place(new QComboBox(sidesPanel_), kindNames[side], 56, y, 174, 22);
        kind->setAccessibleName(QString::fromLatin1(kindAccessible[side]));
        kind->addItem(tr("None"), int(WeldKind::none));
        for (const WeldKindName &k : weld_kinds())
            kind->addItem(QString::fromLatin1(k.name), int(k.kind));
        sideKinds_[side] = kind;
        sideDimensions_[side] =
            field(sidesPanel_, dimensionNames[side], 234, y, 122, 22, dimensionAccessible[side]);
        connect(kind, &QComboBox::activated, this, [this, side] { readSide(side); });
        connect(sideDimensions_[side], &QLineEdit::textEdited, this,
                [this, side] { readSide(side); });
    }
    place(new QLabel(tr("Tail"), sidesPanel_), "", 2, 56, 52, 22);
    tailText_ = field(sidesPanel_, "WeldTailText", 56, 56, 174, 22, "Tail text");
    connect(tailText_, &QLineEdit::textEdited, this, &WeldPage::readTailText);
    dashedLabel_ = place(new QLabel(tr("Dashed"), sidesPanel_), "", 234, 56, 44, 22);
    dashedLine_ = place(new QComboBox(sidesPanel_), "WeldDashedLine", 278, 56, 78, 22);
    dashedLine_->setAccessibleName(QStringLiteral("Dashed line"));
    dashedLine_->addItem(tr("None"), int(DashedLine::none));
    dashedLine_->addItem(tr("Above"), int(DashedLine::above));
    dashedLine_->addItem(tr("Below"), int(DashedLine::below));
    connect(dashedLine_, &QComboBox::activated, this, [this] {
        const WeldSelection before = selection();
        shown_.dashed_line = DashedLine(dashedLine_->currentData().toInt());
        announce(before);
    });
    // The captions in the findings' small type, to fit beside the controls.
    for (QLabel *caption : sidesPanel_->findChildren<QLabel *>())
        caption->setFont(pixelFont(10));
    showStandard(check::Standard::AsmeY14_5_2018);
}

void WeldPage::readSide(int side) {
    const WeldSelection before = selection();
    WeldSideSelection read;
    const auto error = read_side_words(side, WeldKind(sideKinds_[side]->currentData().toInt()),
                                       sideDimensions_[side]->text(), read);
    if (error) {
        findings_->showMessage(
            (side == 0 ? tr("Arrow side: %1") : tr("Other side: %1")).arg(*error));
        return;
    }
    findings_->showFindings(shownFindings_);
    (side == 0 ? shown_.arrow_side : shown_.other_side) = read;
    announce(before);
}

void WeldPage::readTailText() {
    const QString text = tailText_->text();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != u' ' && !codemap::tail_char(text[i].unicode())) {
            findings_->showMessage(
                tr("Tail text: \u201C%1\u201D at column %2 has no tail text glyph")
                    .arg(text.mid(i, 1))
                    .arg(i + 1));
            return;
        }
    findings_->showFindings(shownFindings_);
    const WeldSelection before = selection();
    shown_.tail_text = text;
    announce(before);
}

void WeldPage::announce(const WeldSelection &before) {
    const WeldSelection now = selection();
    if (now != before)
        emit selectionChanged(now);
}

void WeldPage::showStandard(check::Standard standard) {
    const bool iso = standard == check::Standard::Iso1101;
    dashedLabel_->setVisible(iso);
    dashedLine_->setVisible(iso);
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
    const WeldSideSelection before[] = {shown_.arrow_side, shown_.other_side};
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
    const WeldSideSelection *sides[] = {&weld.arrow_side, &weld.other_side};
    for (int side = 0; side < 2; ++side) {
        sideKinds_[side]->setCurrentIndex(sideKinds_[side]->findData(int(sides[side]->kind)));
        // Words that read as the side stay as typed ("3x50" is not rewritten
        // as "3 × 50"); words that cannot be read stay until the side changes.
        WeldSideSelection typed;
        const bool unreadable =
            read_side_words(side, sides[side]->kind, sideDimensions_[side]->text(), typed)
                .has_value();
        if (*sides[side] != before[side] || (!unreadable && typed != *sides[side]))
            sideDimensions_[side]->setText(dimension_words(*sides[side]));
    }
    if (tailText_->text() != weld.tail_text)
        tailText_->setText(weld.tail_text);
    dashedLine_->setCurrentIndex(dashedLine_->findData(int(weld.dashed_line)));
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
    // The panel's controls are skipped while it is hidden.
    return {front_,
            type_,
            end_,
            texts_[0],
            texts_[1],
            texts_[2],
            texts_[3],
            more_,
            sideKinds_[0],
            sideDimensions_[0],
            tailText_,
            sideKinds_[1],
            sideDimensions_[1],
            dashedLine_};
}

QList<QWidget *> WeldPage::typingFields() const {
    return {texts_[0],          texts_[1],          texts_[2], texts_[3],
            sideDimensions_[0], sideDimensions_[1], tailText_};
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
