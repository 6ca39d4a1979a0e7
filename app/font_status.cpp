// The Settings page's font labels and the "Install Font" command.
#include "mainform.h"

#include "font_platform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

FontPlatform program_font_platform() {
    return font_platform(QCoreApplication::applicationDirPath());
}

void TMainForm::refresh_font_labels() {
    FontLabels labels{FontFileNameLabel->text(), FontVersionLabel->text(), FontEmbedLabel->text()};
    ::refresh_font_labels(font_places.folders, labels);
    FontFileNameLabel->setText(labels.file_name);
    // The path may be longer than the label.
    FontFileNameLabel->setToolTip(labels.file_name);
    FontVersionLabel->setText(labels.version);
    FontEmbedLabel->setText(labels.embed);
}

void TMainForm::install_font() {
    const FontMessage message = ::install_font(font_places);
    drop_message(message.title, message.text);
    refresh_font_labels();
}

void TMainForm::drop_message(const QString &title, const QString &text) {
    const QString shown = message_box_text({title, text});
    if (message_presenter) {
        message_presenter(shown);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), shown, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("drop_message"));
    box.exec();
}
