/*
 * Reads JSON by recursive descent over the raw bytes, with m_pos as the single cursor shared by
 * all the parse functions. parseValue looks at the first byte and hands over to the function for
 * that kind; each one leaves m_pos just past what it read, and objects and arrays call parseValue
 * again for their contents. An error throws JsonFormatError from fail, so the caller gets a
 * complete value or none.
 */
#include "app/data/json/json_decoder.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

// Deeper nesting than any catalogue answer; keeps hostile input from exhausting the stack.
constexpr int maxDepth = 256;

class Parser
{
public:
    explicit Parser(const QByteArray &text) : m_text(text) {}

    QVariant document()
    {
        QVariant value = parseValue(0);
        skipWhitespace();
        // Only whitespace may follow the value: "{} x" fails at offset 3.
        if (m_pos != m_text.size())
            fail("unexpected text after the value");
        return value;
    }

private:
    [[noreturn]] void fail(const char *what) const
    {
        // The offset counts bytes from 0 and is where the cursor stopped, which can lie past the
        // start of the faulty part.
        throw JsonFormatError(QStringLiteral("invalid JSON at offset %1: %2").arg(m_pos).arg(QLatin1String(what)).toStdString());
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Giving '\0' at the end lets callers compare without a bounds check. A real NUL byte looks
    // the same, so atEnd must decide where the difference matters.
    char peek() const { return atEnd() ? '\0' : m_text.at(m_pos); }

    void skipWhitespace()
    {
        while (!atEnd()) {
            const char c = m_text.at(m_pos);
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    void expectWord(const char *word)
    {
        // Does not look beyond the word: in "truex" the word is accepted and the "x" is rejected
        // by whoever reads on.
        for (const char *c = word; *c; ++c, ++m_pos) {
            if (peek() != *c)
                fail("unknown word");
        }
    }

    QVariant parseValue(int depth)
    {
        // The outermost value has depth 0 and each enclosing object or array adds one, so a value
        // inside 256 containers is read and one inside 257 fails.
        if (depth > maxDepth)
            fail("nested too deeply");
        skipWhitespace();
        switch (peek()) {
        case '{':
            return parseObject(depth);
        case '[':
            return parseArray(depth);
        case '"':
            return parseString();
        case 't':
            expectWord("true");
            return true;
        case 'f':
            expectWord("false");
            return false;
        case 'n':
            expectWord("null");
            // A valid variant of type Nullptr, not an invalid one, so that JsonReader can tell
            // null from a missing key.
            return QVariant::fromValue(nullptr);
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                return parseNumber();
            fail(atEnd() ? "unexpected end" : "unexpected character");
        }
    }

    QVariant parseObject(int depth)
    {
        QVariantMap object;
        ++m_pos;
        skipWhitespace();
        if (peek() == '}') {
            ++m_pos;
            return object;
        }
        for (;;) {
            skipWhitespace();
            // Also checked after a comma, so a trailing comma as in {"a":1,} fails.
            if (peek() != '"')
                fail("expected a member name");
            const QString key = parseString();
            skipWhitespace();
            if (peek() != ':')
                fail("expected ':'");
            ++m_pos;
            // insert replaces an existing entry, so the last of several equal keys wins.
            object.insert(key, parseValue(depth + 1));
            skipWhitespace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                return object;
            }
            fail("expected ',' or '}'");
        }
    }

    QVariant parseArray(int depth)
    {
        QVariantList array;
        ++m_pos;
        skipWhitespace();
        if (peek() == ']') {
            ++m_pos;
            return array;
        }
        for (;;) {
            // After a comma a value must follow: in "[1,]" parseValue meets the ']' and fails.
            array.append(parseValue(depth + 1));
            skipWhitespace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                return array;
            }
            fail("expected ',' or ']'");
        }
    }

    char16_t parseHex4()
    {
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i, ++m_pos) {
            const char c = peek();
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                fail("bad \\u escape");
            // Each digit moves the earlier ones up by four bits: 00e9 runs through 0, 0, 14 and 14
            // * 16 + 9 = 233. fail does not return, so digit is set by the time it is used here.
            unit = char16_t(unit * 16 + digit);
        }
        return unit;
    }

    QString parseString()
    {
        ++m_pos;
        QString result;
        qsizetype runStart = m_pos;
        // Converts the bytes between two escapes in one piece; going byte by byte would break
        // characters that take several bytes in UTF-8.
        auto flushRun = [&] { result += QString::fromUtf8(m_text.constData() + runStart, m_pos - runStart); };
        for (;;) {
            if (atEnd())
                fail("unterminated string");
            // Unsigned, because with a signed char the bytes from 0x80 up would be negative and be
            // taken for control characters below.
            const unsigned char c = static_cast<unsigned char>(m_text.at(m_pos));
            if (c == '"') {
                flushRun();
                ++m_pos;
                return result;
            }
            if (c < 0x20)
                fail("control character in string");
            if (c != '\\') {
                ++m_pos;
                continue;
            }
            flushRun();
            ++m_pos;
            const char escape = peek();
            ++m_pos;
            switch (escape) {
            case '"': result += QLatin1Char('"'); break;
            case '\\': result += QLatin1Char('\\'); break;
            case '/': result += QLatin1Char('/'); break;
            case 'b': result += QLatin1Char('\b'); break;
            case 'f': result += QLatin1Char('\f'); break;
            case 'n': result += QLatin1Char('\n'); break;
            case 'r': result += QLatin1Char('\r'); break;
            case 't': result += QLatin1Char('\t'); break;
            // Appends one UTF-16 unit. A character beyond U+FFFF is written as two escapes, such
            // as D83D and DE00, and the two units form its pair in the QString without further
            // joining.
            case 'u': result += QChar(parseHex4()); break;
            default: fail("bad escape");
            }
            // The next run starts after the whole escape, including the four digits that parseHex4
            // has read.
            runStart = m_pos;
        }
    }

    QVariant parseNumber()
    {
        const qsizetype start = m_pos;
        bool integral = true;
        if (peek() == '-')
            ++m_pos;
        // A leading zero stands alone: "012" ends after the 0, and the caller then rejects the
        // "1".
        if (peek() == '0') {
            ++m_pos;
        } else if (peek() >= '1' && peek() <= '9') {
            skipDigits();
        } else {
            fail("bad number");
        }
        if (peek() == '.') {
            integral = false;
            ++m_pos;
            if (!skipDigits())
                fail("bad fraction");
        }
        if (peek() == 'e' || peek() == 'E') {
            integral = false;
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!skipDigits())
                fail("bad exponent");
        }
        const QByteArray number = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (integral) {
            // Fails for integers beyond 64 bits, which then fall through to the double below:
            // 9223372036854775807 stays exact, 9223372036854775808 becomes a double.
            const qlonglong value = number.toLongLong(&ok);
            if (ok)
                return value;
        }
        const double value = number.toDouble(&ok);
        // Reached with ok false for a number too large for a double, such as 1e999.
        if (!ok)
            fail("number out of range");
        return value;
    }

    bool skipDigits()
    {
        const qsizetype start = m_pos;
        while (peek() >= '0' && peek() <= '9')
            ++m_pos;
        // False when no digit was there, which is how "1." and "1e" are refused.
        return m_pos > start;
    }

    // A reference, so the text must outlive the parser; decode uses the parser within a single
    // expression.
    const QByteArray &m_text;
    qsizetype m_pos = 0;
};

} // namespace

QVariant JsonDecoder::decode(const QByteArray &text)
{
    return Parser(text).document();
}
