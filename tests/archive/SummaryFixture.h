// A small archive whose summary is known by heart: two lanes over three days,
// each verdict and decision, makes typed in several spellings, a result of
// 100 % and a maximum-speed test, with the figures it must give.
#pragma once

#include <QVector>

#include "archive/ArchiveConnection.h"
#include "archive/TestRecord.h"

namespace kestrova::test {

// Days 1 to 3 of March 2024, at noon on the lanes' clock (+03:00).
QDate SummaryDay(int day);

// In delivery order: LANE-1 holds five records, LANE-2 three.
QVector<TestRecord> SummaryFixtureRecords();

// Delivers them all; false when one is not written.
bool DeliverSummaryFixture(ArchiveConnection& connection);

}  // namespace kestrova::test
