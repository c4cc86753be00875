#pragma once

// Qt's binary JSON, byte for byte as QJsonDocument reads it, but safe for people's work: Qt's own
// writer silently drops what doesn't fit, and its reader can be made to recurse or expand without
// end. Both directions here take time in proportion to the document's size.

#include <QByteArray>
#include <QJsonObject>

#include <optional>

namespace BinaryJson {

/// The format's offsets have 27 bits.
constexpr int maxSize = (1 << 27) - 1;
/// Of objects and arrays inside each other.
constexpr int maxDepth = 2048;

/// None when the object is larger or deeper than decode accepts.
std::optional<QByteArray> encode(const QJsonObject& root);

/// None when the bytes are anything but a whole document whose root is an object.
std::optional<QJsonObject> decode(const QByteArray& bytes);

} // namespace BinaryJson
