// Reading a drop-down list's selection.
#pragma once

#include <QComboBox>

// Whether the list has a selected item with a non-empty text.
inline bool hasText(const QComboBox *c) {
    return c->currentIndex() >= 0 && !c->currentText().isEmpty();
}

// The selected item's text; empty when nothing is selected.
inline QString selectedText(const QComboBox *c) {
    return c->currentIndex() >= 0 ? c->currentText() : QString();
}

// The first character of the selected item's text; U+0000 when there is none.
inline char16_t selectedChar(const QComboBox *c) {
    const QString t = selectedText(c);
    return t.isEmpty() ? char16_t(0) : t.front().unicode();
}

// Selects the first item whose text is `text`, or nothing when none matches.
inline void selectText(QComboBox *c, const QString &text) {
    c->setCurrentIndex(c->findText(text, Qt::MatchExactly));
}
