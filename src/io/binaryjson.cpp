#include "io/binaryjson.h"

#include <QJsonArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>

// The layout, in little-endian words of four bytes:
//
//   document   "qbjs", the version 1, a container
//   container  its size, its count << 1 | is-object, the table's offset, the data, the table
//   table      an array's values, or the offsets of an object's entries in the order of their keys
//   entry      a value, then its key
//   value      type (3 bits), compact, compact key, payload (27 bits)
//   text       the length and UTF-16 or, when compact, a 16-bit length and Latin-1; then padding
//
// A payload is the offset of the value's data, unless it is a boolean or a compact number itself.
// Offsets count from the start of their container.

namespace BinaryJson {
namespace {

enum Type : quint32 { Null, Bool, Number, Text, Array, Object };

constexpr char signature[] = "qbjs\1\0\0\0";
constexpr int signatureSize = 8;
constexpr int headSize = 12;

constexpr quint32 typeMask = 7;
constexpr quint32 compactFlag = 1 << 3;
constexpr quint32 compactKeyFlag = 1 << 4;
constexpr int payloadShift = 5;

/// More than the largest world has. Decoded, a value takes several times its four bytes.
constexpr int maxValues = 8'000'000;

bool isCompact(QStringView text)
{
    return text.size() < 0x8000
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

bool isCompact(double number)
{
    return std::abs(number) < (1 << 26) && number == std::trunc(number);
}

QString fromUtf16(const char* data, quint32 length)
{
    QString text(int(length), Qt::Uninitialized);
    qFromLittleEndian<quint16>(data, length, text.data());
    return text;
}

/// A stretch of the document. Reading beyond it is a fault.
struct Span
{
    const char* data;
    quint64 size;
};

class Decoder
{
public:
    std::optional<QJsonObject> decode(const QByteArray& bytes)
    {
        if (!bytes.startsWith(QByteArray(signature, signatureSize)))
            return {};
        unread = std::min(bytes.size(), maxSize);
        const QJsonValue root = readContainer({bytes.constData(), unread}, signatureSize, 1);
        if (failed || !root.isObject())
            return {};
        return root.toObject();
    }

private:
    /// Null, and the decoding has failed, unless the span has these bytes. In a sound document
    /// every byte is taken at most once; values that share their data could otherwise make a few
    /// kilobytes stand for terabytes.
    const char* take(Span span, quint64 offset, quint64 size)
    {
        failed |= offset + size > span.size || size > unread;
        if (failed)
            return nullptr;
        unread -= size;
        return span.data + offset;
    }

    template <typename T>
    T read(Span span, quint64 offset)
    {
        const char* data = take(span, offset, sizeof(T));
        return data ? qFromLittleEndian<T>(data) : T();
    }

    QString readText(Span span, quint64 offset, bool compact)
    {
        if (compact) {
            const quint16 length = read<quint16>(span, offset);
            const char* data = take(span, offset + 2, length);
            return data ? QString::fromLatin1(data, length) : QString();
        }
        const quint64 length = read<quint32>(span, offset);
        const char* data = take(span, offset + 4, 2 * length);
        return data ? fromUtf16(data, length) : QString();
    }

    QJsonValue readValue(Span container, quint32 value, int depth)
    {
        const quint32 payload = value >> payloadShift;
        switch (value & typeMask) {
        case Null:
            return {};
        case Bool:
            return payload != 0;
        case Number:
            return value & compactFlag ? double(qint32(value) >> payloadShift)
                                       : read<double>(container, payload);
        case Text:
            return readText(container, payload, value & compactFlag);
        case Array:
        case Object:
            return readContainer(container, payload, depth + 1);
        default:
            failed = true;
            return {};
        }
    }

    QJsonValue readContainer(Span parent, quint64 offset, int depth)
    {
        const quint32 size = read<quint32>(parent, offset);
        const quint32 countAndKind = read<quint32>(parent, offset + 4);
        const quint32 tableOffset = read<quint32>(parent, offset + 8);
        const quint64 count = countAndKind >> 1;
        values += count;
        failed |= offset + size > parent.size || depth > maxDepth || values > maxValues;
        if (failed)
            return {};

        const Span container{parent.data + offset, size};
        const Span table{take(container, tableOffset, 4 * count), 4 * count};
        if (countAndKind & 1)
            return readObject(container, table, depth);
        return readArray(container, table, depth);
    }

    QJsonArray readArray(Span container, Span table, int depth)
    {
        QJsonArray array;
        for (quint64 i = 0; i < table.size && !failed; i += 4)
            array.append(readValue(container, qFromLittleEndian<quint32>(table.data + i), depth));
        return array;
    }

    QJsonObject readObject(Span container, Span table, int depth)
    {
        QJsonObject object;
        QString previousKey;
        for (quint64 i = 0; i < table.size && !failed; i += 4) {
            const quint64 entry = qFromLittleEndian<quint32>(table.data + i);
            const quint32 value = read<quint32>(container, entry);
            const QString key = readText(container, entry + 4, value & compactKeyFlag);
            // Keys out of order would make every insertion move all the others.
            failed |= key < previousKey;
            object.insert(key, readValue(container, value, depth));
            previousKey = key;
        }
        return object;
    }

    quint64 unread = 0;
    quint64 values = 0;
    bool failed = false;
};

} // namespace

Writer::Writer(Output output)
    : counting(output == Output::SizeOnly),
      bytes(counting ? QByteArray() : QByteArray(signature, signatureSize)),
      countedSize(counting ? signatureSize : 0)
{
    open(true);
}

void Writer::addBool(QStringView key, bool value)
{
    addWord(key, Bool, value);
}

void Writer::addNumber(QStringView key, double value)
{
    if (isCompact(value))
        addWord(key, Number | compactFlag, int(value));
    else if (char* data = addWord(key, Number) ? grow(8) : nullptr)
        qToLittleEndian(value, data);
}

void Writer::addText(QStringView key, QStringView value)
{
    overflowed |= value.size() > maxSize;
    if (addWord(key, Text | (isCompact(value) ? compactFlag : 0)))
        writeText(value);
}

void Writer::addValue(QStringView key, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return addBool(key, value.toBool());
    case QJsonValue::Double:
        return addNumber(key, value.toDouble());
    case QJsonValue::String:
        return addText(key, value.toString());
    case QJsonValue::Array:
        return addArray(key, value.toArray(), [&](const QJsonValue& item) { addValue({}, item); });
    case QJsonValue::Object:
        return addObject(key, [&] { addMembers(value.toObject()); });
    default:
        addWord(key, Null, 0);
    }
}

void Writer::addMembers(const QJsonObject& object)
{
    for (auto member = object.begin(); member != object.end(); ++member)
        addValue(member.key(), member.value());
}

std::optional<QByteArray> Writer::finish()
{
    end();
    return overflowed ? std::nullopt : std::optional(bytes);
}

bool Writer::begin(QStringView key, bool isObject)
{
    overflowed |= containers.size() >= maxDepth;
    if (!addWord(key, isObject ? Object : Array))
        return false;
    open(isObject);
    return true;
}

void Writer::open(bool isObject)
{
    containers.push_back({size(), tables.size(), isObject});
    grow(headSize);
}

void Writer::end()
{
    const auto [start, first, isObject] = containers.back();
    const quint32 count = tables.size() - first;
    const quint32 tableOffset = size() - start;
    if (char* table = grow(4 * count)) {
        if (count > 0)
            qToLittleEndian<quint32>(&tables[first], count, table);
        const quint32 head[] = {quint32(size() - start), count << 1 | isObject, tableOffset};
        qToLittleEndian<quint32>(head, 3, bytes.data() + start);
    }
    tables.resize(first);
    containers.pop_back();
}

bool Writer::addWord(QStringView key, quint32 word, std::optional<int> payload)
{
    overflowed |= ++values > maxValues || key.size() > maxSize;
    if (overflowed)
        return false;

    const Container& container = containers.back();
    const int entry = size();
    if (container.isObject) {
        grow(4);
        writeText(key);
    }
    word |= quint32(payload.value_or(size() - container.start)) << payloadShift;
    // The size depends on the number of entries alone, not on their order.
    if (!container.isObject || counting) {
        tables.push_back(word);
        return true;
    }

    qToLittleEndian(word | (isCompact(key) ? compactKeyFlag : 0), bytes.data() + entry);
    const auto place = std::partition_point(
        tables.begin() + container.firstInTable, tables.end(),
        [&](quint32 offset) { return !precedes(key, container.start + int(offset)); });
    tables.insert(place, entry - container.start);
    return true;
}

bool Writer::precedes(QStringView key, int entry) const
{
    const char* data = bytes.constData() + entry;
    if (qFromLittleEndian<quint32>(data) & compactKeyFlag)
        return key < QLatin1String(data + 6, qFromLittleEndian<quint16>(data + 4));
    return key < fromUtf16(data + 8, qFromLittleEndian<quint32>(data + 4));
}

void Writer::writeText(QStringView text)
{
    if (isCompact(text)) {
        if (char* target = grow(2 + text.size())) {
            qToLittleEndian<quint16>(text.size(), target);
            std::transform(text.begin(), text.end(), target + 2, [](QChar c) { return c.cell(); });
        }
    } else if (char* target = grow(4 + 2 * text.size())) {
        qToLittleEndian<quint32>(text.size(), target);
        qToLittleEndian<quint16>(text.data(), text.size(), target + 4);
    }
}

/// Appends zeros, up to the next whole word, and gives where they start: null while only the size
/// is counted.
char* Writer::grow(qsizetype count)
{
    const qsizetype words = (count + 3) / 4 * 4;
    if (counting) {
        countedSize = int(std::min<qsizetype>(countedSize + words, maxSize + 1));
        overflowed |= countedSize > maxSize;
        return nullptr;
    }
    const int start = bytes.size();
    bytes.append(int(words), '\0');
    overflowed |= bytes.size() > maxSize;
    return bytes.data() + start;
}

std::optional<QByteArray> encode(const QJsonObject& root)
{
    Writer writer;
    writer.addMembers(root);
    return writer.finish();
}

std::optional<QJsonObject> decode(const QByteArray& bytes)
{
    return Decoder().decode(bytes);
}

} // namespace BinaryJson
