#include "tolerance_page.h"

#include "bundled_font.h"
#include "characteristic_list.h"
#include "codemap.h"
#include "design.h"
#include "frame_text.h"
#include "list_selection.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

using namespace design;

TolerancePage::TolerancePage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabItem1"));
    QGroupBox *symbolGroup = group(this, "GroupBox1", "Symbol", 6, 10, 77, 53);
    symbol_ = list(symbolGroup, "SymbolCombobox", 12, 20, 53, 22, "Characteristic symbol");
    fillSymbols(symbol_, codemap::symbol_items());

    QGroupBox *toleranceGroup = group(this, "GroupBox2", "Tolerance", 88, 10, 177, 53);
    diameter_ = place(new QCheckBox(QString(QChar(codemap::diameter_sign)), toleranceGroup),
                      "DiaCheckbox", 6, 18, 35, 19);
    diameter_->setFont(symbol_font(14));
    diameter_->setToolTip(QStringLiteral("diameter sign in the tolerance"));
    diameter_->setAccessibleName(QStringLiteral("Diameter"));
    preset_ = list(toleranceGroup, "ToleranceCombobox", 44, 18, 73, 22, "Preset tolerance");
    fillSymbols(preset_, codemap::tolerance_items());
    for (int i = 1; i < preset_->count(); ++i) {
        const QString plain = codemap::tolerance_presets()[i - 1];
        preset_->setItemData(i, plain, Qt::ToolTipRole);
        preset_->setItemData(i, plain, Qt::AccessibleTextRole);
    }
    // The field covers the preset list but for its drop-down button.
    tolerance_ = field(toleranceGroup, "ToleranceText", 44, 18, 54, 22, "Tolerance");
    tolerance_->setFont(symbol_font(14));
    tolerance_->raise();
    condition_ = list(toleranceGroup, "ConditionCombobox", 125, 18, 47, 22, "Material condition");
    fillSymbols(condition_, codemap::condition_items());

    QGroupBox *datumGroup = group(this, "GroupBox3", "Datums", 270, 10, 113, 109);
    const struct {
        const char *datum, *modifier, *datumName, *modifierName;
        int datumX, y;
    } rows[] = {
        {"Datum1Combobox", "DatumCond1ComboBox", "Datum 1", "Datum 1 modifier", 8, 18},
        {"Datum2Combobox", "DatumCond2ComboBox", "Datum 2", "Datum 2 modifier", 8, 48},
        {"Datum3Combobox", "DatumCond3ComboBox", "Datum 3", "Datum 3 modifier", 9, 77},
    };
    QFont letters = font();
    letters.setPixelSize(14);
    for (int n = 0; n < 3; ++n) {
        datums_[n] =
            list(datumGroup, rows[n].datum, rows[n].datumX, rows[n].y, 43, 22, rows[n].datumName);
        modifiers_[n] =
            list(datumGroup, rows[n].modifier, 58, rows[n].y, 47, 22, rows[n].modifierName);
    }

    compositeGroup_ = group(this, "CompositeGroup", "Composite", 6, 70, 84, 51);
    composite_ = list(compositeGroup_, "Composite", 12, 20, 53, 22, "Composite symbol");
    fillSymbols(composite_, codemap::composite_items());
    compositeGroup_->hide();

    // The free area below the Symbol and Tolerance groups; in composite mode
    // it starts right of the Composite group.
    quickEntry_ = field(this, "QuickEntry", 6, 70, 213, 22, "Quick entry");
    quickEntry_->setPlaceholderText(QStringLiteral("pos dia .005 M | A | B | C"));
    quickEntry_->setToolTip(
        QStringLiteral("A frame as text: pos dia .005 M | A | B | C, or |⌖|⌀.005Ⓜ|A|B|C|;\n"
                       "\";\" starts the lower segment of a composite frame. Enter takes it."));
    findings_ = place(new FindingLabel(this), "FrameFindings", 6, 95, 259, 34);
    findings_->setFont(pixelFont(10));
    findings_->setAccessibleName(QStringLiteral("Rule check"));

    // The More row takes the quick entry's place while the toggle is on.
    moreToggle_ = place(new QToolButton(this), "MoreToggle", 221, 70, 44, 22);
    moreToggle_->setText(tr("&More"));
    moreToggle_->setCheckable(true);
    // Alt+M reaches it; Tab goes on from the quick entry to the line.
    moreToggle_->setFocusPolicy(Qt::ClickFocus);
    moreRow_ = place(new QWidget(this), "MoreRow", 6, 70, 213, 22);
    auto *moreLayout = new QHBoxLayout(moreRow_);
    moreLayout->setContentsMargins(0, 0, 0, 0);
    moreLayout->setSpacing(4);
    moreEntries_ = field(moreRow_, "MoreEntries", 0, 0, 120, 22, "Tolerance entries");
    moreEntries_->setPlaceholderText(QStringLiteral("P 12 CZ ST /100"));
    moreDatums_ = field(moreRow_, "MoreDatums", 0, 0, 89, 22, "Datums");
    moreDatums_->setPlaceholderText(QStringLiteral("A-B | C"));
    moreLayout->addWidget(moreEntries_, 3);
    moreLayout->addWidget(moreDatums_, 2);
    moreRow_->hide();

    // The datum letters in the ordinary font; the modifiers copy the
    // condition list's items.
    for (PopupComboBox *c : datums_) {
        c->addItems(codemap::datum_items());
        c->setFont(letters);
        for (int i = 0; i < c->count(); ++i)
            c->setItemData(i, letters, Qt::FontRole);
        c->setMaxVisibleItems(c->count());
    }
    for (PopupComboBox *c : modifiers_)
        for (int i = 0; i < condition_->count(); ++i) {
            c->addItem(condition_->itemText(i));
            for (int role : {int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
                c->setItemData(i, condition_->itemData(i, role), role);
        }
    useSymbolFont(
        {symbol_, preset_, condition_, modifiers_[0], modifiers_[1], modifiers_[2], composite_});

    const auto announce = [this] { announceSelection(); };
    for (PopupComboBox *c : {symbol_, condition_, datums_[0], modifiers_[0], datums_[1],
                             modifiers_[1], datums_[2], modifiers_[2]})
        connect(c, &PopupComboBox::popupClosed, this, announce);
    connect(diameter_, &QCheckBox::toggled, this, announce);
    connect(composite_, &PopupComboBox::popupClosed, this,
            [this] { emit compositeSymbolChosen(selectedChar(composite_)); });
    connect(preset_, &PopupComboBox::popupClosed, this, &TolerancePage::presetChosen);
    connect(tolerance_, &QLineEdit::textChanged, this, &TolerancePage::toleranceEdited);
    connect(quickEntry_, &QLineEdit::returnPressed, this,
            [this] { emit calloutEntered(quickEntry_->text()); });
    // An edited callout is no longer the one refused.
    connect(quickEntry_, &QLineEdit::textEdited, this,
            [this] { findings_->showFindings(shownFindings_); });
    connect(moreToggle_, &QToolButton::toggled, this, [this](bool on) {
        moreRow_->setVisible(on);
        quickEntry_->setVisible(!on);
        if (on)
            moreEntries_->setFocus();
        if (!moreEntries_->text().trimmed().isEmpty() || !moreDatums_->text().trimmed().isEmpty())
            announceSelection();
    });
    for (QLineEdit *e : {moreEntries_, moreDatums_}) {
        connect(e, &QLineEdit::returnPressed, this, &TolerancePage::announceSelection);
        connect(e, &QLineEdit::textEdited, this,
                [this] { findings_->showFindings(shownFindings_); });
    }
    describeControls();
}

// What each control holds, for the controls whose items alone do not say it.
void TolerancePage::describeControls() {
    symbol_->setToolTip(tr("The characteristic: form, orientation, location, profile or runout"));
    tolerance_->setToolTip(tr("The tolerance value; digits and the point are framed as typed"));
    preset_->setToolTip(tr("A usual tolerance value for the field"));
    condition_->setToolTip(tr("The material condition or other modifier of the tolerance"));
    const QString order[] = {tr("primary"), tr("secondary"), tr("tertiary")};
    for (int n = 0; n < 3; ++n) {
        datums_[n]->setToolTip(tr("Datum %1, the %2 datum").arg(n + 1).arg(order[n]));
        modifiers_[n]->setToolTip(
            tr("The material condition or other modifier of datum %1").arg(n + 1));
    }
    composite_->setToolTip(tr("The composite symbol shared by the Top and Bottom lines"));
    moreToggle_->setToolTip(
        tr("More entries of the frame than the lists hold, in place of the quick entry"));
    moreEntries_->setToolTip(
        tr("Further entries of the tolerance cell in words: P 12, UZ +0.2, CZ, ST, /100.\n"
           "Enter takes them with the lists' selection; empty, the lists alone make the frame."));
    moreDatums_->setToolTip(tr("The datums in words, in place of the datum lists: A-B | C "
                               "makes a common datum A-B and datum C."));

    for (PopupComboBox *c : {symbol_, preset_, condition_, composite_})
        c->showNamesInList();
    showCharacteristicGroups(symbol_);
    showCharacteristicGroups(composite_);
    // I, O and Q stay in the datum lists, at their places, so a stored
    // selection keeps its letter; the standards exclude them as datum letters.
    const QBrush excluded = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int n = 0; n < 3; ++n) {
        modifiers_[n]->showNamesInList();
        datums_[n]->showNamesInList();
        for (const char *letter : {"I", "O", "Q"}) {
            const int i = datums_[n]->findText(QString::fromLatin1(letter));
            datums_[n]->setItemData(i, excluded, Qt::ForegroundRole);
            datums_[n]->setItemData(i, tr("excluded by the standards"), Qt::ToolTipRole);
        }
    }
}

