// The result line under the trace chart: K and N of a valid result on yellow,
// or the instrument's reason for rejecting the series on red.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

namespace kestrova {

struct ResultFoot {
  QString text;
  QColor background;
  QColor textColor;
};

// From the result and the instrument's verdict number. Nothing for a verdict
// this program does not know: the foot stays empty and keeps its colours.
std::optional<ResultFoot> MaxSpeedResultFoot(int32_t result, int32_t verdict);
std::optional<ResultFoot> FreeAccelResultFoot(int32_t result, int32_t verdict);

}  // namespace kestrova
