// The report's texts for the two test results: K and N of a valid averaged
// result, or the instrument's reason for rejecting the series.
#pragma once

#include <QString>
#include <cstdint>

#include "documents/Verdict.h"

namespace kestrova {

// The four result values of the last tests, opacity in tenths of a percent as
// the instrument returns it, with the instrument's verdict numbers (DecodeVerdict).
struct TTestResults {
  int32_t FreeAccelResult = 0;
  int32_t FreeAccelVerdict = 0;
  int32_t MaxSpeedResult = 0;
  int32_t MaxSpeedVerdict = 0;
};

// Placeholder #0. Empty for a verdict the instrument does not define.
QString FreeAccelResultText(int32_t freeAccelResult, int32_t freeAccelVerdict);

// Placeholder #A. Empty for a verdict the instrument does not define.
QString MaxSpeedResultText(int32_t maxSpeedResult, int32_t maxSpeedVerdict);

// K of a valid averaged result, in tenths of a percent of opacity, as the
// report and the result line under the chart show it: three decimals, or
// kNoKMark from 100 % on.
QString ResultKText(int32_t resultTenths);

// Why the instrument rejected a series, as the report and the result line
// under the chart both say it; empty for a valid or unknown verdict.
QString RejectionText(Verdict verdict);

}  // namespace kestrova
