// The bytes of metafile records as they are built: little-endian fields on any
// host, each record padded to a multiple of four bytes and counted.
#include "emf/EmfRecordBuffer.h"

#include <QtEndian>
#include <cstring>

namespace kestrova::emf {

namespace {
constexpr int kRecordAlignment = 4;
constexpr int kSizeFieldOffset = 4;
}  // namespace

// Only one start offset is kept, so records cannot nest: each must be ended before the next
// begins.
void EmfRecordBuffer::BeginRecord(uint32_t type) {
  recordStart_ = static_cast<int>(bytes_.size());
  PutU32(type);
  // Holds the size field's place until the record's length is known.
  PutU32(0);
}

void EmfRecordBuffer::EndRecord() {
  while (bytes_.size() % kRecordAlignment != 0) bytes_.append('\0');
  // Taken after the padding, so the stored size includes it: 8 bytes of type and size plus 5 of
  // payload make 13, stored as 16.
  const uint32_t size = RecordOffset();
  qToLittleEndian(size, bytes_.data() + recordStart_ + kSizeFieldOffset);
  recordStart_ = -1;
  ++records_;
}

void EmfRecordBuffer::PutU8(uint8_t value) { bytes_.append(static_cast<char>(value)); }

void EmfRecordBuffer::PutU16(uint16_t value) {
  char field[sizeof value];
  qToLittleEndian(value, field);
  bytes_.append(field, sizeof field);
}

void EmfRecordBuffer::PutU32(uint32_t value) {
  char field[sizeof value];
  qToLittleEndian(value, field);
  bytes_.append(field, sizeof field);
}

void EmfRecordBuffer::PutF32(float value) {
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  // Keeps the float's bit pattern, so 1.0f goes out as 0x3F800000, not as the integer 1.
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(bits);
}

void EmfRecordBuffer::PutRect(const QRect& inclusive) {
  PutI32(inclusive.left());
  PutI32(inclusive.top());
  PutI32(inclusive.right());
  PutI32(inclusive.bottom());
}

void EmfRecordBuffer::PutUtf16(const QString& text, int totalUnits) {
  for (const QChar unit : text) PutU16(unit.unicode());
  // Three units with totalUnits 5 gain two zeros; longer text is written whole, and the default
  // adds no terminator.
  for (int i = static_cast<int>(text.size()); i < totalUnits; ++i) PutU16(0);
}

void EmfRecordBuffer::PutZeros(int count) { bytes_.append(count, '\0'); }

void EmfRecordBuffer::PutBytes(const QByteArray& bytes) { bytes_.append(bytes); }

uint32_t EmfRecordBuffer::RecordOffset() const {
  // Counts the type and size fields too, so it gives 8 right after BeginRecord; WriteText derives
  // its string offset from it.
  return static_cast<uint32_t>(bytes_.size() - recordStart_);
}

}  // namespace kestrova::emf
