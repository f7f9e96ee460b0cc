#pragma once

#include <QString>
#include <QStringList>

// Folds text for searching: case-insensitive and blind to diacritics, so "hoa" matches
// "Hoa hồng" and "hóa", and "duong" matches "đường".
namespace SearchFolding {

QString fold(const QString &text);
QStringList words(const QString &text);
QStringList words(const QStringList &texts);

} // namespace SearchFolding
