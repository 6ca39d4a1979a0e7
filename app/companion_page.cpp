#include "companion_page.h"

#include "companion_text.h"
#include "design.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <memory>

using namespace design;

namespace {

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, int x, int y,
                    int w) {
    auto *box = place(new QCheckBox(caption, parent), name, x, y, w, 22);
    return box;
}

// The words of one surface requirement, as the text form writes it.
QString requirement_words(const SurfaceRequirement &q) {
    SurfaceTexture alone;
    alone.requirements = {q};
    return text_form::companion_text(alone).mid(QStringLiteral("surface ").size());
}

} // namespace

CompanionPage::CompanionPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CompanionPage"));
    kind_ = place(new QComboBox(this), "CompanionKind", 6, 6, 130, 22);
    kind_->addItems(
        {tr("Datum feature"), tr("Datum target"), tr("Basic dimension"), tr("Surface texture")});
    kind_->setToolTip(tr("Which symbol beside a frame to build"));
    entry_ = field(this, "CompanionEntry", 142, 6, 232, 22, "Quick entry");
    entry_->setPlaceholderText(QStringLiteral("surface removal Ra 0.8 lay ⊥"));
    entry_->setToolTip(tr("A symbol as text: datum A, target A1 dia 6, basic 25.4,\n"
                          "surface removal Ra 0.8 lay ⊥. Enter takes it."));

    forms_ = place(new QStackedWidget(this), "CompanionForms", 0, 32, 380, 62);

    auto *datum = new QWidget;
    label(datum, "DatumLetterLabel", "Letter", 6, 4, 40, 22)->setText(tr("Letter"));
    datumLetter_ = field(datum, "DatumLetter", 50, 4, 40, 22, "Datum letter");
    datumLetter_->setText(QStringLiteral("A"));
    datumLetter_->setToolTip(tr("The datum letter: A to Z but I, O and Q; AA once they run out"));
    openTriangle_ = checkBox(datum, "OpenTriangle", tr("Open triangle"), 100, 4, 120);
    openTriangle_->setToolTip(tr("An open triangle on the feature instead of a filled one"));

    auto *target = new QWidget;
    label(target, "TargetLabelLabel", "Label", 6, 4, 40, 22)->setText(tr("Label"));
    targetLabel_ = field(target, "TargetLabel", 50, 4, 50, 22, "Datum target label");
    targetLabel_->setText(QStringLiteral("A1"));
    targetLabel_->setToolTip(tr("The datum letter and the target's number: A1, B2"));
    targetDia_ = checkBox(target, "TargetDiameter", QStringLiteral("⌀"), 110, 4, 40);
    targetDia_->setToolTip(tr("The target area is a circle of this diameter"));
    label(target, "TargetSizeLabel", "Size", 156, 4, 40, 22)->setText(tr("Size"));
    targetSize_ = field(target, "TargetSize", 196, 4, 70, 22, "Target size");
    targetSize_->setToolTip(tr("The target area's size: 6, or 10x20 for a rectangle; empty for a "
                               "point or a line"));
    targetPoint_ = checkBox(target, "TargetPoint", tr("Point"), 6, 30, 80);
    targetPoint_->setToolTip(tr("A target point: the cross on the feature, led to the circle"));
    targetMovable_ = checkBox(target, "TargetMovable", tr("Movable"), 90, 30, 100);
    targetMovable_->setToolTip(
        tr("A movable datum target: the circle comes to a point where the leader meets it"));

    auto *basic = new QWidget;
    basicDia_ = checkBox(basic, "BasicDiameter", QStringLiteral("⌀"), 6, 4, 40);
    basicDia_->setToolTip(tr("A diameter"));
    label(basic, "BasicValueLabel", "Value", 50, 4, 40, 22)->setText(tr("Value"));
    basicValue_ = field(basic, "BasicValue", 94, 4, 90, 22, "Basic dimension");
    basicValue_->setText(QStringLiteral("25.4"));
    basicValue_->setToolTip(tr("The theoretically exact value: 25.4, .750, 30°"));

    auto *surface = new QWidget;
    process_ = place(new QComboBox(surface), "SurfaceProcess", 6, 4, 100, 22);
    process_->addItems({tr("Any process"), tr("Removal"), tr("No removal")});
    process_->setToolTip(tr("Material removal: any process, required or prohibited"));
    requirements_[0] = field(surface, "SurfaceFirst", 110, 4, 100, 22, "First requirement");
    requirements_[0]->setText(QStringLiteral("Ra 0.8"));
    requirements_[0]->setToolTip(tr("The first requirement under the bar: Ra 0.8, U Rz 6.3, "
                                    "Ra 3.2 max"));
    requirements_[1] = field(surface, "SurfaceSecond", 214, 4, 100, 22, "Second requirement");
    requirements_[1]->setToolTip(tr("A second requirement under the first: L Rz 1.6"));
    lay_ = place(new QComboBox(surface), "SurfaceLay", 318, 4, 56, 22);
    lay_->addItem(QString());
    for (char16_t sign : lay_signs)
        lay_->addItem(QString(QChar(sign)));
    lay_->setToolTip(tr("The lay: = ⊥ X M C R P"));
    method_ = field(surface, "SurfaceMethod", 6, 32, 104, 22, "Production method");
    method_->setPlaceholderText(tr("method"));
    method_->setToolTip(tr("The production method, over the bar: ground, milled"));
    allowance_ = field(surface, "SurfaceAllowance", 114, 32, 44, 22, "Machining allowance");
    allowance_->setPlaceholderText(tr("allow."));
    allowance_->setToolTip(tr("The machining allowance, left of the symbol"));
    allAround_ = checkBox(surface, "SurfaceAllAround", tr("All around"), 164, 32, 100);
    allAround_->setToolTip(tr("The requirement holds all around the outline"));
    microinch_ = checkBox(surface, "SurfaceMicroinch", QStringLiteral("µin"), 270, 32, 60);
    microinch_->setToolTip(tr("Values in microinches (ASME); ISO gives micrometres"));

    for (QWidget *form : {datum, target, basic, surface})
        forms_->addWidget(form);

    findings_ = place(new FindingLabel(this), "CompanionFindings", 6, 96, 368, 30);
    findings_->setFont(pixelFont(10));
    findings_->setAccessibleName(QStringLiteral("Rule check"));

    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int index) {
        forms_->setCurrentIndex(index);
        fieldsChanged();
    });
    for (QLineEdit *e : {datumLetter_, targetLabel_, targetSize_, basicValue_, requirements_[0],
                         requirements_[1], method_, allowance_})
        connect(e, &QLineEdit::textEdited, this, &CompanionPage::fieldsChanged);
    for (QCheckBox *c : {openTriangle_, targetDia_, targetPoint_, targetMovable_, basicDia_,
                         allAround_, microinch_})
        connect(c, &QCheckBox::toggled, this, &CompanionPage::fieldsChanged);
    for (QComboBox *c : {process_, lay_})
        connect(c, &QComboBox::currentIndexChanged, this, &CompanionPage::fieldsChanged);
    connect(entry_, &QLineEdit::returnPressed, this, &CompanionPage::entryTaken);
}

