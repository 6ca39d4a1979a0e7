#include "ini_file.h"

#include "atomic_file.h"
#include "output_target.h"

#include <QFile>
#include <QFileInfo>
#include <QLatin1StringView>
#include <algorithm>
#include <limits>

namespace {

bool is_ascii(QByteArrayView s) {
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
        if (n > limit)
            return std::nullopt;
    }
    if (negative)
        n = -n;
    return static_cast<int>(static_cast<quint32>(n));
}

IniFile IniFile::parse(QByteArray text) {
    IniFile ini;
    ini.raw_ = std::move(text);
    QByteArrayView all(ini.raw_);
    ini.lines_.reserve(std::size_t(ini.raw_.count('\n')) + 1);
    // A byte-order mark counts only at the very start of the file.
    if (all.startsWith("\xEF\xBB\xBF")) {
        ini.bom_ = all.first(3);
        all = all.sliced(3);
    }
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        qsizetype next = end < all.size() ? end + 1 : end;
        if (next < all.size() && all[end] == '\r' && all[next] == '\n')
            ++next;
        Line line{
            Line::Kind::Other, all.sliced(pos, end - pos), all.sliced(end, next - end), {}, {}};
        if (ini.lines_.empty() && !line.end.isEmpty())
            ini.line_end_ = line.end;
        classify(line);
        if (line.kind == Line::Kind::Header)
            ini.headers_.push_back(ini.lines_.size());
        ini.lines_.push_back(line);
        pos = next;
    }
    return ini;
}

void IniFile::classify(Line &line) {
    const QByteArrayView content = line.text.trimmed();
    line.name = {};
    line.value = {};
    if (content.isEmpty()) {
        line.kind = Line::Kind::Blank;
    } else if (content.front() == ';') {
        line.kind = Line::Kind::Comment;
    } else if (content.size() >= 2 && content.front() == '[' && content.back() == ']') {
        line.kind = Line::Kind::Header;
        line.name = content.sliced(1, content.size() - 2).trimmed();
    } else if (const qsizetype eq = content.indexOf('='); eq >= 0) {
        line.kind = Line::Kind::Entry;
        line.name = content.first(eq).trimmed();
        line.value = content.sliced(eq + 1).trimmed();
    } else {
        line.kind = Line::Kind::Other;
    }
}

std::size_t IniFile::find_header(QStringView name) const {
    for (const std::size_t i : headers_)
        if (same_name(lines_[i].name, name))
            return i;
    return lines_.size();
}

std::size_t IniFile::section_end(std::size_t header) const {
    const auto next = std::upper_bound(headers_.begin(), headers_.end(), header);
    return next == headers_.end() ? lines_.size() : *next;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const {
    const std::size_t header = find_header(section);
    if (header == lines_.size())
        return std::nullopt;
    for (std::size_t i = header + 1, end = section_end(header); i < end; ++i)
        if (lines_[i].kind == Line::Kind::Entry && same_name(lines_[i].name, key))
            return QString::fromUtf8(lines_[i].value);
    return std::nullopt;
}

QString IniFile::read_string(QStringView section, QStringView key, const QString &fallback) const {
    return value(section, key).value_or(fallback);
}

bool IniFile::read_bool(QStringView section, QStringView key, bool fallback) const {
    const std::optional<QString> v = value(section, key);
    const std::optional<int> n = v ? read_integer(*v) : std::nullopt;
    return n ? *n != 0 : fallback;
}

QByteArrayView IniFile::keep(QByteArray text) {
    owned_.push_back(std::move(text));
    return owned_.back();
}

void IniFile::insert_line(std::size_t at, QByteArray text) {
    // The line before a new one must end; the last line of a file may not.
    if (at > 0 && lines_[at - 1].end.isEmpty())
        lines_[at - 1].end = line_end_;
    Line line{Line::Kind::Other, keep(std::move(text)), line_end_, {}, {}};
    classify(line);
    lines_.insert(lines_.begin() + qsizetype(at), line);
    auto later = std::lower_bound(headers_.begin(), headers_.end(), at);
    for (auto i = later; i != headers_.end(); ++i)
        ++*i;
    if (line.kind == Line::Kind::Header)
        headers_.insert(later, at);
}

void IniFile::write_string(QStringView section, QStringView key, QStringView value) {
    std::size_t header = find_header(section);
    if (header == lines_.size()) {
        // A new section at the end, set off by an empty line and followed by one.
        if (!lines_.empty() && lines_.back().kind != Line::Kind::Blank)
            insert_line(lines_.size(), {});
        header = lines_.size();
        insert_line(header, '[' + section.toUtf8() + ']');
        insert_line(header + 1, {});
    }
    const QByteArray value_bytes = value.toUtf8();
    const QByteArray line = key.toUtf8() + '=' + value_bytes;
    const std::size_t end = section_end(header);
    std::size_t last_content = header;
    for (std::size_t i = header + 1; i < end; ++i) {
        Line &l = lines_[i];
        if (l.kind == Line::Kind::Entry && same_name(l.name, key)) {
            if (l.value != value_bytes) {
                l.text = keep(line);
                classify(l);
            }
            return;
        }
        if (l.kind != Line::Kind::Blank && l.kind != Line::Kind::Comment)
            last_content = i;
    }
    // After the section's last entry: its trailing empty lines and comments
    // stay before the next section, where they belong.
    insert_line(last_content + 1, line);
}

QByteArray IniFile::text() const {
    QByteArray out;
    out.reserve(raw_.size() + 64 * qsizetype(owned_.size()));
    out.append(bom_);
    for (const Line &l : lines_)
        out.append(l.text).append(l.end);
    return out;
}

IniLoad load_ini_file(const QString &path) {
    IniLoad r;
    const QFileInfo info(path);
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
    QString reason;
    if (writeFileAtomically(path, ini.text(), reason))
        return true;
    if (error)
        *error = writeError(path, reason);
    return false;
}
