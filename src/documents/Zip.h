#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// A minimal store-only ZIP writer for the Word packages of this folder:
// every entry uncompressed, one common time stamp, no ZIP64, no data
// descriptor, no extra field, no comment. Private to the documents module.
namespace kx::Zip {

struct Entry {
    QString name; // written as its UTF-8 bytes, folders separated by "/"
    QByteArray data;
};

struct DosStamp {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};

// The archive of the entries in the given order, stamped with the current time.
QByteArray archive(const std::vector<Entry>& entries);
// The same with a given instant, so the stamp can be pinned.
QByteArray archive(const std::vector<Entry>& entries, const QDateTime& stamp);

// The ZIP (IEEE 802.3) CRC-32; 0 for empty data.
std::uint32_t crc32(const QByteArray& data);

// Local wall-clock time in MS-DOS form (two-second resolution); the year part
// is 0 before 1980 and held at 127 (2107) beyond.
DosStamp dosStamp(const QDateTime& instant);

// The four little-endian bytes of a value.
std::array<char, 4> le32(std::uint32_t value);

// The shared table of the CRC, built once on first use.
const std::array<std::uint32_t, 256>& crcTable();

} // namespace kx::Zip
