// The pens, brushes and fonts of a metafile being written: each is created
// once when first needed, selected before use and deleted when replaced.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "emf/EmfRecordBuffer.h"

namespace kestrova::emf {

struct LogicalPen {
  uint32_t style = 0;
  int32_t width = 0;  // device pixels; 0 is the thinnest line the reader has
  uint32_t colour = 0;
  bool operator==(const LogicalPen& other) const {
    return style == other.style && width == other.width && colour == other.colour;
  }
};

struct LogicalBrush {
  uint32_t colour = 0;
  bool operator==(const LogicalBrush& other) const { return colour == other.colour; }
};

struct LogicalFont {
  int32_t height = 0;      // negative: the character height in device pixels
  int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  int32_t weight = 0;      // 100 to 900, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t pitchAndFamily = 0;
  QString face;
  bool operator==(const LogicalFont& other) const {
    return height == other.height && escapement == other.escapement && weight == other.weight &&
           italic == other.italic && underline == other.underline && strikeOut == other.strikeOut &&
           pitchAndFamily == other.pitchAndFamily && face == other.face;
  }
};

class EmfGdiObjects {
 public:
  explicit EmfGdiObjects(EmfRecordBuffer& out) : out_(out) {}

  // Selects the wanted object, creating it first when it differs from the
  // last one of its kind; without a pen or brush the null one is selected.
  void UsePen(const std::optional<LogicalPen>& wanted);
  void UseBrush(const std::optional<LogicalBrush>& wanted);
  void UseFont(const LogicalFont& wanted);

  // Selects the stock objects and deletes every object still alive, so the
  // metafile leaves nothing behind in the reader's object table.
  void DeleteAll();

  // The header's handle count: the highest object index used, plus the
  // reserved index 0.
  uint16_t HandleCount() const { return static_cast<uint16_t>(slots_.size()); }

 private:
  template <typename Logical>
  struct Kind {
    std::optional<Logical> created;
    uint32_t handle = 0;
    uint32_t selected = 0;  // 0: whatever the reader starts with
  };

  template <typename Logical, typename WriteCreation>
  void Use(Kind<Logical>& kind, const Logical& wanted, WriteCreation writeCreation);
  template <typename Logical>
  void Retire(Kind<Logical>& kind, uint32_t stockObject);
  void Select(uint32_t& selected, uint32_t handle);
  void Delete(uint32_t handle);
  uint32_t AcquireHandle();

  void WritePen(uint32_t handle, const LogicalPen& pen);
  void WriteBrush(uint32_t handle, const LogicalBrush& brush);
  void WriteFont(uint32_t handle, const LogicalFont& font);

  EmfRecordBuffer& out_;
  Kind<LogicalPen> pen_;
  Kind<LogicalBrush> brush_;
  Kind<LogicalFont> font_;
  // slots_[i] tells whether object index i is taken; index 0 is reserved.
  std::vector<bool> slots_{true};
};

}  // namespace kestrova::emf
