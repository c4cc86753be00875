#include "core/drawingtext.h"

#include <QBuffer>
#include <QIODevice>
#include <QTextCodec>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace ovra {
namespace {

// What Qt's drawing reader was seen to hold for what it parses, with room: for each byte of text
// (a polygon's points came to 14 bytes), each element (up to 350 bytes; a text's up to 1.1 kB),
// each attribute (130 bytes), besides its text, each byte of a style sheet (up to 190 bytes), and
// each character that a text element lays out (some 40 bytes).
constexpr qint64 bytesPerByte = 16;
constexpr qint64 bytesPerTextCharacter = 64;
constexpr qint64 bytesPerElement = 512;
constexpr qint64 bytesPerTextElement = 2048;
constexpr qint64 bytesPerAttribute = 256;
constexpr qint64 bytesPerStyleByte = 256;

/// What one reference to an entity may expand to; beyond it, the text isn't read.
constexpr int maxEntityExpansion = 4096;

/// A picture inside a drawing covers part of it, which is drawn at most 4096 on a side.
constexpr int maxDrawnPictureSide = 1024;

/// The device's bytes, inflated where they are gzip's. Empty where they come to more than
/// maxBytes, or are damaged.
std::optional<QByteArray> boundedContent(QIODevice& device, qint64 maxBytes)
{
    if (!device.peek(2).startsWith("\x1f\x8b")) {
        QByteArray content = device.read(maxBytes + 1);
        if (content.size() > maxBytes)
            return {};
        return content;
    }

    z_stream stream{};
    // Gzip's header, and no other.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray input(1 << 16, Qt::Uninitialized);
    QByteArray content;
    // Members may follow each other, as the drawing reader takes them, and bytes that follow
    // the last are ignored.
    bool complete = false;
    for (;;) {
        if (stream.avail_in == 0) {
            const qint64 count = device.read(input.data(), input.size());
            if (count <= 0)
                break;
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = uInt(count);
        }
        // A block of output at a time, never past the bound and one byte.
        const int done = content.size();
        const qint64 room = std::min<qint64>(1 << 16, maxBytes + 1 - done);
        content.resize(done + int(room));
        stream.next_out = reinterpret_cast<Bytef*>(content.data() + done);
        stream.avail_out = uInt(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        content.resize(done + int(room - stream.avail_out));
        if (content.size() > maxBytes || (status != Z_OK && status != Z_STREAM_END)) {
            complete = complete && content.size() <= maxBytes;
            break;
        }
        complete = status == Z_STREAM_END;
        if (complete && inflateReset(&stream) != Z_OK)
            break;
    }
    inflateEnd(&stream);
    if (!complete)
        return {};
    return content;
}

/// The characters of the text as an XML reader takes them: in the encoding that it declares, or
/// else that its first bytes show. Null where the declared one isn't known.
QString decoded(const QByteArray& content)
{
    QXmlStreamReader declaration(content);
    declaration.readNext();
    const QString declared = declaration.documentEncoding().toString();
    QTextCodec* codec = nullptr;
    if (!declared.isEmpty()) {
        codec = QTextCodec::codecForName(declared.toLatin1());
    } else {
        // Without a mark of its order, a text in UTF-16 or UTF-32 begins with the '<' of its
        // first tag.
        int mib = 106;
        if (content.startsWith(QByteArray("<\0\0\0", 4)))
            mib = 1019;
        else if (content.startsWith(QByteArray("\0\0\0<", 4)))
            mib = 1018;
        else if (content.startsWith(QByteArray("<\0", 2)))
            mib = 1014;
        else if (content.startsWith(QByteArray("\0<", 2)))
            mib = 1013;
        codec = QTextCodec::codecForUtfText(content, QTextCodec::codecForMib(mib));
    }
    return codec ? codec->toUnicode(content) : QString();
}

/// At most, references to entities that aren't characters or the five predefined ones.
qint64 entityReferences(const QString& text)
{
    static const QStringList predefined{"amp;", "lt;", "gt;", "quot;", "apos;"};
    qint64 references = 0;
    for (int at = text.indexOf('&'); at >= 0; at = text.indexOf('&', at + 1)) {
        const QStringRef rest = text.midRef(at + 1, 5);
        if (!rest.startsWith('#')
            && std::none_of(predefined.cbegin(), predefined.cend(),
                            [&](const QString& name) { return rest.startsWith(name); }))
            ++references;
    }
    return references;
}

bool isNamed(const QXmlStreamReader& reader, const char* name)
{
    return reader.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isTextElement(const QXmlStreamReader& reader)
{
    return isNamed(reader, "text") || isNamed(reader, "tspan") || isNamed(reader, "textArea");
}

/// Writes the drawing as Qt's reader is to see it, counting what its parse will hold.
class Rewriting
{
public:
    Rewriting(const QString& text, qint64 maxParseBytes, const DrawnPictureReader& readPicture)
        : reader(text), writer(&result.text), maxParseBytes(maxParseBytes),
          textBytes(text.size() * bytesPerByte), readPicture(readPicture)
    {
        // Names are taken as written, prefixes and all, as the drawing reader takes them.
        reader.setNamespaceProcessing(false);
        reader.setEntityExpansionLimit(maxEntityExpansion);
    }

    std::optional<DrawingText> run()
    {
        while (!reader.atEnd()) {
            copyToken();
            result.parseBytes = parseBytes + result.text.size() * bytesPerByte + work->bytes();
            if (result.parseBytes > maxParseBytes || work->nesting() > maxDrawingDepth)
                return {};
        }
        if (reader.hasError())
            return {};
        work->finish();
        result.work = std::move(work);
        return std::move(result);
    }

private:
    void copyToken()
    {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement:
            parseBytes += isTextElement(reader) ? bytesPerTextElement : bytesPerElement;
            parseBytes += reader.attributes().size() * bytesPerAttribute;
            work->begin(reader.name().toString(), reader.attributes());
            if (isNamed(reader, "image")) {
                copyPicture();
                work->end();
            } else {
                writer.writeStartElement(reader.qualifiedName().toString());
                writer.writeAttributes(reader.attributes());
                styleDepth += styleDepth > 0 || isNamed(reader, "style");
                textDepth += textDepth > 0 || isTextElement(reader);
            }
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            work->end();
            styleDepth = std::max(styleDepth - 1, 0);
            textDepth = std::max(textDepth - 1, 0);
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0)
                parseBytes += reader.text().size() * bytesPerStyleByte;
            else if (textDepth > 0)
                parseBytes += reader.text().size() * bytesPerTextCharacter;
            work->addCharacters(reader.text());
            writer.writeCurrentToken(reader);
            break;
        default:
            // The declarations were taken in while the text was read, and an instruction could
            // bring in a style sheet from anywhere.
            break;
        }
    }

    /// Only a picture that the drawing holds is kept, read as any other picture, and in a form
    /// that the drawing reader takes without surprises.
    void copyPicture()
    {
        QXmlStreamAttributes attributes;
        QString reference;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (attribute.qualifiedName().endsWith(QLatin1String("href"), Qt::CaseInsensitive))
                reference = attribute.value().toString();
            else
                attributes.append(attribute);
        }
        const QString qualifiedName = reader.qualifiedName().toString();
        reader.skipCurrentElement();

        // As the drawing reader takes them: the data after the last mark of base 64.
        const int data = reference.lastIndexOf(QLatin1String("base64,"));
        if (!reference.startsWith(QLatin1String("data")) || data < 0)
            return;
        // The whole of the drawing's text is held meanwhile, and its parse is to come.
        const qint64 left = maxParseBytes - parseBytes - textBytes;
        const DrawnPicture drawn =
            readPicture(QByteArray::fromBase64(reference.midRef(data + 7).toLatin1()),
                        maxDrawnPictureSide, left);
        // What was decoded counts, whether it came to a picture or not.
        parseBytes += std::max(drawn.cost, qint64(drawn.picture.sizeInBytes()));
        if (drawn.picture.isNull() || parseBytes + textBytes > maxParseBytes)
            return;
        work->setPicture(drawn.picture.size());
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        drawn.picture.save(&png, "PNG");

        writer.writeStartElement(qualifiedName);
        writer.writeAttributes(attributes);
        writer.writeAttribute("xlink:href", "data:image/png;base64," + png.data().toBase64());
        writer.writeEndElement();
    }

    QXmlStreamReader reader;
    DrawingText result;
    QXmlStreamWriter writer;
    const qint64 maxParseBytes;
    /// The parse of the text as it was given, which the rewritten one comes to about.
    const qint64 textBytes;
    const DrawnPictureReader& readPicture;
    /// Within a style sheet, and how deep.
    int styleDepth = 0;
    /// Within an element whose characters are laid out as text, and how deep.
    int textDepth = 0;
    /// What the elements, attributes, style sheets and pictures will hold, besides the text.
    qint64 parseBytes = 0;
    std::shared_ptr<DrawingWork> work = std::make_shared<DrawingWork>();
};

} // namespace

std::optional<DrawingText> readDrawingText(QIODevice& device, qint64 maxParseBytes,
                                           const DrawnPictureReader& readPicture)
{
    const qint64 maxTextBytes = maxParseBytes / bytesPerByte;
    const std::optional<QByteArray> content = boundedContent(device, maxTextBytes);
    if (!content)
        return {};
    const QString text = decoded(*content);
    if (text.isNull() || text.size() + entityReferences(text) * maxEntityExpansion > maxTextBytes)
        return {};
    return Rewriting(text, maxParseBytes, readPicture).run();
}

} // namespace ovra
