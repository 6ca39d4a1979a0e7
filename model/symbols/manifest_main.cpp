// Writes the code map as JSON for the font build and its checks:
// every code point the program can show or emit, with its family and meaning.
#include "codemap.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>

namespace {

// Flattens every item of a list into one array of UTF-16 code units, so an empty string adds
// nothing, an item of several characters adds each of them, and the item boundaries are not kept.
QJsonArray codes(const QStringList &list) {
    QJsonArray out;
    for (const QString &item : list)
        for (QChar c : item)
            out.append(int(c.unicode()));
    return out;
}

// Unlike codes(), keeps each palette row as its own nested array, so the page's row structure
// survives in the JSON.
QJsonArray rows(const std::vector<codemap::PaletteRow> &page) {
    QJsonArray out;
    for (const auto &row : page) {
        QJsonArray r;
        for (char16_t c : row)
            r.append(int(c));
        out.append(r);
    }
    return out;
}

} // namespace

// Exits with 2 on wrong usage, 1 when the output cannot be written, and 0 otherwise.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.json\n", argv[0]);
        return 2;
    }
    QJsonArray glyphs;
    // Entries follow codemap::glyphs(), which is in code point order, so read_codemap_manifest
    // returns them in that order too.
    for (const auto &g : codemap::glyphs()) {
        glyphs.append(QJsonObject{{QStringLiteral("code"), int(g.code)},
                                  {QStringLiteral("family"), g.family},
                                  {QStringLiteral("meaning"), g.meaning},
                                  {QStringLiteral("outline"), g.outline}});
    }
    // Keys are the drop-down lists' object names; the datum, tolerance preset and font size lists
    // are not written here.
    const QJsonObject lists{
        {QStringLiteral("SymbolCombobox"), codes(codemap::symbol_items())},
        {QStringLiteral("Composite"), codes(codemap::composite_items())},
        {QStringLiteral("ConditionCombobox"), codes(codemap::condition_items())},
        {QStringLiteral("ToleranceCombobox"), codes(codemap::tolerance_items())},
        {QStringLiteral("WeldFrontCombo"), codes(codemap::weld_front_items())},
        {QStringLiteral("WeldTypeCombo"), codes(codemap::weld_type_items())},
        {QStringLiteral("WeldEndCombo"), codes(codemap::weld_end_items())},
    };
    const QJsonObject root{
        {QStringLiteral("glyphs"), glyphs},
        {QStringLiteral("lists"), lists},
        {QStringLiteral("palettes"),
         QJsonObject{{QStringLiteral("Symbols"), rows(codemap::palette_symbols())},
                     {QStringLiteral("Symbols2"), rows(codemap::palette_symbols2())}}},
    };
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier manifest in place.
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