QList<QWidget *> CompanionPage::typingFields() const {
    return {datumLetter_,     targetLabel_,     targetSize_, basicValue_,
            requirements_[0], requirements_[1], method_,     allowance_};
}

// The page's fields in the text form's words: one reading gives the value.
QString CompanionPage::words() const {
    QStringList w;
    switch (kind_->currentIndex()) {
    case 0:
        w << QStringLiteral("datum") << datumLetter_->text();
        if (openTriangle_->isChecked())
            w << QStringLiteral("open");
        break;
    case 1:
        w << QStringLiteral("target") << targetLabel_->text();
        if (targetPoint_->isChecked())
            w << QStringLiteral("point");
        if (targetDia_->isChecked())
            w << QStringLiteral("dia");
        w << targetSize_->text();
        if (targetMovable_->isChecked())
            w << QStringLiteral("movable");
        break;
    case 2:
        w << QStringLiteral("basic");
        if (basicDia_->isChecked())
            w << QStringLiteral("dia");
        w << basicValue_->text();
        break;
    default:
        w << QStringLiteral("surface");
        if (process_->currentIndex() == 1)
            w << QStringLiteral("removal");
        else if (process_->currentIndex() == 2)
            w << QStringLiteral("no-removal");
        w << requirements_[0]->text() << requirements_[1]->text();
        if (microinch_->isChecked())
            w << QStringLiteral("uin");
        if (lay_->currentIndex() > 0)
            w << QStringLiteral("lay") << lay_->currentText();
        if (allAround_->isChecked())
            w << QStringLiteral("all-around");
        if (!allowance_->text().trimmed().isEmpty())
            w << QStringLiteral("allowance") << allowance_->text();
        w << method_->text();
    }
    return w.join(u' ');
}

