// The Tolerance page: the frame builder's lists, check box and tolerance
// field, and the composite symbol's list. It shows a selection and announces
// the user's changes as one FrameSelection.
#pragma once

#include "frame.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class PopupComboBox;

class TolerancePage : public QWidget {
    Q_OBJECT
public:
    explicit TolerancePage(QWidget *parent = nullptr);

    FrameSelection selection() const;
    // Shows a line's selection and the composite symbol without announcing
    // them. A tolerance that differs from the field's takes the focus to the
    // field, as an edit of the field does.
    void showSelection(const FrameSelection &frame, const QString &compositeSymbol);
    // Clear puts the preset list back on its empty item too.
    void clearPreset();
    void setCompositeShown(bool shown);
    // The page's controls in Tab order.
    QList<QWidget *> tabChain() const;

signals:
    void selectionChanged(const FrameSelection &frame);
    void compositeSymbolChosen(const QString &symbol);

private:
    void toleranceEdited();
    void presetChosen();

    PopupComboBox *symbol_, *preset_, *condition_, *composite_;
    PopupComboBox *datums_[3], *modifiers_[3];
    QCheckBox *diameter_;
    QLineEdit *tolerance_;
    QWidget *compositeGroup_;
};
