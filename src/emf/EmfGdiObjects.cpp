// The pens, brushes and fonts of a metafile being written: each is created
// once when first needed, selected before use and deleted when replaced.
#include "emf/EmfGdiObjects.h"

#include "emf/EmfFormat.h"

namespace kestrova::emf {

template <typename Logical, typename WriteCreation>
void EmfGdiObjects::Use(Kind<Logical>& kind, const Logical& wanted, WriteCreation writeCreation) {
  if (kind.created && *kind.created == wanted) {
    Select(kind.selected, kind.handle);
    return;
  }
  // The old object goes only after the new one is selected: a reader may
  // refuse to delete the object that is in use.
  const std::optional<uint32_t> old =
      kind.created ? std::optional<uint32_t>(kind.handle) : std::nullopt;
  const uint32_t handle = AcquireHandle();
  (this->*writeCreation)(handle, wanted);
  Select(kind.selected, handle);
  if (old) Delete(*old);
  kind.created = wanted;
  kind.handle = handle;
}

template <typename Logical>
void EmfGdiObjects::Retire(Kind<Logical>& kind, uint32_t stockObject) {
  if (!kind.created) return;
  Select(kind.selected, stockObject);
  Delete(kind.handle);
  kind.created.reset();
}

void EmfGdiObjects::UsePen(const std::optional<LogicalPen>& wanted) {
  if (wanted)
    Use(pen_, *wanted, &EmfGdiObjects::WritePen);
  else
    Select(pen_.selected, kStockNullPen);
}

void EmfGdiObjects::UseBrush(const std::optional<LogicalBrush>& wanted) {
  if (wanted)
    Use(brush_, *wanted, &EmfGdiObjects::WriteBrush);
  else
    Select(brush_.selected, kStockNullBrush);
}

void EmfGdiObjects::UseFont(const LogicalFont& wanted) {
  Use(font_, wanted, &EmfGdiObjects::WriteFont);
}

void EmfGdiObjects::DeleteAll() {
  Retire(pen_, kStockNullPen);
  Retire(brush_, kStockNullBrush);
  Retire(font_, kStockSystemFont);
}

void EmfGdiObjects::Select(uint32_t& selected, uint32_t handle) {
  if (selected == handle) return;
  out_.BeginRecord(EMR_SELECTOBJECT);
  out_.PutU32(handle);
  out_.EndRecord();
  selected = handle;
}

void EmfGdiObjects::Delete(uint32_t handle) {
  out_.BeginRecord(EMR_DELETEOBJECT);
  out_.PutU32(handle);
  out_.EndRecord();
  slots_[handle] = false;
}

uint32_t EmfGdiObjects::AcquireHandle() {
  for (uint32_t index = 1; index < slots_.size(); ++index) {
    if (!slots_[index]) {
      slots_[index] = true;
      return index;
    }
  }
  slots_.push_back(true);
  return static_cast<uint32_t>(slots_.size() - 1);
}

void EmfGdiObjects::WritePen(uint32_t handle, const LogicalPen& pen) {
  out_.BeginRecord(EMR_CREATEPEN);
  out_.PutU32(handle);
  out_.PutU32(pen.style);
  out_.PutI32(pen.width);  // a PointL whose y is unused
  out_.PutI32(0);
  out_.PutU32(pen.colour);
  out_.EndRecord();
}

void EmfGdiObjects::WriteBrush(uint32_t handle, const LogicalBrush& brush) {
  out_.BeginRecord(EMR_CREATEBRUSHINDIRECT);
  out_.PutU32(handle);
  out_.PutU32(kBrushSolid);
  out_.PutU32(brush.colour);
  out_.PutU32(0);  // hatch, unused by a solid brush
  out_.EndRecord();
}

// The logical font in its long form (with the panose block): every reader
// knows that one, some only that one.
void EmfGdiObjects::WriteFont(uint32_t handle, const LogicalFont& font) {
  out_.BeginRecord(EMR_EXTCREATEFONTINDIRECTW);
  out_.PutU32(handle);
  out_.PutI32(font.height);
  out_.PutI32(0);  // width: the font's own proportions
  out_.PutI32(font.escapement);
  out_.PutI32(font.escapement);  // orientation of each character, same as the line
  out_.PutI32(font.weight);
  out_.PutU8(font.italic ? 1 : 0);
  out_.PutU8(font.underline ? 1 : 0);
  out_.PutU8(font.strikeOut ? 1 : 0);
  out_.PutU8(kDefaultCharset);
  out_.PutU8(0);  // output precision: default
  out_.PutU8(0);  // clip precision: default
  out_.PutU8(0);  // quality: default
  out_.PutU8(font.pitchAndFamily);
  out_.PutUtf16(font.face.left(kFaceNameChars - 1), kFaceNameChars);
  out_.PutZeros(kPanoseExtraBytes);
  out_.EndRecord();
}

}  // namespace kestrova::emf
