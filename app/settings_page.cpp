/*
 * Builds the Settings tab's widgets at fixed positions through the design helpers and turns user
 * edits into signals: the paste size as an int, the composite toggle and the chosen standard. The
 * show methods push values in under a QSignalBlocker, so showing a stored setting is not sent back
 * out as a new choice. refreshFontLabels hands the three font labels' current texts to
 * refresh_font_labels and writes back what it leaves in them. tabChain gives the order focus takes
 * through the three controls.
 */
#include "settings_page.h"

#include "codemap.h"
#include "design.h"
#include "list_selection.h"

#include <QSignalBlocker>

using namespace design;

SettingsPage::SettingsPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabItem5"));
    QGroupBox *sizeGroup = group(this, "GroupBox9", "Paste Font Size", 6, 3, 120, 57);
    sizeGroup->setTitle(tr("&Paste Font Size"));
    pasteSize_ = list(sizeGroup, "FontSizeCombo", 16, 22, 57, 22, "Paste font size");
    pasteSize_->addItems(codemap::font_size_items());
    // No item is chosen at first, so the size shows empty until a value is shown or picked.
    pasteSize_->setCurrentIndex(-1);
    label(this, "Label1", "Installed Font File Name:", 145, 9, 169, 15);
    fontFile_ = label(this, "FontFileNameLabel", "---", 151, 25, 226, 27);
    fontFile_->setWordWrap(true);
    fontFile_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fontFile_->setFont(pixelFont(10));
    fontVersion_ = label(this, "FontVersionLabel", "Font Version:", 145, 45, 202, 19);
    label(this, "Label5", "Embedding:", 146, 66, 120, 15);
    fontEmbedding_ = label(this, "FontEmbedLabel", "---", 159, 81, 202, 19);
    // Below the paste size's group, clear of its frame.
    compositeMode_ = place(new WrapCheckBox(QStringLiteral("&Image Only and Composite"), this),
                           "ImageOnly", 12, 63, 124, 36);
    compositeMode_->setAccessibleName(QStringLiteral("Image Only and Composite"));
    // The page's one free spot, clear of the labels' texts; its items are the
    // standards' own names, its caption above it at the right, clear of the
    // font's version, so the list does not read as the embedding.
    QLabel *standardCaption = label(this, "StandardLabel", "&Rule check:", 240, 45, 138, 16);
    standardCaption->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    standardCaption->setFont(pixelFont(10));
    standard_ = list(this, "StandardCombo", 240, 61, 138, 22, "Standard of the rule check");
    // The buddy lets the caption's "&R" shortcut move focus to the list.
    standardCaption->setBuddy(standard_);
    standard_->setToolTip(QStringLiteral("The standard the frames and welds are checked against"));
    // Each item carries its standard as int data; standardChosen casts it back and showStandard
    // finds the item by it.
    for (check::Standard st : {check::Standard::AsmeY14_5_2018, check::Standard::Iso1101})
        standard_->addItem(check::standard_name(st), QVariant::fromValue(int(st)));
    // The standards' names with their weld standards fit the box in the caption's size.
    standard_->setFont(pixelFont(9));
    dataFolder_ = label(this, "Label3", "---", 17, 101, 361, 32);
    dataFolder_->setFont(pixelFont(10));
    dataFolder_->setWordWrap(true);

    connect(pasteSize_, &QComboBox::currentIndexChanged, this, [this] {
        // The empty item, or no item at all, is sent as 0.
        emit pasteSizeChosen(hasText(pasteSize_) ? selectedText(pasteSize_).toInt() : 0);
    });
    connect(compositeMode_, &QCheckBox::toggled, this, &SettingsPage::compositeModeToggled);
    connect(standard_, &QComboBox::currentIndexChanged, this,
            [this] { emit standardChosen(check::Standard(standard_->currentData().toInt())); });
}

void SettingsPage::showPasteSize(int size) {
    const QSignalBlocker quiet(pasteSize_);
    if (size > 0)
        selectText(pasteSize_, QString::number(size));
}

void SettingsPage::showCompositeMode(bool on) {
    const QSignalBlocker quiet(compositeMode_);
    compositeMode_->setChecked(on);
}

void SettingsPage::showStandard(check::Standard standard) {
    const QSignalBlocker quiet(standard_);
    // A standard not in the list gives findData -1, which leaves no item chosen.
    standard_->setCurrentIndex(standard_->findData(int(standard)));
}

void SettingsPage::showDataFolder(const QString &folder) {
    dataFolder_->setText(QStringLiteral("Data folder= ") + folder);
}

void SettingsPage::refreshFontLabels(const FontFolders &folders) {
    // The labels start from the texts now shown, so any text refresh_font_labels does not set
    // keeps its old value.
    FontLabels labels{fontFile_->text(), fontVersion_->text(), fontEmbedding_->text()};
    refresh_font_labels(folders, labels);
    fontFile_->setText(labels.file_name);
    // The path may be longer than the label.
    fontFile_->setToolTip(labels.file_name);
    fontVersion_->setText(labels.version);
    fontEmbedding_->setText(labels.embed);
}

QList<QWidget *> SettingsPage::tabChain() const {
    return {pasteSize_, compositeMode_, standard_};
}
