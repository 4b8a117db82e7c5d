#include "BoundedValueTreeReader.h"

#include "Utf8Check.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// The type markers of juce::var's stream form.
enum VarMarker : std::uint8_t
{
    markerInt = 1,
    markerBoolTrue = 2,
    markerBoolFalse = 3,
    markerDouble = 4,
    markerString = 5,
    markerInt64 = 6,
    markerArray = 7,
    markerBinary = 8
};

// Smallest encodings, used to reject counts the remaining bytes could never hold.
constexpr size_t minPropertyBytes = 3;  // a one-character name, its zero, an empty value
constexpr size_t minChildBytes = 4;     // a one-character type, its zero, two zero counts
constexpr size_t minArrayItemBytes = 1; // an empty value

class Parser
{
public:
    Parser (const std::uint8_t* begin, size_t size, const BoundedValueTreeReader::Schema* s = nullptr)
        : pos (begin), end (begin + size), schema (s)
    {
        if (schema == nullptr)
            return;

        for (const auto& type : schema->nodeTypes)
            knownTypes.emplace_back (type.toStdString(), juce::Identifier (type));

        for (const auto& name : schema->propertyNames)
            knownProperties.emplace_back (name.toStdString(), juce::Identifier (name));
    }

    // A name the schema holds: its identifier, the schema's name for other node types, or
    // nothing for a property to drop. No other text becomes an identifier.
    struct Name
    {
        bool valid = false;
        std::optional<juce::Identifier> identifier;
    };

    Name readSchemaName (bool isNodeType)
    {
        auto* zero = static_cast<const std::uint8_t*> (std::memchr (pos, 0, remaining()));

        if (zero == nullptr || zero == pos)
            return {};

        const std::string_view bytes (reinterpret_cast<const char*> (pos), (size_t) (zero - pos));
        pos = zero + 1;

        for (const auto& [key, identifier] : isNodeType ? knownTypes : knownProperties)
            if (key == bytes)
                return { true, identifier };

        return { true, isNodeType ? std::optional<juce::Identifier> (schema->otherTypeName) : std::nullopt };
    }

    // A zero-terminated string, as JUCE's readString makes it; nothing when the bytes end first.
    std::optional<juce::String> readString()
    {
        auto* zero = static_cast<const std::uint8_t*> (std::memchr (pos, 0, remaining()));

        if (zero == nullptr || ! Utf8Check::isWellFormed (reinterpret_cast<const char*> (pos), (size_t) (zero - pos)))
            return std::nullopt;

        juce::String s (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (pos)),
                        juce::CharPointer_UTF8 (reinterpret_cast<const char*> (zero + 1)));
        pos = zero + 1;
        return s;
    }

    // The same, as an identifier.
    std::optional<juce::Identifier> readName()
    {
        auto* zero = static_cast<const std::uint8_t*> (std::memchr (pos, 0, remaining()));

        if (zero == nullptr)
            return std::nullopt;

        const auto* begin = pos;
        pos = zero + 1;

        if (zero == begin)
            return juce::Identifier();

        // The same few names recur thousands of times; pooling each one anew would dominate.
        const std::string_view bytes (reinterpret_cast<const char*> (begin), (size_t) (zero - begin));

        for (const auto& [key, identifier] : recentNames)
            if (key == bytes)
                return identifier;

        if (! Utf8Check::isWellFormed (bytes.data(), bytes.size()))
            return std::nullopt;

        const juce::Identifier identifier (juce::String (juce::CharPointer_UTF8 (bytes.data()),
                                                         juce::CharPointer_UTF8 (reinterpret_cast<const char*> (zero + 1))));

        if (recentNames.size() < maxRecentNames)
            recentNames.emplace_back (std::string (bytes), identifier);

        return identifier;
    }

    juce::ValueTree readTree (int depth)
    {
        if (schema != nullptr)
        {
            auto type = readSchemaName (true);

            if (! type.valid)
                return {};

            return readTreeBody (*type.identifier, depth);
        }

        auto type = readName();

        if (! type || type->isNull())
            return {};

        return readTreeBody (*type, depth);
    }

    juce::ValueTree readTreeBody (const juce::Identifier& type, int depth)
    {
        if (depth > BoundedValueTreeReader::maxDepth)
            return {};

        if (schema != nullptr && ++numNodes > schema->maxNodes)
            return {};

        juce::ValueTree tree (type);

        const auto numProperties = readCount (minPropertyBytes);

        if (! numProperties || (schema != nullptr && *numProperties > schema->maxProperties))
            return {};

        for (int i = 0; i < *numProperties; ++i)
        {
            std::optional<juce::Identifier> name;

            if (schema != nullptr)
            {
                auto schemaName = readSchemaName (false);

                if (! schemaName.valid)
                    return {};

                name = schemaName.identifier;
            }
            else
            {
                name = readName();

                if (! name || name->isNull())
                    return {};
            }

            auto value = readVar (depth + 1, name.has_value());

            if (! value)
                return {};

            if (name)
                tree.setProperty (*name, *value, nullptr);
        }

        const auto numChildren = readCount (minChildBytes);

        if (! numChildren || (schema != nullptr && *numChildren > schema->maxChildren))
            return {};

        for (int i = 0; i < *numChildren; ++i)
        {
            auto child = readTree (depth + 1);

            if (! child.isValid())
                return {};

            tree.appendChild (child, nullptr);
        }

        return tree;
    }