FrameSelection TolerancePage::selection() const {
    FrameSelection sel;
    sel.symbol = selectedChar(symbol_);
    sel.dia = diameter_->isChecked();
    sel.tolerance = codemap::typed_tolerance(tolerance_->text());
    sel.condition = selectedChar(condition_);
    for (int n = 0; n < 3; ++n)
        sel.datums[n] = {selectedChar(datums_[n]), selectedChar(modifiers_[n])};
    return sel;
}

void TolerancePage::showSelection(const FrameSelection &frame, char16_t compositeSymbol) {
    // A list announces only what the user does; the check box and the field
    // announce every change, so they change in silence.
    const auto show = [](PopupComboBox *c, char16_t code) {
        selectText(c, code ? QString(QChar(code)) : QString());
    };
    show(symbol_, frame.symbol);
    show(condition_, frame.condition);
    for (int n = 0; n < 3; ++n) {
        show(datums_[n], frame.datums[n].letter);
        show(modifiers_[n], frame.datums[n].modifier);
    }
    show(composite_, compositeSymbol);
    {
        const QSignalBlocker quiet(diameter_);
        diameter_->setChecked(frame.dia);
    }
    const QString framed = codemap::convert_tolerance(frame.tolerance);
    if (tolerance_->text() != framed) {
        const QSignalBlocker quiet(tolerance_);
        tolerance_->setText(framed);
        tolerance_->setFocus();
    }
}

