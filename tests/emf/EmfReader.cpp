// A small metafile reader for the tests, written apart from the writer: it
// walks the records byte by byte and decodes the ones the tests look at.
#include "emf/EmfReader.h"

#include <map>
#include <set>

namespace kestrova::emftest {

namespace {

constexpr uint32_t kStockBit = 0x80000000;
constexpr int kRecordPrefix = 8;  // type and size

// Each byte goes through uint8_t first: where char is signed, 0x98 would otherwise widen to
// 0xFFFFFF98 and overwrite the higher bytes. The bytes 6C 00 00 00 give 108. There is no range
// check, so the caller must keep offset + 3 inside the array.
uint32_t LittleU32(const QByteArray& bytes, int offset) {
  const auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
  return byte(offset) | byte(offset + 1) << 8 | byte(offset + 2) << 16 | byte(offset + 3) << 24;
}

}  // namespace

uint32_t Record::U32(int offset) const { return LittleU32(bytes, offset); }

int32_t Record::I32(int offset) const { return static_cast<int32_t>(U32(offset)); }

uint16_t Record::U16(int offset) const {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                               static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

// The two-corner QRect constructor takes both corners as part of the rectangle, which matches the
// stored form: (0, 0) and (99, 49) give 100 by 50.
QRect Record::RectAt(int offset) const {
  return QRect(QPoint(I32(offset), I32(offset + 4)), QPoint(I32(offset + 8), I32(offset + 12)));
}

// On an error the records read so far stay in the result, but the header keeps its defaults, so
// callers need to look at error before using header.
Metafile ReadMetafile(const QByteArray& bytes) {
  Metafile result;
  int offset = 0;
  while (offset + kRecordPrefix <= bytes.size()) {
    Record record;
    record.type = LittleU32(bytes, offset);
    const uint32_t size = LittleU32(bytes, offset + 4);
    // A size below 8 could not even cover the type and size fields, and a size of 0 would keep the
    // loop at the same offset for ever.
    if (size < kRecordPrefix || size % 4 != 0 ||
        offset + size > static_cast<uint32_t>(bytes.size())) {
      result.error = "record " + std::to_string(result.records.size()) + " has a bad size";
      return result;
    }
    record.bytes = bytes.mid(offset, static_cast<int>(size));
    result.records.push_back(record);
    offset += static_cast<int>(size);
    // Stopping here leaves offset just past the end record, which is what lets the later check
    // notice trailing bytes.
    if (record.type == kEof) break;
  }
  if (result.records.empty() || result.records.front().type != kHeader) {
    result.error = "no header record first";
    return result;
  }
  // This also catches a file cut off between records or with fewer than eight bytes left over,
  // since the loop then ends without reporting anything.
  if (result.records.back().type != kEof) {
    result.error = "no end record";
    return result;
  }
  if (offset != bytes.size()) {
    result.error = "bytes after the end record";
    return result;
  }
  const Record& first = result.records.front();
  Header& header = result.header;
  header.headerSize = first.U32(4);
  header.bounds = first.RectAt(8);
  header.frame = first.RectAt(24);
  header.signature = first.U32(40);
  header.version = first.U32(44);
  header.bytes = first.U32(48);
  header.records = first.U32(52);
  header.handles = first.U16(56);
  header.devicePixels = QSize(first.I32(72), first.I32(76));
  header.deviceMillimetres = QSize(first.I32(80), first.I32(84));
  // The micrometre size occupies bytes 100 to 107, so a shorter header does not have it and the
  // field keeps its default.
  if (header.headerSize >= 108) header.deviceMicrometres = QSize(first.I32(100), first.I32(104));
  return result;
}

Text DecodeText(const Record& record) {
  // Type, size, bounds, graphics mode and two scales come before the text part.
  constexpr int kTextPart = 36;
  Text text;
  text.bounds = record.RectAt(8);
  text.reference = QPoint(record.I32(kTextPart), record.I32(kTextPart + 4));
  const uint32_t count = record.U32(kTextPart + 8);
  // Both offsets count from the start of the record, not of the text part, so they index
  // record.bytes directly.
  const uint32_t stringOffset = record.U32(kTextPart + 12);
  const uint32_t dxOffset = record.U32(kTextPart + 36);
  for (uint32_t i = 0; i < count; ++i)
    text.characters.append(QChar(record.U16(static_cast<int>(stringOffset + 2 * i))));
  // An offset of 0 means the record has no spacing array and advances stays empty; otherwise it
  // gets one entry for each UTF-16 unit.
  if (dxOffset != 0) {
    for (uint32_t i = 0; i < count; ++i)
      text.advances.push_back(record.I32(static_cast<int>(dxOffset + 4 * i)));
  }
  return text;
}

// The count follows the bounds at bytes 8 to 23, and the points start at 28 with eight bytes each,
// so the third point is read at 44.
std::vector<QPoint> DecodePolyline(const Record& record) {
  std::vector<QPoint> points;
  const uint32_t count = record.U32(24);
  for (uint32_t i = 0; i < count; ++i) {
    const int at = 28 + 8 * static_cast<int>(i);
    points.emplace_back(record.I32(at), record.I32(at + 4));
  }
  return points;
}

namespace {

// Plays the object records up to (not including) records[end].
struct ObjectPlayer {
  // The pointers refer to elements of metafile.records, so the metafile must outlive the player
  // and its records must not be changed meanwhile.
  std::map<uint32_t, const Record*> live;
  const Record* pen = nullptr;
  const Record* brush = nullptr;

  void Play(const Metafile& metafile, size_t end) {
    for (size_t i = 0; i < end && i < metafile.records.size(); ++i) {
      const Record& record = metafile.records[i];
      if (record.type == kCreatePen || record.type == kCreateBrush || record.type == kCreateFont)
        live[record.U32(8)] = &record;
      // This frees the index for reuse but leaves pen and brush alone, as they point at the
      // creating record and not at the map entry.
      if (record.type == kDeleteObject) live.erase(record.U32(8));
      if (record.type == kSelectObject) {
        const uint32_t handle = record.U32(8);
        const auto found = live.find(handle);
        const Record* object = found == live.end() ? nullptr : found->second;
        // A stock handle has no creating record, so the lookup misses and pen becomes null, which
        // PenAt reports as nothing. Selecting a brush or a font leaves pen unchanged.
        if (handle == 0x80000008 || (object && object->type == kCreatePen)) pen = object;
        if (handle == 0x80000005 || (object && object->type == kCreateBrush)) brush = object;
      }
    }
  }
};

}  // namespace

std::optional<Pen> PenAt(const Metafile& metafile, size_t index) {
  ObjectPlayer player;
  player.Play(metafile, index);
  if (!player.pen) return std::nullopt;
  return Pen{player.pen->U32(12), player.pen->I32(16), player.pen->U32(24)};
}

std::optional<uint32_t> BrushColourAt(const Metafile& metafile, size_t index) {
  ObjectPlayer player;
  player.Play(metafile, index);
  if (!player.brush) return std::nullopt;
  // The colour follows the style at 12; the pen's lies further on, at 24, because its width is
  // stored as a point whose y at 20 is skipped.
  return player.brush->U32(16);
}

std::optional<QRect> ClipAt(const Metafile& metafile, size_t index) {
  constexpr uint32_t kRegionCopy = 5;
  std::optional<QRect> clip;
  for (size_t i = 0; i < index && i < metafile.records.size(); ++i) {
    const Record& record = metafile.records[i];
    if (record.type == kExtSelectClipRgn) {
      // Only "copy with no region" is expected: clipping off.
      if (record.U32(8) != 0 || record.U32(12) != kRegionCopy) return QRect();
      clip.reset();
    }
    if (record.type == kIntersectClipRect) {
      // The record's right and bottom edges are exclusive while QRect's corners are inclusive,
      // hence the 1 taken off: 10 to 110 becomes 10 to 109, still 100 wide.
      const QRect rect(QPoint(record.I32(8), record.I32(12)),
                       QPoint(record.I32(16) - 1, record.I32(20) - 1));
      // Successive clips can only narrow the area. Disjoint ones leave an empty rectangle, which
      // still counts as clipping, unlike an empty optional.
      clip = clip ? (*clip & rect) : rect;
    }
  }
  return clip;
}

std::string CheckTextsInsideClip(const Metafile& metafile) {
  const auto show = [](const QRect& r) {
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ")-(" +
           std::to_string(r.right()) + ", " + std::to_string(r.bottom()) + ")";
  };
  for (size_t i = 0; i < metafile.records.size(); ++i) {
    if (metafile.records[i].type != kTextOutW) continue;
    // The clip is replayed from the first record for each text, so the time grows with texts times
    // records. The null rectangle ClipAt returns for an unexpected region record contains nothing,
    // so such a text is reported.
    const std::optional<QRect> clip = ClipAt(metafile, i);
    if (!clip) continue;
    const Text text = DecodeText(metafile.records[i]);
    if (!clip->contains(text.bounds))
      return "record " + std::to_string(i) + ": \"" + text.characters.toStdString() + "\" at " +
             show(text.bounds) + " outside its clip " + show(*clip);
  }
  return {};
}

std::string CheckObjectLifecycle(const Metafile& metafile) {
  std::set<uint32_t> live;
  // Which object of each kind is selected: 0 pen, 1 brush, 2 font.
  std::map<uint32_t, int> kindOf;
  uint32_t selected[3] = {0, 0, 0};
  for (size_t i = 0; i < metafile.records.size(); ++i) {
    const Record& record = metafile.records[i];
    const std::string where = "record " + std::to_string(i) + ": ";
    // A record too short to hold a handle yields 0, which is never in live, so the create, select
    // and delete cases all reject it.
    const uint32_t handle = record.bytes.size() >= 12 ? record.U32(8) : 0;
    const int kind = record.type == kCreatePen ? 0 : record.type == kCreateBrush ? 1 : 2;
    switch (record.type) {
      case kCreatePen:
      case kCreateBrush:
      case kCreateFont:
        // Index 0 is reserved for the metafile itself yet is included in the count: with handles
        // at 4, the usable indices are 1 to 3.
        if (handle == 0 || handle >= metafile.header.handles)
          return where + "object index outside the header's handle count";
        if (!live.insert(handle).second) return where + "object index already in use";
        kindOf[handle] = kind;
        break;
      case kSelectObject:
        if (handle & kStockBit) {
          const int stockKind = handle == 0x80000008 ? 0 : handle == 0x80000005 ? 1 : 2;
          // Selecting a stock object releases the previous one of that kind. Create pen 1, select
          // 1, select 0x80000008, delete 1 passes; without the stock selection the delete is
          // reported.
          selected[stockKind] = handle;
        } else {
          if (!live.count(handle)) return where + "selects an object that does not exist";
          selected[kindOf[handle]] = handle;
        }
        break;
      case kDeleteObject:
        if (!live.count(handle)) return where + "deletes an object that does not exist";
        // The kind recorded at creation picks the slot to compare, and it is overwritten when a
        // freed index is used again for another kind.
        if (selected[kindOf[handle]] == handle) return where + "deletes the selected object";
        live.erase(handle);
        break;
      default:
        break;
    }
  }
  if (!live.empty()) return "objects left at the end: " + std::to_string(live.size());
  return {};
}

}  // namespace kestrova::emftest
