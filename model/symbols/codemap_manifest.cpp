/*
 * Reads the manifest's "glyphs" array into ManifestGlyph records in file order; a file that cannot
 * be opened gives an empty list.
 */
#include "codemap_manifest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QList<ManifestGlyph> read_codemap_manifest(const QString &path) {
    QFile f(path);
    QList<ManifestGlyph> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Malformed JSON or a missing "glyphs" key yields an empty array, so nothing is returned then
    // either.
    const QJsonArray glyphs = QJsonDocument::fromJson(f.readAll()).object()[u"glyphs"].toArray();
    for (const auto &v : glyphs) {
        const QJsonObject g = v.toObject();
        out.append({char16_t(g[u"code"].toInt()), g[u"family"].toString(), g[u"meaning"].toString(),
                    g[u"outline"].toBool()});
    }
    return out;
}
