// The Companions page: the symbols that stand beside a frame (a datum feature
// symbol, a datum target, a basic dimension, a surface texture symbol), each
// built from a few fields or typed whole in its quick entry, and the rule
// check's findings. It announces every change as one Companion.
#pragma once

#include "companion.h"
#include "frame_check.h"

#include <QWidget>

class FindingLabel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;

class CompanionPage : public QWidget {
    Q_OBJECT
public:
    explicit CompanionPage(QWidget *parent = nullptr);

    // Shows a companion without announcing it.
    void showCompanion(const Companion &companion);
    void showFindings(const std::vector<check::Finding> &findings);
    QList<QWidget *> tabChain() const;
    // The fields typed into: each pause in typing is one step to undo.
    QList<QWidget *> typingFields() const;
    // The page's own quick entry, whose Ctrl+Z is the document's.
    QLineEdit *quickEntry() const { return entry_; }

signals:
    void companionChanged(const Companion &companion);

private:
    QString words() const;
    void fieldsChanged();
    void entryTaken();

    QComboBox *kind_;
    QLineEdit *entry_;
    QStackedWidget *forms_;
    QLineEdit *datumLetter_;
    QCheckBox *openTriangle_;
    QLineEdit *targetLabel_, *targetSize_;
    QCheckBox *targetDia_, *targetPoint_, *targetMovable_;
    QLineEdit *basicValue_;
    QCheckBox *basicDia_;
    QComboBox *process_, *lay_;
    QLineEdit *requirements_[2], *method_, *allowance_;
    QCheckBox *allAround_, *microinch_;
    FindingLabel *findings_;
};
