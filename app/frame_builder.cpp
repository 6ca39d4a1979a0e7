// The Tolerance page: rebuilding the feature control frame from its controls.
#include "mainform.h"

#include "bundled_font.h"
#include "codemap.h"
#include "frame.h"
#include "list_routines.h"
#include "widgets.h"

#include <QCheckBox>
#include <QLineEdit>

void TMainForm::write_preview() {
    if (!form_ready || restoring_tab)
        return;
    FrameSelection sel;
    sel.symbol = get_char(SymbolCombobox);
    sel.dia = DiaCheckbox->isChecked();
    sel.tolerance = ToleranceText->text();
    sel.condition = get_char(ConditionCombobox);
    const PopupComboBox *datums[3][2] = {{Datum1Combobox, DatumCond1ComboBox},
                                         {Datum2Combobox, DatumCond2ComboBox},
                                         {Datum3Combobox, DatumCond3ComboBox}};
    for (int n = 0; n < 3; ++n)
        sel.datums[n] = {get_char(datums[n][0]), get_char(datums[n][1])};
    const QString frame = compose_frame(sel);

    QLineEdit *edit = line_edit(current_line());
    edit->setText(frame);
    setting_focus = true;
    edit->setFocus();
    setting_focus = false;
    edit->setCursorPosition(int(frame.size()));
    edit->deselect();
    put_in_clipboard();
}

void TMainForm::do_tolerance() {
    const int caret = ToleranceText->cursorPosition();
    const QString text = ToleranceText->text();
    const QString converted = text.isEmpty() || text == QStringLiteral(" ")
                                  ? QString()
                                  : codemap::convert_tolerance(text);
    ToleranceText->setText(converted);
    write_preview();
    ToleranceText->setFocus();
    ToleranceText->setText(converted);
    ToleranceText->setCursorPosition(caret);
    ToleranceText->deselect();
}

void TMainForm::SymbolComboboxClosePopup() {
    write_preview();
}

void TMainForm::DiaCheckboxChange() {
    write_preview();
}

void TMainForm::ToleranceTextChangeTracking() {
    do_tolerance();
}

void TMainForm::ToleranceComboboxChange() {
    if (setting_focus)
        return;
    const QString preset = get_text(ToleranceCombobox);
    ToleranceText->setText(preset);
    if (!preset.isEmpty() && preset != QStringLiteral(" "))
        do_tolerance();
}

void TMainForm::set_datum_boxes() {
    QFont letters = Datum1Combobox->font();
    letters.setPixelSize(14);
    for (PopupComboBox *c : {Datum1Combobox, Datum2Combobox, Datum3Combobox}) {
        c->addItems(codemap::datum_items());
        c->setFont(letters);
        for (int i = 0; i < c->count(); ++i)
            c->setItemData(i, letters, Qt::FontRole);
        c->setMaxVisibleItems(c->count());
    }

    const QFont symbols = symbol_font(14);
    for (PopupComboBox *c : {DatumCond1ComboBox, DatumCond2ComboBox, DatumCond3ComboBox}) {
        for (int i = 0; i < ConditionCombobox->count(); ++i) {
            c->addItem(ConditionCombobox->itemText(i));
            for (int role : {int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
                c->setItemData(i, ConditionCombobox->itemData(i, role), role);
        }
    }
    for (PopupComboBox *c : {SymbolCombobox, ToleranceCombobox, ConditionCombobox,
                             DatumCond1ComboBox, DatumCond2ComboBox, DatumCond3ComboBox, Composite,
                             WeldFrontCombo, WeldTypeCombo, WeldEndCombo}) {
        c->setFont(symbols);
        for (int i = 0; i < c->count(); ++i)
            c->setItemData(i, symbols, Qt::FontRole);
    }
}
