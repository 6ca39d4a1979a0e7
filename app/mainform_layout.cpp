// The main window's controls, at the positions and sizes of its design
// (logical pixels, relative to the parent control).
#include "mainform.h"

#include "bundled_font.h"
#include "codemap.h"
#include "widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <iterator>

namespace {

// Sizes are in pixels rather than points, to match the pixel geometry of the layout.
QFont pixel_font(int px) {
    QFont f;
    f.setPixelSize(px);
    return f;
}

// Returns the same pointer with its own type, so the caller can go on setting it up; the geometry
// is relative to the parent.
template <class W> W *place(W *w, const char *name, int x, int y, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, width, height);
    return w;
}

QGroupBox *group(QWidget *parent, const char *name, const char *caption, int x, int y, int w,
                 int h) {
    auto *g = place(new QGroupBox(QString::fromLatin1(caption), parent), name, x, y, w, h);
    // The accessible name repeats the visible caption for screen readers.
    g->setAccessibleName(g->title());
    return g;
}

PopupComboBox *list(QWidget *parent, const char *name, int x, int y, int w, int h,
                    const char *accessible) {
    auto *c = place(new PopupComboBox(parent), name, x, y, w, h);
    c->setAccessibleName(QString::fromLatin1(accessible));
    // Sixteen items show before the popup scrolls.
    c->setMaxVisibleItems(16);
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption, int x, int w) {
    // All three buttons sit at y 245 with height 25; only x and width vary. The style sheet takes
    // its colours from palette roles, so it follows the current theme.
    auto *b = place(new QPushButton(QString::fromLatin1(caption), parent), name, x, 245, w, 25);
    b->setFont(pixel_font(14));
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: "
                                    "3px; background: palette(button); }"
                                    "QPushButton:pressed { background: palette(midlight); }"));
    return b;
}

QLineEdit *field(QWidget *parent, const char *name, int x, int y, int w, int h,
                 const char *accessible) {
    auto *e = place(new QLineEdit(parent), name, x, y, w, h);
    // Every field gets its accessible name and the shared length limit from this one place.
    e->setAccessibleName(QString::fromLatin1(accessible));
    limit_line_length(e);
    return e;
}