void TolerancePage::clearPreset() {
    preset_->setCurrentIndex(0);
}

void TolerancePage::setCompositeShown(bool shown) {
    compositeGroup_->setVisible(shown);
    const int left = shown ? compositeGroup_->geometry().right() + 6 : 6;
    for (QWidget *w : {static_cast<QWidget *>(quickEntry_), static_cast<QWidget *>(findings_)}) {
        QRect r = w->geometry();
        r.setLeft(left);
        w->setGeometry(r);
    }
    {
        QRect r = moreRow_->geometry();
        r.setLeft(left);
        moreRow_->setGeometry(r);
    }
}

void TolerancePage::showFindings(const std::vector<check::Finding> &findings) {
    shownFindings_ = findings;
    findings_->showFindings(findings);
}

void TolerancePage::showEntryError(const QString &message) {
    findings_->showMessage(message);
    if (!moreToggle_->isChecked())
        quickEntry_->setFocus();
}

void TolerancePage::entryTaken() {
    quickEntry_->setFocus();
    quickEntry_->selectAll();
}

void TolerancePage::focusQuickEntry() {
    if (moreToggle_->isChecked()) {
        // Only shown in place of the More row: the line keeps what it holds.
        const QSignalBlocker quiet(moreToggle_);
        moreToggle_->setChecked(false);
        moreRow_->hide();
        quickEntry_->show();
    }
    quickEntry_->setFocus(Qt::ShortcutFocusReason);
    quickEntry_->selectAll();
}

