/*
 * Judges whether SVG bytes may be drawn by streaming through their XML, and turns them into an
 * image. The functions share no state: each takes the raw bytes and parses them afresh. The reader
 * stops at a syntax error just as it does at the end, so an empty answer from refusal covers a
 * whole drawing only when isWellFormed has accepted the same bytes. render makes none of these
 * checks itself, so they have to come before it.
 */
#include "app/modules/own_picture/safe_svg.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace SafeSvg {
namespace {
// A reference that stays inside the drawing: one of its own elements.
bool isInternal(QStringView reference)
{
    return reference.trimmed().startsWith(QLatin1Char('#'));
}

// url(...) in a style or presentation attribute: only url(#id) stays inside the drawing.
bool hasExternalUrl(const QString &value)
{
    // Captures what follows an optional quote, up to the closing quote or parenthesis: url('#a')
    // yields #a and passes, url(a.png) yields a.png and counts as external. An empty url() counts
    // as external too.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*['\"]?([^'\")]*)"), QRegularExpression::CaseInsensitiveOption);
    for (auto match = url.globalMatch(value); match.hasNext();) {
        if (!isInternal(match.next().capturedView(1)))
            return true;
    }
    return value.contains(QLatin1String("@import"), Qt::CaseInsensitive);
}
} // namespace

bool isSvg(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        // The first element decides, after any declaration, comment or DTD. name() leaves out a
        // namespace prefix, and bytes that are not XML end the loop with an error and so give
        // false.
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("svg");
    }
    return false;
}

bool isWellFormed(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    // Errors show up only as the reader reaches them, so everything is read. atEnd() is also true
    // after an error, which is why hasError() has the last word.
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

QString refusal(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are how XML pulls in files (and multiplies itself); a drawing needs none.
            if (!xml.entityDeclarations().isEmpty() || xml.text().contains(QLatin1String("<!ENTITY")))
                return QStringLiteral("it declares entities");
            break;
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("it refers to an entity");
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name();
            if (name == QLatin1String("script") || name == QLatin1String("foreignObject"))
                return QStringLiteral("it holds a %1 element").arg(name);
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                const QStringView attributeName = attribute.name();
                if (attributeName.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
                    return QStringLiteral("it holds script in %1").arg(attributeName);
                // The name comes without its prefix, so xlink:href is caught along with href. A
                // data: address is refused as well, since it does not start with #.
                if (attributeName == QLatin1String("href") && !isInternal(attribute.value()))
                    return QStringLiteral("it refers to %1").arg(attribute.value().left(80));
                if (hasExternalUrl(attribute.value().toString()))
                    return QStringLiteral("its %1 refers outside the drawing").arg(attributeName);
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Style sheets live in text; a url() there may point anywhere.
            if (hasExternalUrl(xml.text().toString()))
                return QStringLiteral("its style refers outside the drawing");
            break;
        default:
            break;
        }
    }
    return {};
}

QImage render(const QByteArray &bytes, int longestSide)
{
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return {};
    QSizeF size = renderer.viewBoxF().size();
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty())
        return {};
    // A 200 by 100 view box with longestSide 1000 gives 1000 by 500 pixels. A very thin drawing,
    // 10000 by 1, would round to a height of 0, so each side is raised to at least 1.
    const QSize pixels = size.scaled(longestSide, longestSide, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}
} // namespace SafeSvg
