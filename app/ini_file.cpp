/*
 * Parses INI bytes into sections of key and value views over raw_. Text written later is encoded
 * to UTF-8 and kept in owned_, so each view points into bytes the IniFile holds. Lookups scan
 * sections and entries in order and compare names without regard to case. text() writes every
 * section and entry back out. load_ini_file reports Missing, Unreadable or Loaded and enforces the
 * size limit, and save_ini_file writes through QSaveFile.
 */
#include "ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLatin1StringView>
#include <QSaveFile>
#include <limits>

namespace {

bool is_ascii(QByteArrayView s) {
    // Pure-ASCII names can be compared as Latin-1 without decoding them from UTF-8.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool same_name(QByteArrayView stored, QStringView wanted) {
    if (is_ascii(stored))
        return QLatin1StringView(stored).compare(wanted, Qt::CaseInsensitive) == 0;
    return QString::fromUtf8(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

int digit_value(QChar c, int base) {
    const char16_t u = c.unicode();
    // 99 is at least any base, so a character that is no digit gives -1. In base 16, 'g' gives -1
    // and 'F' gives 15.
    int d = 99;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    return d < base ? d : -1;
}

} // namespace

std::optional<int> read_integer(QStringView text) {
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    int base = 10;
    // The size must be over 2, so "0x" alone stays decimal and then fails at 'x'.
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X"))) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Hexadecimal spans all 32 bits, as 0xFFFFFFFF for -1; decimal stays in range.
    const qint64 limit =
        base == 16 ? 0xFFFFFFFFLL : qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 n = 0;
    for (QChar c : text) {
        const int d = digit_value(c, base);
        if (d < 0)
            return std::nullopt;
        n = n * base + d;
        // Checking after each digit keeps n within limit*base+15, far inside qint64.
        if (n > limit)
            return std::nullopt;
    }
    if (negative)
        n = -n;
    // Going through quint32 maps "0xFFFFFFFF" (4294967295) to -1.
    return static_cast<int>(static_cast<quint32>(n));
}

IniFile IniFile::parse(QByteArray text) {
    IniFile ini;
    ini.raw_ = std::move(text);
    QByteArrayView all(ini.raw_);
    // The byte-order mark is skipped only in the view; raw_ still holds it.
    if (all.startsWith("\xEF\xBB\xBF"))
        all = all.sliced(3);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        const QByteArrayView line = all.sliced(pos, end - pos).trimmed();
        pos = end + 1;
        // CRLF consumes both bytes; a lone CR or LF consumes one.
        if (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n')
            ++pos;

        if (line.isEmpty() || line.front() == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // "[ name ]" is stored as "name".
            ini.sections_.push_back({line.sliced(1, line.size() - 2).trimmed(), true, {}});
            continue;
        }
        if (ini.sections_.empty())
            ini.sections_.push_back({{}, false, {}});
        Entry e;
        const qsizetype eq = line.indexOf('=');
        e.has_value = eq >= 0;
        // A line without "=" is kept whole as its key.
        e.key = e.has_value ? line.first(eq).trimmed() : line;
        if (e.has_value)
            e.value = line.sliced(eq + 1).trimmed();
        ini.sections_.back().entries.push_back(e);
    }
    return ini;
}

const IniFile::Section *IniFile::find_section(QStringView name) const {
    // The first matching section wins, so keys in a later section of the same name are never
    // found.
    for (const Section &s : sections_)
        if (s.header && same_name(s.name, name))
            return &s;
    return nullptr;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const {
    if (const Section *s = find_section(section))
        for (const Entry &e : s->entries)
            if (e.has_value && same_name(e.key, key))
                return QString::fromUtf8(e.value);
    return std::nullopt;
}

QString IniFile::read_string(QStringView section, QStringView key, const QString &fallback) const {
    return value(section, key).value_or(fallback);
}

bool IniFile::read_bool(QStringView section, QStringView key, bool fallback) const {
    const std::optional<QString> v = value(section, key);
    const std::optional<int> n = v ? read_integer(*v) : std::nullopt;
    // "0x10" gives true, "0" gives false, and "yes" gives `fallback`.
    return n ? *n != 0 : fallback;
}

QByteArrayView IniFile::keep(QStringView text) {
    // owned_ grows with every write and is never pruned.
    owned_.push_back(text.toUtf8());
    return owned_.back();
}

void IniFile::write_string(QStringView section, QStringView key, QStringView value) {
    // find_section points into this object's own sections_, so dropping const only lets it be
    // changed.
    auto *s = const_cast<Section *>(find_section(section));
    if (!s) {
        sections_.push_back({keep(section), true, {}});
        s = &sections_.back();
    }
    const QByteArrayView v = keep(value);
    for (Entry &e : s->entries)
        if (e.has_value && same_name(e.key, key)) {
            // The stored key takes the spelling given now.
            e.key = keep(key);
            e.value = v;
            return;
        }
    s->entries.push_back({keep(key), v, true});
}

QByteArray IniFile::text() const {
    QByteArray out;
    for (const Section &s : sections_) {
        // Comment lines and blank lines were dropped by parse, so they do not appear in the
        // output.
        if (s.header)
            out.append('[').append(s.name).append("]\n");
        for (const Entry &e : s.entries) {
            out.append(e.key);
            if (e.has_value)
                out.append('=').append(e.value);
            out.append('\n');
        }
        out.append('\n');
    }
    return out;
}

IniLoad load_ini_file(const QString &path) {
    IniLoad r;
    const QFileInfo info(path);
    // A missing file leaves the state Missing and the IniFile empty, with no error.
    if (!info.exists())
        return r;
    r.state = IniState::Unreadable;
    if (!info.isFile()) {
        r.error = QStringLiteral("not a file");
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    // Read one byte past the limit: the size may have changed since the test above.
    QByteArray data = f.read(max_ini_file_size + 1);
    if (data.size() > max_ini_file_size) {
        r.error = QStringLiteral("larger than %1 bytes").arg(max_ini_file_size);
        return r;
    }
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.file = IniFile::parse(std::move(data));
    r.state = IniState::Loaded;
    return r;
}

bool save_ini_file(const IniFile &ini, const QString &path, QString *error) {
    QSaveFile f(path);
    const QByteArray text = ini.text();
    // commit() is reached only after every byte is written; otherwise QSaveFile discards its
    // temporary file.
    if (f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}
