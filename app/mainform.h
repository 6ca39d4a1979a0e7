// The main window: both symbol lines, the five pages of builders and palettes,
// and every handler that acts on them.
#pragma once

#include "font_status.h"
#include "linestore.h"
#include "renderer.h"

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TAboutBox;
class PopupComboBox;
class TabControl;
class WrapCheckBox;

// The font folders and install action for this program on this platform.
FontPlatform program_font_platform();

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);

    // Flags that cut short the nested change events raised by the program's own changes.
    bool form_ready = false;
    bool setting_focus = false;
    bool restoring_tab = false;

    QString data_folder;
    LineStore line_store;

    // Controls outside the pages.
    QWidget *Layout1;
    TabControl *SymbolTabControl;
    QWidget *TabItem1, *TabItem2, *TabItem3, *TabItem4, *TabItem5;
    TabControl *EditTabControl;
    QWidget *TopTabItem, *BottomTabItem;
    QLineEdit *TopDisplayEdit, *BottomDisplayEdit;
    QPushButton *ClearButton, *ClipboardButton, *CloseButton;

    // Tolerance page.
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *CompositeGroup;
    PopupComboBox *SymbolCombobox, *ToleranceCombobox, *ConditionCombobox;
    QCheckBox *DiaCheckbox;
    QLineEdit *ToleranceText;
    PopupComboBox *Datum1Combobox, *DatumCond1ComboBox, *Datum2Combobox, *DatumCond2ComboBox,
        *Datum3Combobox, *DatumCond3ComboBox;
    PopupComboBox *Composite;
    QImage Image1;      // the renderer's drawing surface; never shown
    QImage Image1Spare; // the previous picture, drawn over next while the clipboard holds Image1

    // Symbols and Symbols2 pages: SpeedButton1 ... SpeedButton128, built
    // when either page is first shown, so that start-up does not pay for them.
    std::vector<QToolButton *> SpeedButtons;

    // Weld page.
    QGroupBox *GroupBox4, *GroupBox5, *GroupBox6, *GroupBox7, *GroupBox8;
    PopupComboBox *WeldFrontCombo, *WeldTypeCombo, *WeldEndCombo;
    QLineEdit *BeforeAbove, *BeforeBelow, *AfterAbove, *AfterBelow;

    // Settings page.
    QGroupBox *GroupBox9;
    PopupComboBox *FontSizeCombo;
    QLabel *Label1, *FontFileNameLabel, *FontVersionLabel, *Label5, *FontEmbedLabel, *Label3;
    WrapCheckBox *ImageOnly;

    // Menu.
    QMenu *MenuItem1;
    QAction *MenuItem2, *MenuItem4, *MenuItem5;

    // Created once with the main window, shown by "About".
    TAboutBox *AboutBox = nullptr;

    // The line that builders and palette buttons act on: 0 Top, 1 Bottom.
    int current_line() const;
    QLineEdit *line_edit(int line) const;

    // Start-up and window.
    void FormCreate();
    void FormActivate();
    void FormShow() {}
    void FormClose();
    void stay_on_top();

    // Menu and buttons.
    void MenuItem2Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void CloseButtonClick();
    void ClipboardButtonClick();
    void ClearButtonClick();
    void FontSizeComboChange();
    void SpeedButton1Click(QToolButton *button);
    void TopDisplayEditClick();
    void BottomDisplayEditClick();
    void TopDisplayEditKeyUp();
    void BottomDisplayEditKeyUp();

    // Publishing.
    void put_in_clipboard();
    void put_image_in_clipboard();
    int paste_size() const; // the chosen paste font size, 0 when none is chosen
    // What the picture shows now; the composite layout only when `composite`.
    RenderInput picture_input(bool composite) const;

    // "Save Picture…": asks for a file (by a dialog unless a test sets
    // picture_file_chooser) and writes the picture of both lines, reporting a
    // failure through drop_message.
    QAction *SavePictureItem = nullptr;
    std::function<QString()> picture_file_chooser;
    void SavePictureItemClick();
    QString choose_picture_file();
    bool save_picture(const QString &path);

    // Font status and installation: the font folders and install action, and
    // what shows the message box (a modal box unless a test sets it).
    FontPlatform font_places = program_font_platform();
    std::function<void(const QString &text)> message_presenter;
    void refresh_font_labels();
    void install_font();
    void drop_message(const QString &title, const QString &text);

    // Settings: the file in the data folder. save_settings says on standard
    // error why a file was not written and returns false.
    static inline const QString settings_file_name = QStringLiteral("SorvikWizard.ini");
    QString settings_path() const;
    void load_settings();
    bool save_settings();

    // Frame builder.
    void write_preview();
    void do_tolerance();
    void set_datum_boxes();
    void SymbolComboboxClosePopup();
    void ToleranceComboboxChange();
    void DiaCheckboxChange();
    void ToleranceTextChangeTracking();

    // Line store and composite mode.
    void store_tab(int line);
    void restore_tab(int line);
    void display_tab(int line);
    void clear_all_items();
    void set_composite();
    void EditTabControlChange();
    void ImageOnlyChange();
    void SymbolTabControlChange();

    // Weld builder.
    void write_weld_preview();
    void WeldTypeComboClosePopup();
    void WeldFrontComboChange() {}
    bool BeforeAboveKeyDown(QLineEdit *field, QKeyEvent *event);
    void BeforeBelowKeyUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build_controls();
    void build_palettes();
    void build_menu();
    void connect_events();
    void set_tab_order();
    void focus_current_line();
    void edit_click(QLineEdit *edit);
    void edited_without_keys(QLineEdit *edit);
    bool centred_ = false;
    bool key_held_ = false; // between a key's press and release in a line or weld field
};