QList<QWidget *> TolerancePage::typingFields() const {
    return {tolerance_};
}

QWidget *TolerancePage::quickEntry() const {
    return quickEntry_;
}

QList<QWidget *> TolerancePage::tabChain() const {
    return {symbol_,       diameter_,     tolerance_,  preset_,       condition_,
            datums_[0],    modifiers_[0], datums_[1],  modifiers_[1], datums_[2],
            modifiers_[2], composite_,    quickEntry_, moreEntries_,  moreDatums_};
}

// Digits and the point become framed characters as they are typed; the
// caret stays after the character just typed.
void TolerancePage::toleranceEdited() {
    const int caret = tolerance_->cursorPosition();
    const QString text = tolerance_->text();
    const QString converted = text.isEmpty() || text == QStringLiteral(" ")
                                  ? QString()
                                  : codemap::convert_tolerance(text);
    {
        // The converted text is final: its own change needs no second rebuild.
        const QSignalBlocker quiet(tolerance_);
        tolerance_->setText(converted);
    }
    announceSelection();
    tolerance_->setFocus();
    tolerance_->setCursorPosition(caret);
    tolerance_->deselect();
}

void TolerancePage::presetChosen() {
    const QString preset = selectedText(preset_);
    // The empty item clears the field; when the field is empty already nothing changes.
    const bool blank = preset.isEmpty() || preset == QStringLiteral(" ");
    if (blank && tolerance_->text() == preset)
        return;
    {
        const QSignalBlocker quiet(tolerance_);
        tolerance_->setText(preset);
    }
    toleranceEdited();
}

bool TolerancePage::moreInUse() const {
    return moreToggle_->isChecked() &&
           (!moreEntries_->text().trimmed().isEmpty() || !moreDatums_->text().trimmed().isEmpty());
}

void TolerancePage::announceSelection() {
    if (moreInUse())
        buildWithMore();
    else
        emit selectionChanged(selection());
}

QString TolerancePage::moreWords() const {
    FrameCallout callout;
    callout.upper = selection();
    frame_model::Frame frame = frame_model::from_callout(callout);
    if (frame.segments.empty())
        frame.segments.emplace_back();
    const QString whole = frame_text::words(frame);
    frame.segments.front().datums.clear();
    QString words = frame_text::words(frame);
    const QString builderDatums = whole.mid(words.size());
    const QString entries = moreEntries_->text().simplified();
    if (!entries.isEmpty())
        words += u' ' + entries;
    const QString datums = moreDatums_->text().simplified();
    words += datums.isEmpty() ? builderDatums : QStringLiteral(" | ") + datums;
    return words.trimmed();
}

void TolerancePage::buildWithMore() {
    const QString words = moreWords();
    const frame_text::Result read = frame_text::read(words);
    if (!read.frame) {
        findings_->showMessage(tr("%1 in \u201C%2\u201D").arg(read.error, words));
        return;
    }
    // The composed frame empties the lists; they keep the user's choice, for the next change.
    const FrameSelection kept = selection();
    const char16_t composite = selectedChar(composite_);
    QWidget *focused = QApplication::focusWidget();
    emit entriesFrameBuilt(*read.frame);
    showSelection(kept, composite);
    if (focused)
        focused->setFocus();
}
