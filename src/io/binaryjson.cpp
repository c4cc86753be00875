#include "io/binaryjson.h"

#include <QJsonArray>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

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

bool isCompact(const QString& text)
{
    return text.size() < 0x8000
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

bool isCompact(double number)
{
    return std::abs(number) < (1 << 26) && number == std::trunc(number);
}

class Encoder
{
public:
    std::optional<QByteArray> encode(const QJsonObject& root)
    {
        bytes.assign(signature, signature + signatureSize);
        writeObject(root);
        if (hasOverflowed())
            return {};
        return QByteArray(bytes.data(), int(bytes.size()));
    }

private:
    using Table = QVarLengthArray<quint32, 32>;

    bool hasOverflowed() const { return tooDeep || bytes.size() > maxSize || values > maxValues; }

    /// Appends zeros, up to the next whole word.
    char* grow(size_t size)
    {
        const size_t start = bytes.size();
        bytes.resize(start + (size + 3) / 4 * 4);
        return bytes.data() + start;
    }

    size_t beginContainer()
    {
        tooDeep |= ++depth > maxDepth;
        grow(headSize);
        return bytes.size() - headSize;
    }

    void endContainer(size_t start, const Table& table, bool isObject)
    {
        const quint32 tableOffset = bytes.size() - start;
        qToLittleEndian<quint32>(table.data(), table.size(), grow(4 * table.size()));
        const quint32 head[] = {quint32(bytes.size() - start),
                                quint32(table.size()) << 1 | isObject, tableOffset};
        qToLittleEndian<quint32>(head, 3, bytes.data() + start);
        values += table.size();
        --depth;
    }

    void writeObject(const QJsonObject& object)
    {
        const size_t start = beginContainer();
        Table table;
        for (auto member = object.begin(); member != object.end() && !hasOverflowed(); ++member) {
            const size_t entry = bytes.size();
            table.append(entry - start);
            grow(4);
            const quint32 keyFlag = writeText(member.key()) ? compactKeyFlag : 0;
            const quint32 value = writeValue(member.value(), start) | keyFlag;
            qToLittleEndian(value, bytes.data() + entry);
        }
        endContainer(start, table, true);
    }

    void writeArray(const QJsonArray& array)
    {
        const size_t start = beginContainer();
        Table table;
        for (int i = 0; i < array.size() && !hasOverflowed(); ++i)
            table.append(writeValue(array.at(i), start));
        endContainer(start, table, false);
    }

    /// Returns whether it took the compact form.
    bool writeText(const QString& text)
    {
        if (!isCompact(text)) {
            qToLittleEndian<quint32>(text.size(), grow(4));
            qToLittleEndian<quint16>(text.constData(), text.size(), grow(2 * size_t(text.size())));
            return false;
        }
        char* target = grow(2 + text.size());
        qToLittleEndian<quint16>(text.size(), target);
        std::transform(text.cbegin(), text.cend(), target + 2, [](QChar c) { return c.cell(); });
        return true;
    }

    /// Appends the value's data, if it has any, and returns its word.
    quint32 writeValue(const QJsonValue& value, size_t container)
    {
        const quint32 offset = quint32(bytes.size() - container) << payloadShift;
        switch (value.type()) {
        case QJsonValue::Bool:
            return Bool | quint32(value.toBool()) << payloadShift;
        case QJsonValue::Double:
            if (isCompact(value.toDouble()))
                return Number | compactFlag | quint32(int(value.toDouble())) << payloadShift;
            qToLittleEndian(value.toDouble(), grow(8));
            return Number | offset;
        case QJsonValue::String:
            return Text | offset | (writeText(value.toString()) ? compactFlag : 0);
        case QJsonValue::Array:
            writeArray(value.toArray());
            return Array | offset;
        case QJsonValue::Object:
            writeObject(value.toObject());
            return Object | offset;
        default:
            return Null;
        }
    }

    std::vector<char> bytes;
    int depth = 0;
    int values = 0;
    bool tooDeep = false;
};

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
        if (!data)
            return {};
        QString text(int(length), Qt::Uninitialized);
        qFromLittleEndian<quint16>(data, length, text.data());
        return text;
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

std::optional<QByteArray> encode(const QJsonObject& root)
{
    return Encoder().encode(root);
}

std::optional<QJsonObject> decode(const QByteArray& bytes)
{
    return Decoder().decode(bytes);
}

} // namespace BinaryJson
