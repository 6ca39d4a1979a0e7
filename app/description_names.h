// From the names of the program's design to the code: every control keeps its
// design name as objectName; every routine, record and flag of the design is
// found here by its name. One row per name, in the order of the design's parts.
#pragma once

namespace description {

struct Name {
    const char *name; // as the design calls it
    const char *code; // where it is: class, member, function or file
};

// Controls: each is found with findChild by this objectName.
inline constexpr Name controls[] = {
    {"TMainForm", "MainWindow (app/main_window.h)"},
    {"Layout1", "MainWindow: the client area"},
    {"SymbolTabControl", "MainWindow::pages_"},
    {"TabItem1", "TolerancePage (app/tolerance_page.h)"},
    {"TabItem2", "SymbolPalette, page 0 (app/symbol_palette.h)"},
    {"TabItem3", "SymbolPalette, page 1"},
    {"TabItem4", "WeldPage (app/weld_page.h)"},
    {"TabItem5", "SettingsPage (app/settings_page.h)"},
    {"EditTabControl", "LineTabs (app/line_tabs.h)"},
    {"TopTabItem", "LineTabs: the Top tab's page"},
    {"BottomTabItem", "LineTabs: the Bottom tab's page"},
    {"TopDisplayEdit", "LineTabs::edit(Line::Top)"},
    {"BottomDisplayEdit", "LineTabs::edit(Line::Bottom)"},
    {"ClearButton", "MainWindow::clear"},
    {"ClipboardButton", "MainWindow: To Clipboard, SymbolDocument::publish"},
    {"CloseButton", "MainWindow: closes the window"},
    {"GroupBox1", "TolerancePage: the Symbol group"},
    {"SymbolCombobox", "TolerancePage::symbol_"},
    {"GroupBox2", "TolerancePage: the Tolerance group"},
    {"DiaCheckbox", "TolerancePage::diameter_"},
    {"ToleranceText", "TolerancePage::tolerance_"},
    {"ToleranceCombobox", "TolerancePage::preset_"},
    {"ConditionCombobox", "TolerancePage::condition_"},
    {"GroupBox3", "TolerancePage: the Datums group"},
    {"Datum1Combobox", "TolerancePage::datums_[0]"},
    {"Datum2Combobox", "TolerancePage::datums_[1]"},
    {"Datum3Combobox", "TolerancePage::datums_[2]"},
    {"DatumCond1ComboBox", "TolerancePage::modifiers_[0]"},
    {"DatumCond2ComboBox", "TolerancePage::modifiers_[1]"},
    {"DatumCond3ComboBox", "TolerancePage::modifiers_[2]"},
    {"CompositeGroup", "TolerancePage::compositeGroup_"},
    {"Composite", "TolerancePage::composite_"},
    {"GroupBox4", "WeldPage: the Front group"},
    {"WeldFrontCombo", "WeldPage::front_"},
    {"GroupBox5", "WeldPage: the Type group"},
    {"WeldTypeCombo", "WeldPage::type_"},
    {"GroupBox6", "WeldPage: the End group"},
    {"WeldEndCombo", "WeldPage::end_"},
    {"GroupBox7", "WeldPage: the Before group"},
    {"BeforeAbove", "WeldPage::texts_[0]"},
    {"BeforeBelow", "WeldPage::texts_[1]"},
    {"GroupBox8", "WeldPage: the After group"},
    {"AfterAbove", "WeldPage::texts_[2]"},
    {"AfterBelow", "WeldPage::texts_[3]"},
    {"GroupBox9", "SettingsPage: the Paste Font Size group"},
    {"FontSizeCombo", "SettingsPage::pasteSize_ (the paste size)"},
    {"ImageOnly", "SettingsPage::compositeMode_ (composite mode)"},
    {"Label1", "SettingsPage: Installed Font File Name"},
    {"FontFileNameLabel", "SettingsPage::fontFile_"},
    {"FontVersionLabel", "SettingsPage::fontVersion_"},
    {"Label5", "SettingsPage: Embedding"},
    {"FontEmbedLabel", "SettingsPage::fontEmbedding_"},
    {"Label3", "SettingsPage::dataFolder_"},
    {"MenuItem1", "MainWindow::buildMenu: the Sorvik Wizard menu"},
    {"SavePictureItem", "MainWindow::savePicture"},
    {"MenuItem2", "MainWindow::buildMenu: About"},
    {"MenuItem4", "MainWindow::buildMenu: Quit"},
    {"MenuItem5", "MainWindow::installFont"},
    // The About window.
    {"TAboutBox", "AboutBox (app/about_box.h)"},
    {"ImageControl1", "AboutBox::picture_ (SpinningPicture)"},
    {"GaussianBlurEffect1", "AboutBox::blur_"},
    {"FloatAnimation1", "AboutBox::turn_"},
    {"FloatAnimation2", "AboutBox::blurring_"},
    {"Layout2", "AboutBox::text_ (FloatingLayout)"},
    {"FloatAnimation3", "AboutBox::slide_"},
    {"Label4", "AboutBox: the version line"},
    {"Label6", "AboutBox: the web line"},
};

// Controls made on demand: SpeedButton1 … SpeedButton128, when a palette page
// is first shown.
inline constexpr Name palette_buttons = {"SpeedButton1 … SpeedButton128",
                                         "SymbolPalette::buildButtons"};

// Handlers, routines, records and flags.
inline constexpr Name code[] = {
    // Start-up and main window.
    {"TMainForm.FormCreate", "MainWindow::MainWindow"},
    {"TMainForm.FormShow", "MainWindow::showEvent (centres the window once)"},
    {"TMainForm.FormActivate", "gone: the window is made to stay on top when built"},
    {"stay_on_top", "gone: the window is made to stay on top when built"},
    {"TMainForm.FormClose", "MainWindow::closeEvent"},
    {"TMainForm.MenuItem2Click", "MainWindow::buildMenu: About"},
    {"TMainForm.MenuItem4Click", "MainWindow::buildMenu: Quit"},
    {"TMainForm.MenuItem5Click", "MainWindow::installFont"},
    {"TMainForm.CloseButtonClick", "MainWindow: CloseButton closes the window"},
    {"TMainForm.ClipboardButtonClick", "MainWindow: To Clipboard"},
    {"TMainForm.ClearButtonClick", "MainWindow::clear, SymbolDocument::clear"},
    {"TMainForm.FontSizeComboChange", "SettingsPage::pasteSizeChosen"},
    {"TMainForm.SpeedButton1Click", "SymbolPalette::symbolChosen, LineTabs::insertSymbol"},
    {"TMainForm.TopDisplayEditClick", "LineTabs::eventFilter"},
    {"TMainForm.BottomDisplayEditClick", "LineTabs::eventFilter"},
    {"TMainForm.TopDisplayEditKeyUp", "LineTabs::publishAsked"},
    {"TMainForm.BottomDisplayEditKeyUp", "LineTabs::publishAsked"},
    {"form_ready", "gone: the window wires its pages once they are filled"},
    // About window.
    {"TAboutBox.FormCreate", "AboutBox::AboutBox"},
    {"TAboutBox.FormShow", "AboutBox::startAnimations"},
    {"TAboutBox.FormClose", "AboutBox::stopAnimations, AboutBox::done"},
    {"TAboutBox.FormActivate", "gone: it did nothing"},
    {"TAboutBox.CloseButtonClick", "AboutBox: its CloseButton closes the window"},
    {"regtypes", "app/product_texts.h"},
    {"get_version", "QCoreApplication::applicationVersion"},
    // Settings file and data folder.
    {"load_settings", "load_settings (settings/settings_file.h)"},
    {"save_settings", "save_settings (settings/settings_file.h), MainWindow::saveSettings"},
    {"GetMyAppData", "data_folder (settings/data_folder.h)"},
    {"GetMyDocumentPath", "data_folder (settings/data_folder.h)"},
    // Line store and composite mode.
    {"tab_data_type", "StoredLine (model/document/document.h)"},
    {"preview_string", "StoredLine::text"},
    {"store_tab", "SymbolDocument::store"},
    {"restore_tab", "SymbolDocument::restore, TolerancePage::showSelection"},
    {"display_tab", "SymbolDocument::restore, LineTabs::showText"},
    {"restoring_tab", "TolerancePage::showSelection (its signals blocked)"},
    {"clear_all_items", "SymbolDocument::clear, TolerancePage::clearPreset"},
    {"set_composite", "SymbolDocument::setCompositeMode, LineTabs::showComposite"},
    {"TMainForm.EditTabControlChange", "SymbolDocument::switchLine"},
    {"TMainForm.ImageOnlyChange", "SettingsPage::compositeModeToggled"},
    {"TMainForm.SymbolTabControlChange", "MainWindow::pageShown"},
    // Frame builder.
    {"write_preview", "TolerancePage::selectionChanged, SymbolDocument::setFrame"},
    {"TMainForm.do_tolerance", "TolerancePage::toleranceEdited"},
    {"set_datum_boxes", "TolerancePage::TolerancePage"},
    {"setting_focus", "gone: a pop-up's close is announced after the focus moved"},
    {"TMainForm.SymbolComboboxClosePopup", "TolerancePage::selectionChanged"},
    {"TMainForm.ToleranceComboboxChange", "TolerancePage::presetChosen"},
    {"TMainForm.DiaCheckboxChange", "TolerancePage::selectionChanged"},
    {"TMainForm.ToleranceTextChangeTracking", "TolerancePage::toleranceEdited"},
    {"has_text", "hasText (app/list_selection.h)"},
    {"get_char", "selectedChar (app/list_selection.h)"},
    {"get_text", "selectedText (app/list_selection.h)"},
    // Weld builder.
    {"write_weld_preview", "WeldPage::selectionChanged, SymbolDocument::setWeld"},
    {"TMainForm.WeldTypeComboClosePopup", "WeldPage::selectionChanged, WeldPage::listClosed"},
    {"TMainForm.WeldFrontComboChange", "gone: it did nothing"},
    {"TMainForm.BeforeAboveKeyDown", "WeldPage::eventFilter (capitals)"},
    {"TMainForm.BeforeBelowKeyUp", "WeldPage::selectionChanged"},
    // Publishing and the renderer.
    {"put_in_clipboard", "SymbolDocument::publish, Publisher::publish (export/publisher.h)"},
    {"put_image_in_clipboard_FMX", "Publisher::publish, SymbolRenderer::renderNext"},
    {"fmx_copy_to_clipboard", "copy_text_to_clipboard (export/clipboard.h)"},
    {"delete_nulls_from_string", "without_nulls (model/document/document.h)"},
    {"Image1", "SymbolRenderer::picture (export/renderer.h)"},
    // Font table reader.
    {"GetOS2Info", "readOs2Info (font_files/font_tables.h)"},
    {"GetFontVersionInfo", "readFontNames (font_files/font_tables.h)"},
    {"Re2Byte", "FontBytes::u16 (font_files/font_tables.h): big-endian reads"},
    {"Re4Byte", "FontBytes::u32 (font_files/font_tables.h)"},
    {"CopyMemory", "FontBytes::bytes (font_files/font_tables.h): reads in place"},
    {"get_next_item_number", "fontNameFields (font_files/font_tables.h): the name IDs in order"},
    {"set_font_info", "fontNameField (font_files/font_tables.h)"},
    {"TFontNameInfo", "FontNameInfo (font_files/font_tables.h)"},
    {"TOS2Info", "Os2Info (font_files/font_tables.h)"},
    // Font status and installation.
    {"get_font_folder", "font_platform (font_files/font_platform.h)"},
    {"get_font_filename", "get_font_filename (font_files/font_status.h)"},
    {"get_font_version", "get_font_version (font_files/font_status.h)"},
    {"install_font", "install_font (font_files/font_status.h), MainWindow::installFont"},
    {"drop_message", "Dialogs::message (app/dialogs.h), message_box_text"},
    {"ExecuteFile", "ExecuteFile (font_files/execute_file.h)"},
};

} // namespace description
