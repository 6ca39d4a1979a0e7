// The OS/2 and name table reader, on font files built field by field.
#include "font_builder.h"
#include "font_tables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <sys/stat.h>

using namespace fixture;

Q_DECLARE_METATYPE(fixture::Bytes)

namespace {

// Where the table that ends last ends: the file may hold padding after it.
qsizetype last_table_end(const Bytes &font) {
    const auto u16 = [&](std::size_t at) { return std::size_t(font[at] << 8 | font[at + 1]); };
    const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    std::size_t end = 0;
    for (std::size_t i = 0, n = u16(4); i < n; ++i)
        end = std::max(end, u32(12 + 16 * i + 8) + u32(12 + 16 * i + 12));
    return qsizetype(end);
}

using Names = std::vector<std::pair<int, std::u16string>>;

FontNameInfo names_record(const Names &names) {
    FontNameInfo info;
    for (const auto &[id, text] : names)
        *fontNameField(id, info) = text;
    return info;
}

// The values that os2_table() stores, as the reader should give them.
Os2Info expected_os2(std::uint16_t fsType) {
    Os2Info i;
    i.version = 3;
    i.xAvgCharWidth = -10;
    i.usWeightClass = 400;
    i.usWidthClass = 5;
    i.fsType = fsType;
    i.ySubscriptXSize = 650;
    i.ySubscriptYSize = 600;
    i.ySubscriptXOffset = -2;
    i.ySubscriptYOffset = 75;
    i.ySuperscriptXSize = 651;
    i.ySuperscriptYSize = 601;
    i.ySuperscriptXOffset = 3;
    i.ySuperscriptYOffset = 350;
    i.yStrikeoutSize = 50;
    i.yStrikeoutPosition = 259;
    i.sFamilyClass = 0x0801;
    const std::uint8_t panose[10] = {2, 11, 6, 3, 5, 4, 2, 2, 4, 9};
    std::copy(std::begin(panose), std::end(panose), i.panose);
    std::copy_n("SRVK", 4, i.achVendID);
    i.fsSelection = 0x40;
    i.usFirstCharIndex = 0x20;
    i.usLastCharIndex = 0xF0FF;
    i.sTypoAscender = 1600;
    i.sTypoDescender = -400;
    i.sTypoLineGap = 90;
    i.usWinAscent = 1900;
    i.usWinDescent = 500;
    i.ulCodePageRange1 = 0x80000001;
    i.ulCodePageRange2 = 0x00010002;
    i.sxHeight = 1000;
    i.sCapHeight = 1400;
    i.usDefaultChar = 0;
    i.usBreakChar = 32;
    i.usMaxContext = 3;
    return i;
}

Bytes with_names(const std::vector<NameRecord> &records) {
    return font_file({{"OS/2", os2_table(0)}, {"name", name_table(records)}});
}

// A file whose directory holds one "OS/2" entry at `offset`, padded to `size` bytes.
Bytes os2_entry_at(std::uint32_t offset, std::size_t size) {
    Writer w;
    w.u32(truetype).u16(1).u16(0).u16(0).u16(0).text("OS/2").u32(0xABCDEF12).u32(offset).u32(96);
    w.zeros(size - w.bytes.size());
    return w.bytes;
}

const Os2Info cleared_os2{};
const FontNameInfo cleared_names{};

} // namespace

class TestFontTables : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    int written = 0;

    QString write(const Bytes &bytes) {
        const QString path = dir.filePath(QStringLiteral("font%1.ttf").arg(++written));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(bytes.data()),
                                                     qint64(bytes.size())) != qint64(bytes.size()))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static std::filesystem::path fs(const QString &path) {
        return std::filesystem::path(QFile::encodeName(path).toStdString());
    }

    static Os2Info os2_of(const QString &path) {
        Os2Info info = expected_os2(99); // proves that the reader clears it
        readOs2Info(fs(path), info);
        return info;
    }

    static FontNameInfo names_of(const QString &path) {
        FontNameInfo info = names_record({{5, u"stale"}});
        readFontNames(fs(path), info);
        return info;
    }

