// A catalogue answer as the list controllers read it: the JSON text decoded, the answer taken as an
// object, the page count of a paged list and the records of its picture and book lists.
#include "app/data/json/json_decoder.h"
#include "app/data/json/json_reader.h"
#include "app/data/models/coloring_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void readRecords(const QVariantMap &answer, const QString &key)
{
    if (JsonReader::isAbsentOrNull(answer, key))
        return;
    const QVariantList entries = JsonReader::array(answer, key);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ColoringImage record = ColoringImage::fromJson(JsonReader::asObject(entries.at(i), QStringLiteral("entry %1").arg(i)));
        // A record read back from what it writes is the same record.
        if (!(ColoringImage::fromJson(record.toJson()) == record))
            std::abort();
    }
}

// The same document as Qt's JSON parser reads it. Numbers compare as doubles, the only kind of
// number a QJsonValue tells apart.
bool sameValue(const QVariant &ours, const QJsonValue &qts)
{
    switch (ours.typeId()) {
    case QMetaType::Nullptr:
        return qts.isNull();
    case QMetaType::Bool:
        return qts.isBool() && qts.toBool() == ours.toBool();
    case QMetaType::LongLong:
    case QMetaType::Double:
        return qts.isDouble() && qts.toDouble() == ours.toDouble();
    case QMetaType::QString:
        return qts.isString() && qts.toString() == ours.toString();
    case QMetaType::QVariantList: {
        const QVariantList list = ours.toList();
        const QJsonArray array = qts.toArray();
        if (!qts.isArray() || array.size() != list.size())
            return false;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!sameValue(list.at(i), array.at(i)))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = ours.toMap();
        const QJsonObject object = qts.toObject();
        if (!qts.isObject() || object.size() != map.size())
            return false;
        for (auto member = map.cbegin(); member != map.cend(); ++member) {
            if (!object.contains(member.key()) || !sameValue(member.value(), object.value(member.key())))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// What both Qt's parser and the reader take, they read alike. (Qt is laxer: it takes raw control
// characters, unknown escapes and numbers like "1.", which the reader rightly refuses.)
void compareWithQt(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return;
    QVariant ours;
    try {
        ours = JsonDecoder::decode(text);
    } catch (const JsonFormatError &) {
        return;
    }
    const QJsonValue qts = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    if (!sameValue(ours, qts)) {
        std::fprintf(stderr, "The reader and Qt's parser read different values\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    compareWithQt(text);
    try {
        const QVariantMap answer = JsonReader::asObject(JsonDecoder::decode(text), QStringLiteral("the answer"));
        try {
            JsonReader::integer(JsonReader::object(answer, QStringLiteral("pagination")), QStringLiteral("total_pages"));
        } catch (const TypeError &) {
        }
        try {
            readRecords(answer, QStringLiteral("coloring_images"));
        } catch (const TypeError &) {
        }
        readRecords(answer, QStringLiteral("coloring_books"));
    } catch (const JsonFormatError &) {
    } catch (const TypeError &) {
    }
    return 0;
}
