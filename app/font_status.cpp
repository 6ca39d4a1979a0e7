// The Settings page's font labels and the "Install Font" command.
#include "mainform.h"

#include "font_platform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

FontPlatform program_font_platform() {
    return font_platform(QCoreApplication::applicationDirPath());
}

void TMainForm::get_font_version(const QString &path) {
    FontLabels labels;
    labels.version = FontVersionLabel->text();
    labels.embed = FontEmbedLabel->text();
    ::get_font_version(path, labels);
    FontVersionLabel->setText(labels.version);
    FontEmbedLabel->setText(labels.embed);
}

void TMainForm::refresh_font_labels() {
    FontFileNameLabel->setText(get_font_filename(font_places.folders));
    // The path may be longer than the label.
    FontFileNameLabel->setToolTip(FontFileNameLabel->text());
    get_font_version(FontFileNameLabel->text());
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
