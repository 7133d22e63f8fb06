// The bytes of metafile records as they are built: little-endian fields on any
// host, each record padded to a multiple of four bytes and counted.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <cstdint>

namespace kestrova::emf {

class EmfRecordBuffer {
 public:
  // Starts a record; its size is filled in by EndRecord.
  void BeginRecord(uint32_t type);
  void EndRecord();

  void PutU8(uint8_t value);
  void PutU16(uint16_t value);
  void PutU32(uint32_t value);
  void PutI32(int32_t value) { PutU32(static_cast<uint32_t>(value)); }
  void PutF32(float value);
  // A RectL: left, top, right, bottom.
  void PutRect(const QRect& inclusive);
  // UTF-16 code units, then zeros up to totalUnits when that is larger.
  void PutUtf16(const QString& text, int totalUnits = 0);
  void PutZeros(int count);
  void PutBytes(const QByteArray& bytes);

  // Bytes written since the current record began.
  uint32_t RecordOffset() const;

  const QByteArray& Bytes() const { return bytes_; }
  uint32_t RecordCount() const { return records_; }

 private:
  QByteArray bytes_;
  int recordStart_ = -1;
  uint32_t records_ = 0;
};

}  // namespace kestrova::emf