void CompanionPage::fieldsChanged() {
    const text_form::CompanionResult read = text_form::read_companion(words());
    if (!read.companion) {
        // Columns count in the page's own words, which the drafter never saw.
        findings_->showMessage(
            QString(read.error).remove(QRegularExpression(QStringLiteral(" at column \\d+$"))));
        return;
    }
    emit companionChanged(*read.companion);
}

void CompanionPage::entryTaken() {
    const text_form::CompanionResult read = text_form::read_companion(entry_->text());
    if (!read.companion) {
        findings_->showMessage(read.error);
        return;
    }
    showCompanion(*read.companion);
    emit companionChanged(*read.companion);
}

void CompanionPage::showCompanion(const Companion &companion) {
    const QList<QObject *> controls{
        kind_,       datumLetter_, openTriangle_, targetLabel_, targetSize_,      targetDia_,
        basicValue_, basicDia_,    process_,      lay_,         requirements_[0], requirements_[1],
        method_,     allowance_,   allAround_,    microinch_,   targetPoint_,     targetMovable_};
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QObject *c : controls)
        quiet.push_back(std::make_unique<QSignalBlocker>(c));
    kind_->setCurrentIndex(int(companion.index()));
    forms_->setCurrentIndex(int(companion.index()));
    if (const auto *d = std::get_if<DatumFeature>(&companion)) {
        datumLetter_->setText(d->letters);
        openTriangle_->setChecked(d->open);
    } else if (const auto *t = std::get_if<DatumTarget>(&companion)) {
        targetLabel_->setText(t->letters + t->number);
        targetDia_->setChecked(t->dia);
        targetSize_->setText(t->size);
        targetPoint_->setChecked(t->point);
        targetMovable_->setChecked(t->movable);
    } else if (const auto *b = std::get_if<BasicDimension>(&companion)) {
        basicDia_->setChecked(b->dia);
        basicValue_->setText(b->value);
    } else if (const auto *s = std::get_if<SurfaceTexture>(&companion)) {
        process_->setCurrentIndex(int(s->process));
        for (std::size_t i = 0; i < 2; ++i)
            requirements_[i]->setText(
                i < s->requirements.size() ? requirement_words(s->requirements[i]) : QString());
        lay_->setCurrentIndex(s->lay.isEmpty() ? 0 : lay_->findText(s->lay));
        method_->setText(s->method);
        allowance_->setText(s->allowance);
        allAround_->setChecked(s->all_around);
        microinch_->setChecked(s->microinch);
    }
}

void CompanionPage::showFindings(const std::vector<check::Finding> &findings) {
    findings_->showFindings(findings);
}

QList<QWidget *> CompanionPage::tabChain() const {
    return {kind_,       entry_,      datumLetter_,     openTriangle_,    targetLabel_,
            targetDia_,  targetSize_, targetPoint_,     targetMovable_,   basicDia_,
            basicValue_, process_,    requirements_[0], requirements_[1], lay_,
            method_,     allowance_,  allAround_,       microinch_};
}
