#pragma once

// Qt's binary JSON, byte for byte as QJsonDocument reads it, but safe for people's work: Qt's own
// writer silently drops what doesn't fit, and its reader can be made to recurse or expand without
// end. Both directions here take time in proportion to the document's size.

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace BinaryJson {

/// The format's offsets have 27 bits.
constexpr int maxSize = (1 << 27) - 1;
/// Of objects and arrays inside each other.
constexpr int maxDepth = 2048;

/// Writes a document straight into its bytes, several times faster than by way of QJsonObjects.
/// It starts inside the root object. An object's keys may come in any order; in an array they are
/// ignored.
class Writer
{
public:
    enum class Output {
        Bytes,
        /// Only the size is counted, in little memory, for a check that the document can be made.
        SizeOnly,
    };

    explicit Writer(Output output = Output::Bytes);

    void addBool(QStringView key, bool value);
    void addNumber(QStringView key, double value);
    void addText(QStringView key, QStringView value);
    void addValue(QStringView key, const QJsonValue& value);
    /// Adds each of the object's values under its key.
    void addMembers(const QJsonObject& object);

    /// What `fill` adds becomes the content.
    template <typename Fill>
    void addObject(QStringView key, Fill fill)
    {
        if (begin(key, true)) {
            fill();
            end();
        }
    }

    /// Calls `addElement` with each of the elements.
    template <typename Elements, typename Add>
    void addArray(QStringView key, const Elements& elements, Add addElement)
    {
        if (begin(key, false)) {
            for (const auto& element : elements)
                addElement(element);
            end();
        }
    }

    /// Ends the document. None when it is larger or deeper than decode accepts, and empty when
    /// only its size was counted.
    std::optional<QByteArray> finish();

private:
    struct Container
    {
        int start;
        /// Where its part of `tables` begins.
        size_t firstInTable;
        bool isObject;
    };

    bool begin(QStringView key, bool isObject);
    void open(bool isObject);
    void end();
    /// Enters a value in the open container. Without a payload, its data must be written next.
    bool addWord(QStringView key, quint32 word, std::optional<int> payload = {});
    bool precedes(QStringView key, int entry) const;
    void writeText(QStringView text);
    char* grow(qsizetype size);
    int size() const { return counting ? countedSize : bytes.size(); }

    bool counting;
    QByteArray bytes;
    int countedSize = 0;
    std::vector<Container> containers;
    /// Of all open containers, one after the other.
    std::vector<quint32> tables;
    int values = 0;
    bool overflowed = false;
};

/// None when the object is larger or deeper than decode accepts.
std::optional<QByteArray> encode(const QJsonObject& root);

/// None when the bytes are anything but a whole document whose root is an object.
std::optional<QJsonObject> decode(const QByteArray& bytes);

} // namespace BinaryJson
