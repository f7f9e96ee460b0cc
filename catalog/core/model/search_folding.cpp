#include "search_folding.h"

namespace SearchFolding {

QString fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Vietnamese đ is a letter of its own, not d with a mark, so decomposition keeps it.
        if (c == QChar(0x0111) || c == QChar(0x0110))
            folded.append(QLatin1Char('d'));
        else
            folded.append(c);
    }
    return folded.toCaseFolded();
}

QStringList words(const QString &text)
{
    return fold(text).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList words(const QStringList &texts)
{
    return words(texts.join(QLatin1Char(' ')));
}

} // namespace SearchFolding
