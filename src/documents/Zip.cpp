/*
 * Builds a ZIP archive in memory with its entries stored uncompressed. archive makes one pass over
 * the entries, writing local headers and data to the output while collecting the matching
 * directory records in a second buffer. That buffer and the end record follow once all offsets are
 * known. Both kinds of header take their common fields from putCommon, so stamp, CRC and sizes
 * agree.
 */
#include "documents/Zip.h"

#include "base/Clock.h"

#include <algorithm>

namespace kx::Zip {

namespace {

void put16(QByteArray& out, std::uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void put32(QByteArray& out, std::uint32_t value)
{
    // Goes through le32, so the byte order in the file does not depend on the machine.
    const auto bytes = le32(value);
    out.append(bytes.data(), 4);
}

// Fields shared by the local header (from offset 4) and the central
// directory header (from offset 6): version, flags, method, stamp, CRC,
// sizes and name length, then a zero extra-field length.
void putCommon(QByteArray& out, const DosStamp& stamp, std::uint32_t crc, std::uint32_t size, std::uint16_t nameLength)
{
    put16(out, 20); // version needed to extract
    put16(out, 0);  // flags: the UTF-8 name flag stays unset
    put16(out, 0);  // stored
    put16(out, stamp.time);
    put16(out, stamp.date);
    put32(out, crc);
    put32(out, size); // compressed
    put32(out, size); // uncompressed
    put16(out, nameLength);
    put16(out, 0); // extra field length
}

} // namespace

const std::array<std::uint32_t, 256>& crcTable()
{
    // A function-local static is initialised once, thread-safely.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        // Each entry is the CRC step for one byte value, worked out bit by bit with the reflected
        // polynomial, so crc32 needs one lookup per byte instead of eight shifts.
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t crc32(const QByteArray& data)
{
    const auto& table = crcTable();
    // Starts with all bits set and is inverted at the end, as the ZIP CRC requires; with no data
    // the two cancel out to 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ std::uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return ~c;
}

DosStamp dosStamp(const QDateTime& instant)
{
    const QDateTime local = instant.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    const int yearPart = std::clamp(day.year() - 1980, 0, 127);
    // Packed as bit fields: 14:30:10 gives 14*2048 + 30*32 + 5 = 29637, and 2025-03-03 gives
    // 45*512 + 3*32 + 3 = 23139. An odd second is rounded down.
    return DosStamp{
        .time = std::uint16_t(time.hour() * 2048 + time.minute() * 32 + time.second() / 2),
        .date = std::uint16_t(yearPart * 512 + day.month() * 32 + day.day()),
    };
}

std::array<char, 4> le32(std::uint32_t value)
{
    return {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char((value >> 24) & 0xFF)};
}

QByteArray archive(const std::vector<Entry>& entries)
{
    return archive(entries, Clock::now());
}

QByteArray archive(const std::vector<Entry>& entries, const QDateTime& instant)
{
    const DosStamp stamp = dosStamp(instant);
    // The exact final size, reserved to avoid regrowth: 22 bytes for the end record, and per entry
    // a 30-byte local and a 46-byte directory header, the name in both, and the data.
    qsizetype total = 22;
    for (const Entry& e : entries)
        total += 76 + 2 * e.name.toUtf8().size() + e.data.size();

    QByteArray out;
    QByteArray central;
    out.reserve(total);
    for (const Entry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        const std::uint32_t crc = crc32(e.data);
        const auto size = std::uint32_t(e.data.size());
        const auto nameLength = std::uint16_t(name.size());
        // Taken before the local header is appended, because the directory record must point at
        // the header's first byte.
        const auto offset = std::uint32_t(out.size());

        put32(out, 0x04034b50);
        putCommon(out, stamp, crc, size, nameLength);
        out.append(name);
        out.append(e.data);

        put32(central, 0x02014b50);
        put16(central, 20); // version made by
        putCommon(central, stamp, crc, size, nameLength);
        put16(central, 0); // comment length
        put16(central, 0); // disk number start
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central.append(name);
    }

    // Must be read before the directory is appended, while the size of out is still the
    // directory's start.
    const auto centralOffset = std::uint32_t(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // Written twice: the entries on this disk and the entries in total, which are equal in a
    // single-part archive.
    put16(out, std::uint16_t(entries.size()));
    put16(out, std::uint16_t(entries.size()));
    put32(out, std::uint32_t(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

} // namespace kx::Zip