private:
    size_t remaining() const noexcept { return (size_t) (end - pos); }

    bool take (void* dest, size_t n)
    {
        if (remaining() < n)
            return false;

        std::memcpy (dest, pos, n);
        pos += n;
        return true;
    }

    // OutputStream::writeCompressedInt: a size byte (low bits: 0..4 value bytes, top bit: sign),
    // then the magnitude little-endian.
    std::optional<std::int64_t> readCompressedInt()
    {
        std::uint8_t sizeByte = 0;

        if (! take (&sizeByte, 1))
            return std::nullopt;

        const int numBytes = sizeByte & 0x7f;

        if (numBytes > 4)
            return std::nullopt;

        std::uint8_t bytes[4] = {};

        if (! take (bytes, (size_t) numBytes))
            return std::nullopt;

        const auto magnitude = (std::int64_t) juce::ByteOrder::littleEndianInt (bytes);
        return (sizeByte & 0x80) != 0 ? -magnitude : magnitude;
    }

    // A count of items that each need at least minItemBytes of what remains.
    std::optional<int> readCount (size_t minItemBytes)
    {
        const auto count = readCompressedInt();

        if (! count || *count < 0 || (std::uint64_t) *count > remaining() / minItemBytes)
            return std::nullopt;

        return (int) *count;
    }

    // juce::var::readFromStream: a byte count, then a type marker and the value. As in JUCE, the
    // count only sizes strings and binary blocks and skips unknown markers; it must still fit.
    // A value that is not kept is checked as any other, but its text or binary block is not copied.
    std::optional<juce::var> readVar (int depth, bool keep = true)
    {
        if (depth > BoundedValueTreeReader::maxDepth)
            return std::nullopt;

        const auto numBytes = readCompressedInt();

        if (! numBytes || *numBytes < 0 || (std::uint64_t) *numBytes > remaining())
            return std::nullopt;

        if (*numBytes == 0)
            return juce::var();

        std::uint8_t marker = 0;
        take (&marker, 1);
        const auto payloadSize = (size_t) *numBytes - 1;
        const auto isBlock = marker == markerString || marker == markerBinary;

        if (isBlock && schema != nullptr && payloadSize > schema->maxValueBytes)
            return std::nullopt;

        if (isBlock && ! keep)
        {
            pos += payloadSize;
            return juce::var();
        }

        switch (marker)
        {
            case markerInt:
            {
                std::uint8_t b[4];

                if (! take (b, sizeof (b)))
                    return std::nullopt;

                return juce::var ((int) juce::ByteOrder::littleEndianInt (b));
            }

            case markerInt64:
            {
                std::uint8_t b[8];

                if (! take (b, sizeof (b)))
                    return std::nullopt;

                return juce::var ((juce::int64) juce::ByteOrder::littleEndianInt64 (b));
            }

            case markerBoolTrue:  return juce::var (true);
            case markerBoolFalse: return juce::var (false);

            case markerDouble:
            {
                std::uint8_t b[8];

                if (! take (b, sizeof (b)))
                    return std::nullopt;

                const auto bits = juce::ByteOrder::littleEndianInt64 (b);
                double d;
                std::memcpy (&d, &bits, sizeof (d));
                return juce::var (d);
            }

            case markerString:
            {
                const auto* text = reinterpret_cast<const char*> (pos);
                pos += payloadSize;

                if (payloadSize == 0)
                    return juce::var (juce::String());

                // Usually closed by a zero; a damaged text may hold or end in a lead byte without
                // its continuation bytes, which JUCE's string functions would follow past the end.
                if (! Utf8Check::isWellFormed (text, payloadSize))
                    return std::nullopt;

                return juce::var (juce::String (juce::CharPointer_UTF8 (text),
                                                juce::CharPointer_UTF8 (text + payloadSize)));
            }

            case markerBinary:
            {
                juce::MemoryBlock block (pos, payloadSize);
                pos += payloadSize;
                return juce::var (std::move (block));
            }

            case markerArray:
            {
                const auto numItems = readCount (minArrayItemBytes);

                if (! numItems || (schema != nullptr && *numItems > schema->maxArrayItems))
                    return std::nullopt;

                juce::Array<juce::var> items;

                for (int i = 0; i < *numItems; ++i)
                {
                    auto item = readVar (depth + 1, keep);

                    if (! item)
                        return std::nullopt;

                    items.add (std::move (*item));
                }

                return juce::var (std::move (items));
            }

            default:
                // Unknown markers (and "undefined") are skipped and read as void, as in JUCE.
                pos += payloadSize;
                return juce::var();
        }
    }

    static constexpr size_t maxRecentNames = 32;

    const std::uint8_t* pos;
    const std::uint8_t* const end;
    std::vector<std::pair<std::string, juce::Identifier>> recentNames;

    const BoundedValueTreeReader::Schema* const schema;
    std::vector<std::pair<std::string, juce::Identifier>> knownTypes, knownProperties;
    int numNodes = 0;
};
} // namespace

juce::ValueTree BoundedValueTreeReader::read (const void* data, size_t numBytes,
                                              const juce::StringArray& acceptedRootTypes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    Parser parser (static_cast<const std::uint8_t*> (data), numBytes);
    // The type is checked before it becomes an identifier or anything else is read.
    auto type = parser.readString();

    if (! type || type->isEmpty() || ! acceptedRootTypes.contains (*type))
        return {};

    return parser.readTreeBody (juce::Identifier (*type), 0);
}

juce::ValueTree BoundedValueTreeReader::read (const void* data, size_t numBytes,
                                              const juce::StringArray& acceptedRootTypes, const Schema& schema)
{
    if (data == nullptr || numBytes == 0)
        return {};

    Parser parser (static_cast<const std::uint8_t*> (data), numBytes, &schema);
    auto type = parser.readString();

    if (! type || type->isEmpty() || ! acceptedRootTypes.contains (*type))
        return {};

    return parser.readTreeBody (juce::Identifier (*type), 0);
}

juce::ValueTree BoundedValueTreeReader::read (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    Parser parser (static_cast<const std::uint8_t*> (data), numBytes);
    return parser.readTree (0);
}
