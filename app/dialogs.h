// The window's two modal questions and messages, behind one interface so
// that tests can answer them.
#pragma once

#include <QString>

class QWidget;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The file to save the picture in, asked by a file dialog; empty when cancelled.
    virtual QString pictureFile(QWidget *window);
    // A modal message box over the window: a title line, a line feed and the detail.
    virtual void message(QWidget *window, const QString &text);

private:
    QString pictureFolder_; // where the last picture was saved; the home folder at first
};
