#include "data_folder.h"

#include "home_folder.h"

QString data_folder_path(const QString &home, const QString &account_home) {
    const QString path = chooseHomeFolder(home, account_home);
    QString out;
    out.reserve(path.size() + 1);
    for (QChar c : path)
        if (c != u'/' || !out.endsWith(u'/'))
            out += c;
    if (!out.endsWith(u'/'))
        out += u'/';
    return out;
}

QString data_folder() {
    return data_folder_path(userHomeFolder(), {});
}