private slots:
    // Every read goes through the bounds-checked view, big-endian.
    void bytes_view() {
        const std::uint8_t bytes[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
        const FontBytes view(bytes);
        QCOMPARE(view.u16(0), std::optional<std::uint16_t>(0x1234));
        QCOMPARE(view.u32(2), std::optional<std::uint32_t>(0x56789ABC));
        QVERIFY(!view.u16(5) && !view.u32(3) && !view.bytes(6, 1));
        QVERIFY(view.bytes(6, 0) && !view.bytes(SIZE_MAX, 2) && !view.bytes(1, SIZE_MAX));
    }

    // The IDs are searched 0, 1, 3 ... 22, 2 and 18 left out, each with a field of its own.
    void field_of_each_name_id() {
        std::vector<int> ids;
        for (const FontNameField &name : fontNameFields)
            ids.push_back(name.nameId);
        std::vector<int> expected{0, 1};
        for (int id = 3; id <= 22; ++id)
            if (id != 18)
                expected.push_back(id);
        QCOMPARE(ids, expected);

        FontNameInfo info;
        for (int id = 0; id <= 23; ++id)
            if (std::u16string *field = fontNameField(id, info))
                *field = u"id " + std::u16string(1, char16_t(u'A' + id));
        QCOMPARE(info.copyright, u"id A");
        QCOMPARE(info.familyName, u"id B");
        QVERIFY(info.subfamilyName.empty()); // ID 2 has no field
        QCOMPARE(info.version, u"id F");
        QCOMPARE(info.licenseInfoUrl, u"id O");
        QCOMPARE(info.preferredSubfamily, u"id R");
        QCOMPARE(info.sampleText, u"id T"); // 19; 18 has no field
        QCOMPARE(info.wwsSubfamilyName, u"id W");
        QVERIFY(!fontNameField(2, info) && !fontNameField(18, info) && !fontNameField(23, info) &&
                !fontNameField(-1, info));
    }

    void os2_fields() {
        const QString path = write(font_file({{"OS/2", os2_table(8)}}));
        QVERIFY(os2_of(path) == expected_os2(8));
    }

    void os2_placement_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<int>("fsType"); // -1: the record stays cleared

        const Bytes at_end = font_file({{"OS/2", os2_table(8)}});
        QTest::newRow("table ends at the end of the file") << at_end << 8;
        QTest::newRow("table ends a byte beyond") << Bytes(at_end.begin(), at_end.end() - 1) << -1;
        QTest::newRow("offset 11") << os2_entry_at(11, 200) << 0x1200;
        QTest::newRow("offset 10") << os2_entry_at(10, 200) << -1;
        QTest::newRow("offset far past the end") << os2_entry_at(0xFFFFFFF0u, 200) << -1;
        Bytes fifty = os2_entry_at(20, 50);
        QTest::newRow("50-byte file") << fifty << -1;
        QTest::newRow("49 bytes") << Bytes(at_end.begin(), at_end.begin() + 49) << -1;
        QTest::newRow("tag in other letter case")
            << font_file({{"os/2", os2_table(8)}, {"OS/3", os2_table(8)}}) << -1;
        QTest::newRow("first exact tag wins")
            << font_file({{"os/2", os2_table(2)}, {"OS/2", os2_table(8)}, {"OS/2", os2_table(4)}})
            << 8;
        QTest::newRow("numTables past the end, tag missing")
            << font_file({{"head", Bytes(54)}}, truetype, 40000) << -1;
        QTest::newRow("numTables past the end, tag present")
            << font_file({{"head", Bytes(54)}, {"OS/2", os2_table(2)}}, truetype, 65535) << 2;
        QTest::newRow("no tables") << font_file({{"OS/2", os2_table(8)}}, truetype, 0) << -1;
        QTest::newRow("CFF outlines") << font_file({{"OS/2", os2_table(8)}}, 0x4F54544F) << -1;
        QTest::newRow("Apple signature") << font_file({{"OS/2", os2_table(8)}}, 0x74727565) << -1;
        QTest::newRow("collection") << font_file({{"OS/2", os2_table(8)}}, 0x74746366) << -1;
    }

    void os2_placement() {
        QFETCH(Bytes, file);
        QFETCH(int, fsType);
        const Os2Info info = os2_of(write(file));
        if (fsType < 0)
            QVERIFY(info == cleared_os2);
        else
            QCOMPARE(info.fsType, fsType);
    }

    void names_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<FontNameInfo>("expected");

        QTest::newRow("only Windows records")
            << with_names({{windows, 1, utf16be("Sorvik"), 1, 0x409},
                           {windows, 5, utf16be("Version 1"), 1, 0x409}})
            << cleared_names;
        QTest::newRow("64 bytes passed over for a later short one")
            << with_names({{mac, 5, std::string(64, 'a')}, {mac, 5, "short", 0, 11}})
            << names_record({{5, u"short"}});
        QTest::newRow("63 bytes taken") << with_names({{mac, 5, std::string(63, 'b')}})
                                        << names_record({{5, std::u16string(63, u'b')}});
        QTest::newRow("first of several wins")
            << with_names({{mac, 1, "First"}, {windows, 1, utf16be("Win")}, {mac, 1, "Second"}})
            << names_record({{1, u"First"}});
        QTest::newRow("ID 18 without 19") << with_names({{mac, 18, "Full name"}}) << cleared_names;
        QTest::newRow("ID 19") << with_names({{mac, 19, "Sample"}})
                               << names_record({{19, u"Sample"}});
        QTest::newRow("ID 2 is not read") << with_names({{mac, 2, "Regular"}}) << cleared_names;
        QTest::newRow("trailing zero byte kept")
            << with_names({{mac, 5, std::string("Version 3.004 2012\0", 19)}})
            << names_record({{5, std::u16string(u"Version 3.004 2012\0", 19)}});
        QTest::newRow("string past the end passed over")
            << with_names({{mac, 4, "X", 0, 0, -1, 60000}, {mac, 4, "Sorvik"}})
            << names_record({{4, u"Sorvik"}});
        QTest::newRow("string reaching a byte past the end")
            << with_names({{mac, 4, "Sorvik", 0, 0, 7}}) << cleared_names;
        QTest::newRow("empty string passed over")
            << with_names({{mac, 0, "", 0, 0, 0}, {mac, 0, "c"}}) << names_record({{0, u"c"}});
        QTest::newRow("any encoding and language")
            << with_names({{mac, 1, "Sorvik", 3, 11}}) << names_record({{1, u"Sorvik"}});
        QTest::newRow("Mac OS Roman bytes")
            << with_names({{mac, 0, "\xA9 2026 \xDB \x80\xF0"}})
            << names_record({{0, u"\u00A9 2026 \u20AC \u00C4\uF8FF"}});
        QTest::newRow("every ID in one font")
            << with_names({{mac, 22, "v"}, {mac, 0, "c"}, {mac, 3, "u"}, {mac, 14, "l"}})
            << names_record({{0, u"c"}, {3, u"u"}, {14, u"l"}, {22, u"v"}});

        Bytes counted_past_end = with_names({{mac, 1, "A"}});
        const std::size_t name_at = 12 + 16 * 2 + 96;
        counted_past_end[name_at + 2] = 0xFF; // count 0xFF01
        QTest::newRow("count past the end") << counted_past_end << names_record({{1, u"A"}});
        QTest::newRow("no name table") << font_file({{"OS/2", os2_table(0)}}) << cleared_names;
        QTest::newRow("name table header cut off")
            << font_file({{"OS/2", os2_table(0)}, {"name", Bytes{0, 0, 0}}}) << cleared_names;
    }

    void names() {
        QFETCH(Bytes, file);
        QFETCH(FontNameInfo, expected);
        QVERIFY(names_of(write(file)) == expected);
    }

    // The OS/2 table of a font whose names are all on the Windows platform is read as usual.
    void windows_names_os2_read() {
        const QString path = write(with_names({{windows, 5, utf16be("Version 2")}}));
        QVERIFY(os2_of(path) == expected_os2(0));
    }

    void files_not_read_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << dir.path();
        QTest::newRow("missing") << dir.filePath(QStringLiteral("missing.ttf"));
        QTest::newRow("empty") << write({});
        QTest::newRow("empty path") << QString();
        // Opening a pipe for reading would wait for a writer.
        const QString pipe = dir.filePath(QStringLiteral("pipe.ttf"));
        if (!QFile::exists(pipe) && ::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
            qFatal("cannot make a pipe");
        QTest::newRow("pipe") << pipe;
    }

    void files_not_read() {
        QFETCH(QString, path);
        QVERIFY(os2_of(path) == cleared_os2);
        QVERIFY(names_of(path) == cleared_names);
    }

    void link_followed_and_any_file_name() {
        const QString target = write(with_names({{mac, 5, "Version 9"}}));
        const QString link = dir.filePath(QStringLiteral("a $(b); 'c' \u00E9.ttf"));
        QVERIFY(QFile::link(target, link));
        QCOMPARE(os2_of(link).fsType, 0);
        QCOMPARE(names_of(link).version, u"Version 9");
    }

    // A whole font: every table the directory lists lies within the file.
    void whole_font_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<bool>("whole");
        const QString project = QDir(qEnvironmentVariable("SORVIK_BIN_DIR")).filePath("sorvik.ttf");
        QFile f(project);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(project));
        const QByteArray bytes = f.readAll();
        const Bytes font(bytes.begin(), bytes.end());
        QTest::newRow("the project's font") << font << true;
        QTest::newRow("cut off in the middle")
            << Bytes(font.begin(), font.begin() + qsizetype(font.size() / 2)) << false;
        QTest::newRow("a byte short")
            << Bytes(font.begin(), font.begin() + last_table_end(font) - 1) << false;
        QTest::newRow("text") << Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'} << false;
        QTest::newRow("empty") << Bytes{} << false;
        QTest::newRow("OS/2 only") << font_file({{"OS/2", os2_table(0)}}) << true;
        QTest::newRow("no OS/2") << font_file({{"name", name_table({{mac, 5, "V"}})}}) << false;
        Bytes last_cut = font_file({{"OS/2", os2_table(0)}, {"glyf", Bytes(60)}});
        last_cut.resize(last_cut.size() - 1);
        QTest::newRow("last table cut") << last_cut << false;
        QTest::newRow("more entries stated than the file holds")
            << font_file({{"OS/2", os2_table(0)}}, truetype, 200) << false;
    }

    void whole_font() {
        QFETCH(Bytes, file);
        QFETCH(bool, whole);
        QCOMPARE(isWholeFont(fs(write(file))), whole);
    }

    // Only the directory and the pieces of the two tables are read: a sparse
    // file of a terabyte, its OS/2 table beyond 2 GB, reads as a small one.
    void huge_sparse_file() {
        const Bytes names = name_table({{mac, 5, "Huge"}});
        constexpr std::uint32_t os2_at = 0xB0000000u;
        Writer w;
        w.u32(truetype).u16(2).u16(0).u16(0).u16(0);
        w.text("OS/2").u32(0).u32(os2_at).u32(96);
        w.text("name").u32(0).u32(12 + 32).u32(std::uint32_t(names.size()));
        w.raw(names);
        const QString path = write(w.bytes);
        QFile f(path);
        const Bytes os2 = os2_table(8);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(os2_at) &&
                f.write(reinterpret_cast<const char *>(os2.data()), 96) == 96 &&
                f.resize(qint64(1) << 40));
        f.close();
        QVERIFY(os2_of(path) == expected_os2(8));
        QCOMPARE(names_of(path).version, u"Huge");
        QVERIFY(isWholeFont(fs(path)));
    }

    void project_fonts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("fsType");
        QTest::newRow("embeddable") << QStringLiteral("sorvik.ttf") << 0;
        QTest::newRow("not embeddable") << QStringLiteral("sorvikn.ttf") << 2;
    }

    void project_fonts() {
        QFETCH(QString, file);
        QFETCH(int, fsType);
        const QString path = QDir(qEnvironmentVariable("SORVIK_BIN_DIR")).filePath(file);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const Os2Info os2 = os2_of(path);
        QCOMPARE(os2.fsType, fsType);
        QCOMPARE(os2.usWeightClass, 400);
        QCOMPARE(os2.usWidthClass, 5);
        const FontNameInfo names = names_of(path);
        QCOMPARE(names.version, u"Version 1.000");
        QCOMPARE(names.familyName, u"Sorvik");
        QCOMPARE(names.fontName, u"Sorvik");
        QVERIFY(names.subfamilyName.empty());
    }
};

QTEST_GUILESS_MAIN(TestFontTables)
#include "test_font_tables.moc"
