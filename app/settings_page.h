// The Settings page: the paste size, composite mode, the standard of the
// rule check, the font status and the data folder.
#pragma once

#include "font_status.h"
#include "frame_check.h"

#include <QWidget>

class QLabel;
class PopupComboBox;
class WrapCheckBox;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr);

    // These show a value without announcing it.
    void showPasteSize(int size);
    void showCompositeMode(bool on);
    void showStandard(check::Standard standard);
    void showDataFolder(const QString &folder);
    void refreshFontLabels(const FontFolders &folders);

    QList<QWidget *> tabChain() const;

signals:
    void pasteSizeChosen(int size); // 0 for the empty item
    void compositeModeToggled(bool on);
    void standardChosen(check::Standard standard);

private:
    PopupComboBox *pasteSize_, *standard_;
    WrapCheckBox *compositeMode_;
    QLabel *fontFile_, *fontVersion_, *fontEmbedding_, *dataFolder_;
};
