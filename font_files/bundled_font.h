// The symbol font files that ship with the program.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

inline const QString symbol_font_family = QStringLiteral("Sorvik");
inline const QString embeddable_font_file = QStringLiteral("sorvik.ttf");
inline const QString non_embeddable_font_file = QStringLiteral("sorvikn.ttf");

// Folders that may hold the shipped fonts for a program in `program_dir`: the
// program's own folder (build tree) and the installed data folder beside its prefix.
QStringList bundled_font_dirs(const QString &program_dir);

// Path of `file` in the first of those folders that has it, or empty.
QString find_bundled_font(const QString &program_dir, const QString &file);

// Makes the shipped embeddable font available to this process, so the symbol
// controls draw in it even when it is not installed for other programs.
// Returns false when the file is missing or unusable.
bool register_bundled_font(const QString &program_dir);

// The symbol font at a size in logical pixels, drawn by its own hinting
// instructions, which put the frame rules and the reference line of every
// glyph on the same whole pixel rows.
QFont symbol_font(int pixel_size);
