// Reading the code map's manifest (codemap.json, written by codemap_manifest
// at build time): the one reader of it for the tools and tests in C++.
#pragma once

#include <QList>
#include <QString>

struct ManifestGlyph {
    char16_t code = 0;
    QString family;
    QString meaning;
    bool outline = false; // whether the glyph has ink
};

// Every glyph the manifest at `path` lists, in its order; nothing when the
// file cannot be read.
QList<ManifestGlyph> read_codemap_manifest(const QString &path);
