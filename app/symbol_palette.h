// A page of palette buttons (Symbols or Symbols2): each button offers one
// symbol. The buttons are built on demand, so that start-up does not pay for them.
#pragma once

#include <QWidget>

class QToolButton;

class SymbolPalette : public QWidget {
    Q_OBJECT
public:
    // Page 0 is Symbols (SpeedButton1 … SpeedButton72), page 1 Symbols2
    // (SpeedButton73 … SpeedButton128).
    SymbolPalette(int page, QWidget *parent = nullptr);

    // Builds the buttons once.
    void buildButtons();
    // Where the buttons of both pages lie, before they are built.
    static QRect buttonExtent();

signals:
    void symbolChosen(char16_t code);

private:
    int page_;
    bool built_ = false;
};
