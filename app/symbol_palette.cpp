#include "symbol_palette.h"

#include "bundled_font.h"
#include "codemap.h"

#include <QToolButton>
#include <vector>

namespace {

struct PaletteRow {
    int page; // 0 Symbols, 1 Symbols2
    int y;
    std::vector<int> x;
    int width; // 0: each button reaches up to the next one
};

// The palette rows, in the order of the buttons' numbers.
const PaletteRow palette_rows[] = {
    {0, 4, {2, 26, 51, 76, 100, 125, 150, 175, 199, 224, 249, 273, 298, 323, 348}, 24},
    {0, 27, {2, 26, 51, 76, 100, 125, 150, 174, 199, 224, 249, 298, 323, 348}, 24},
    {0, 50, {2, 28, 55, 81, 108, 135, 161, 188, 214, 241, 268, 294, 321, 348}, 25},
    {0, 74, {2, 25, 49, 73, 97, 121, 145, 169, 192, 216, 240, 264, 288, 312, 336, 360}, 24},
    {0, 97, {1, 36, 62, 86, 110, 152, 176, 218, 242, 266, 294, 318, 342}, 24},
    {1, 4, {4, 30, 57, 84, 111, 138, 165, 191, 218, 245, 272, 299, 326, 355}, 27},
    {1, 30, {4, 30, 57, 84, 111, 138, 165, 192, 219, 246, 273, 300, 327, 355}, 0},
    {1, 54, {4, 31, 58, 85, 112, 139, 166, 193, 220, 247, 274, 301, 328, 356}, 0},
    {1, 80, {4, 31, 58, 85, 112, 139, 166, 194, 221, 248, 275, 302, 329, 357}, 0},
};

int buttonWidth(const PaletteRow &row, size_t k, int number) {
    if (number == 23 || number == 58 || number == 59)
        return 25;
    if (row.width != 0)
        return row.width;
    const int next = k + 1 < row.x.size() ? row.x[k + 1] - row.x[k] : 27;
    return qBound(25, next, 29);
}

} // namespace

SymbolPalette::SymbolPalette(int page, QWidget *parent) : QWidget(parent), page_(page) {
    setObjectName(page == 0 ? QStringLiteral("TabItem2") : QStringLiteral("TabItem3"));
}

QRect SymbolPalette::buttonExtent() {
    QRect extent;
    int number = 0;
    for (const PaletteRow &row : palette_rows)
        for (size_t k = 0; k < row.x.size(); ++k)
            extent |= QRect(row.x[k], row.y, buttonWidth(row, k, ++number), 22);
    return extent;
}

void SymbolPalette::buildButtons() {
    if (built_)
        return;
    built_ = true;
    std::vector<char16_t> codes;
    for (const auto *page : {&codemap::palette_symbols(), &codemap::palette_symbols2()})
        for (const auto &row : *page)
            codes.insert(codes.end(), row.begin(), row.end());

    int number = 0;
    for (const PaletteRow &row : palette_rows) {
        for (size_t k = 0; k < row.x.size(); ++k) {
            ++number;
            if (row.page != page_)
                continue;
            const char16_t code = codes[size_t(number - 1)];
            auto *b = new QToolButton(this);
            b->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
            b->setGeometry(row.x[k], row.y, buttonWidth(row, k, number), 22);
            b->setText(QString(QChar(code)));
            // The one wide symbol of the palettes fits its button only smaller.
            b->setFont(symbol_font(number == 60 ? 10 : 15));
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::NoFocus);
            const QString tip = codemap::meaning(code);
            b->setToolTip(tip);
            b->setAccessibleName(tip);
            connect(b, &QToolButton::clicked, this, [this, code] { emit symbolChosen(code); });
            // A child added to a page on show stays hidden unless told.
            b->show();
        }
    }
}