QLabel *label(QWidget *parent, const char *name, const char *text, int x, int y, int w, int h) {
    // Label text is read as UTF-8, while the other captions are read as Latin-1.
    auto *l = place(new QLabel(QString::fromUtf8(text), parent), name, x, y, w, h);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Fills a list whose items are symbols, each with its meaning as tooltip.
void fill_symbols(QComboBox *c, const QStringList &items) {
    c->addItems(items);
    for (int i = 0; i < items.size(); ++i) {
        QString tip;
        for (QChar ch : items[i])
            tip +=
                (tip.isEmpty() ? QString() : QStringLiteral(", ")) + codemap::meaning(ch.unicode());
        if (i == 0)
            tip = QStringLiteral("nothing chosen");
        c->setItemData(i, tip, Qt::ToolTipRole);
        c->setItemData(i, tip, Qt::AccessibleTextRole);
    }
}

// x holds one left edge per button; a width of 0 means each button's width is worked out by
// palette_button_width.
struct PaletteRowLayout {
    int page; // 0 Symbols, 1 Symbols2
    int y;
    std::vector<int> x;
    int width;
};

// The palette rows, in the order of the buttons' numbers.
const PaletteRowLayout palette_rows[] = {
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

// Buttons 23, 58 and 59 are always 25 wide; otherwise the row's fixed width applies. Only in rows
// with width 0 is the width the gap to the next button, kept between 25 and 29, with 27 for a
// row's last button. For example, the Symbols2 row at y 30 gives 30 − 4 = 26 for its first button,
// and 27 for the button at 355.
int palette_button_width(const PaletteRowLayout &row, size_t k, int number) {
    if (number == 23 || number == 58 || number == 59)
        return 25;
    if (row.width != 0)
        return row.width;
    // Rows of 25 to 29: each button reaches up to the next one.
    const int next = k + 1 < row.x.size() ? row.x[k + 1] - row.x[k] : 27;
    return qBound(25, next, 29);
}

// Where the palette buttons lie on their pages, before they are built.
QRect palette_extent() {
    // Follows the same walk and numbering as build_palettes, so the union matches the buttons
    // built later. The Symbols rows hold buttons 1 to 72 and the Symbols2 rows buttons 73 to 128;
    // page-relative rectangles of both pages go into one extent.
    QRect extent;
    int number = 0;
    for (const PaletteRowLayout &row : palette_rows)
        for (size_t k = 0; k < row.x.size(); ++k)
            extent |= QRect(row.x[k], row.y, palette_button_width(row, k, ++number), 22);
    return extent;
}

} // namespace

void TMainForm::build_controls() {
    Layout1 = new QWidget(this);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    // The central widget has a fixed 400 by 281 size; every control below is placed at fixed
    // coordinates inside it.
    Layout1->setFixedSize(400, 281);
    setCentralWidget(Layout1);

    SymbolTabControl = place(new TabControl(25, Layout1), "SymbolTabControl", 6, 7, 388, 157);
    const struct {
        QWidget **page;
        const char *name, *caption;
        int width;
    } pages[] = {{&TabItem1, "TabItem1", "Tolerance", 71},
                 {&TabItem2, "TabItem2", "Symbols", 65},
                 {&TabItem3, "TabItem3", "Symbols2", 71},
                 {&TabItem4, "TabItem4", "Weld", 47},
                 {&TabItem5, "TabItem5", "Settings", 63}};
    for (const auto &p : pages) {
        *p.page = new QWidget;
        (*p.page)->setObjectName(QString::fromLatin1(p.name));
        // Each page gets its own tab width, so the tabs keep fixed sizes.
        SymbolTabControl->addPage(*p.page, QString::fromLatin1(p.caption), p.width);
    }

    EditTabControl = place(new TabControl(24, Layout1), "EditTabControl", 6, 168, 388, 69);
    TopTabItem = new QWidget;
    TopTabItem->setObjectName(QStringLiteral("TopTabItem"));
    BottomTabItem = new QWidget;
    BottomTabItem->setObjectName(QStringLiteral("BottomTabItem"));
    EditTabControl->addPage(TopTabItem, QStringLiteral("Top"), 40);
    EditTabControl->addPage(BottomTabItem, QStringLiteral("Bottom"), 60);
    // The two lines lie on separate tab pages, so only the line of the current tab is visible.
    TopDisplayEdit = field(TopTabItem, "TopDisplayEdit", 8, 5, 373, 35, "Top line");
    BottomDisplayEdit = field(BottomTabItem, "BottomDisplayEdit", 7, 5, 374, 35, "Bottom line");
    for (QLineEdit *e : {TopDisplayEdit, BottomDisplayEdit})
        e->setFont(symbol_font(20));

    ClearButton = button(Layout1, "ClearButton", "Clear", 20, 80);
    ClipboardButton = button(Layout1, "ClipboardButton", "To Clipboard", 142, 115);
    CloseButton = button(Layout1, "CloseButton", "Close", 300, 80);

    // Tolerance page.
    GroupBox1 = group(TabItem1, "GroupBox1", "Symbol", 6, 10, 77, 53);
    SymbolCombobox = list(GroupBox1, "SymbolCombobox", 12, 20, 53, 22, "Characteristic symbol");
    fill_symbols(SymbolCombobox, codemap::symbol_items());

    GroupBox2 = group(TabItem1, "GroupBox2", "Tolerance", 88, 10, 177, 53);
    // The check box's caption is the diameter sign itself, drawn in the symbol font.
    DiaCheckbox = place(new QCheckBox(QString(QChar(codemap::diameter_sign)), GroupBox2),
                        "DiaCheckbox", 6, 18, 35, 19);
    DiaCheckbox->setFont(symbol_font(14));
    DiaCheckbox->setToolTip(QStringLiteral("diameter sign in the tolerance"));
    DiaCheckbox->setAccessibleName(QStringLiteral("Diameter"));
    ToleranceCombobox = list(GroupBox2, "ToleranceCombobox", 44, 18, 73, 22, "Preset tolerance");
    fill_symbols(ToleranceCombobox, codemap::tolerance_items());
    // Item i takes the (i−1)th entry of the seven-entry list: item 1 gets ".001" and item 7 gets
    // ".020". This needs the list to have at most eight items.
    for (int i = 1; i < ToleranceCombobox->count(); ++i) {
        const QString plain =
            QStringLiteral(".0%1").arg(QStringLiteral("01 02 04 05 10 15 20").split(u' ')[i - 1]);
        ToleranceCombobox->setItemData(i, plain, Qt::ToolTipRole);
        ToleranceCombobox->setItemData(i, plain, Qt::AccessibleTextRole);
    }
    // The field shares the list's left edge and top but is 54 wide against 73, and is raised above
    // it, so the list's right-hand 19 pixels, where its arrow is, stay exposed.
    ToleranceText = field(GroupBox2, "ToleranceText", 44, 18, 54, 22, "Tolerance");
    ToleranceText->setFont(symbol_font(14));
    ToleranceText->raise();
    ConditionCombobox = list(GroupBox2, "ConditionCombobox", 125, 18, 47, 22, "Material condition");
    fill_symbols(ConditionCombobox, codemap::condition_items());

    GroupBox3 = group(TabItem1, "GroupBox3", "Datums", 270, 10, 113, 109);
    Datum1Combobox = list(GroupBox3, "Datum1Combobox", 8, 18, 43, 22, "Datum 1");
    DatumCond1ComboBox = list(GroupBox3, "DatumCond1ComboBox", 58, 18, 47, 22, "Datum 1 modifier");
    Datum2Combobox = list(GroupBox3, "Datum2Combobox", 8, 48, 43, 22, "Datum 2");
    DatumCond2ComboBox = list(GroupBox3, "DatumCond2ComboBox", 58, 48, 47, 22, "Datum 2 modifier");
    Datum3Combobox = list(GroupBox3, "Datum3Combobox", 9, 77, 43, 22, "Datum 3");
    DatumCond3ComboBox = list(GroupBox3, "DatumCond3ComboBox", 58, 77, 47, 22, "Datum 3 modifier");

    // The composite group is built here but hidden by FormCreate.
    CompositeGroup = group(TabItem1, "CompositeGroup", "Composite", 6, 70, 84, 51);
    Composite = list(CompositeGroup, "Composite", 12, 20, 53, 22, "Composite symbol");
    fill_symbols(Composite, codemap::composite_items());

    // Weld page.
    GroupBox4 = group(TabItem4, "GroupBox4", "Front", 10, 8, 89, 51);
    WeldFrontCombo = list(GroupBox4, "WeldFrontCombo", 10, 18, 68, 22, "Front");
    fill_symbols(WeldFrontCombo, codemap::weld_front_items());
    GroupBox5 = group(TabItem4, "GroupBox5", "Type", 143, 8, 89, 51);
    WeldTypeCombo = list(GroupBox5, "WeldTypeCombo", 10, 18, 68, 22, "Weld type");
    fill_symbols(WeldTypeCombo, codemap::weld_type_items());
    GroupBox6 = group(TabItem4, "GroupBox6", "End", 272, 8, 89, 51);
    WeldEndCombo = list(GroupBox6, "WeldEndCombo", 10, 18, 68, 22, "End");
    fill_symbols(WeldEndCombo, codemap::weld_end_items());
    GroupBox7 = group(TabItem4, "GroupBox7", "Before", 10, 58, 98, 74);
    BeforeAbove = field(GroupBox7, "BeforeAbove", 13, 16, 73, 22, "Before, above the line");
    BeforeBelow = field(GroupBox7, "BeforeBelow", 12, 43, 73, 22, "Before, below the line");
    GroupBox8 = group(TabItem4, "GroupBox8", "After", 264, 58, 98, 74);
    AfterAbove = field(GroupBox8, "AfterAbove", 13, 16, 73, 22, "After, above the line");
    AfterBelow = field(GroupBox8, "AfterBelow", 13, 43, 73, 22, "After, below the line");

    // Settings page.
    GroupBox9 = group(TabItem5, "GroupBox9", "Paste Font Size", 6, 3, 120, 57);
    FontSizeCombo = list(GroupBox9, "FontSizeCombo", 16, 22, 57, 22, "Paste font size");
    FontSizeCombo->addItems(codemap::font_size_items());
    // With index -1 the list starts with no size chosen.
    FontSizeCombo->setCurrentIndex(-1);
    Label1 = label(TabItem5, "Label1", "Installed Font File Name:", 145, 9, 169, 15);
    FontFileNameLabel = label(TabItem5, "FontFileNameLabel", "---", 151, 25, 226, 27);
    FontFileNameLabel->setWordWrap(true);
    FontFileNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FontFileNameLabel->setFont(pixel_font(10));
    FontVersionLabel = label(TabItem5, "FontVersionLabel", "Font Version:", 145, 45, 202, 19);
    Label5 = label(TabItem5, "Label5", "Embedding:", 146, 66, 120, 15);
    FontEmbedLabel = label(TabItem5, "FontEmbedLabel", "---", 159, 81, 202, 19);
    ImageOnly = place(new WrapCheckBox(QStringLiteral("Image Only and Composite"), TabItem5),
                      "ImageOnly", 12, 56, 117, 49);
    ImageOnly->setAccessibleName(ImageOnly->text());
    Label3 = label(TabItem5, "Label3", "---", 17, 101, 361, 32);
    Label3->setFont(pixel_font(10));
    Label3->setWordWrap(true);

    // The palettes are built when one of their pages is first shown.
    SymbolTabControl->fitPages(palette_extent());
    // The tab order can be set only after every control in the chain exists.
    set_tab_order();
}

// Tab follows each page in reading order and ends in the current line, then
// the buttons below it; the preset list comes after the tolerance field it
// lies under. Controls of hidden pages and the hidden line are skipped.
void TMainForm::set_tab_order() {
    // "To Clipboard" is reached by Tab; a click leaves the focus in the line.
    ClipboardButton->setFocusPolicy(Qt::TabFocus);
    // The palette buttons are missing from the chain because they take no focus.
    QWidget *const chain[] = {SymbolTabControl->tabBar(),
                              SymbolCombobox,
                              DiaCheckbox,
                              ToleranceText,
                              ToleranceCombobox,
                              ConditionCombobox,
                              Datum1Combobox,
                              DatumCond1ComboBox,
                              Datum2Combobox,
                              DatumCond2ComboBox,
                              Datum3Combobox,
                              DatumCond3ComboBox,
                              Composite,
                              WeldFrontCombo,
                              WeldTypeCombo,
                              WeldEndCombo,
                              BeforeAbove,
                              BeforeBelow,
                              AfterAbove,
                              AfterBelow,
                              FontSizeCombo,
                              ImageOnly,
                              TopDisplayEdit,
                              BottomDisplayEdit,
                              ClearButton,
                              ClipboardButton,
                              CloseButton,
                              EditTabControl->tabBar()};
    // Each entry is linked to the one before it: 28 entries give 27 setTabOrder calls.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TMainForm::build_palettes() {
    // The non-empty check makes the build happen once, however often a palette page is shown.
    if (!SpeedButtons.empty())
        return;
    // Both pages' rows are joined in order, so button number n takes codes[n − 1]; together they
    // need at least 128 codes, one per position in palette_rows.
    std::vector<char16_t> codes;
    for (const auto *page : {&codemap::palette_symbols(), &codemap::palette_symbols2()})
        for (const auto &row : *page)
            codes.insert(codes.end(), row.begin(), row.end());

    int number = 0;
    for (const PaletteRowLayout &row : palette_rows) {
        // Page 0 rows go on the Symbols page and the others on Symbols2.
        QWidget *page = row.page == 0 ? TabItem2 : TabItem3;
        for (size_t k = 0; k < row.x.size(); ++k) {
            ++number;
            const char16_t code = codes[size_t(number - 1)];
            auto *b = new QToolButton(page);
            b->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
            b->setGeometry(row.x[k], row.y, palette_button_width(row, k, number), 22);
            b->setText(QString(QChar(code)));
            // Button 60 uses a 10 pixel font; every other button uses 15.
            b->setFont(symbol_font(number == 60 ? 10 : 15));
            b->setAutoRaise(true);
            // Taking no focus keeps the keyboard focus in the line while a symbol is clicked.
            b->setFocusPolicy(Qt::NoFocus);
            const QString tip = codemap::meaning(code);
            b->setToolTip(tip);
            b->setAccessibleName(tip);
            // The lambda captures its own button, so the handler inserts that button's text.
            connect(b, &QToolButton::clicked, this, [this, b] { SpeedButton1Click(b); });
            // A child added to a page on show stays hidden unless told.
            b->show();
            SpeedButtons.push_back(b);
        }
    }
}

void TMainForm::build_menu() {
    MenuItem1 = menuBar()->addMenu(QStringLiteral("&Sorvik Wizard"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    SavePictureItem = MenuItem1->addAction(QStringLiteral("Save Picture…"));
    SavePictureItem->setObjectName(QStringLiteral("SavePictureItem"));
    // The platform's standard Save and Quit shortcuts are used; the Quit role lets Qt move the
    // item where the platform expects it.
    SavePictureItem->setShortcut(QKeySequence::Save);
    MenuItem2 = MenuItem1->addAction(QStringLiteral("About"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    MenuItem4 = MenuItem1->addAction(QStringLiteral("Quit"));
    MenuItem4->setObjectName(QStringLiteral("MenuItem4"));
    MenuItem4->setShortcut(QKeySequence::Quit);
    MenuItem4->setMenuRole(QAction::QuitRole);
    MenuItem5 = MenuItem1->addAction(QStringLiteral("Install Font"));
    MenuItem5->setObjectName(QStringLiteral("MenuItem5"));
}
