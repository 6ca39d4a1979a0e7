// The product texts shown in the About window.
#pragma once

#include <QString>

inline const QString product_name = QStringLiteral("Sorvik Wizard");
inline const QString maker_line = QStringLiteral("By Ondrel Software");
inline const QString notice_line = QStringLiteral("© 2026 Ondrel Software");
// The project has no web address yet.
inline const QString web_line;
// Shown when the build gives the program no version.
inline const QString default_version = QStringLiteral("4.0.0.0");
