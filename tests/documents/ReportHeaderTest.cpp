// The report header's start-up values and which typed fields get trimmed.
#include <gtest/gtest.h>

#include "documents/ReportHeader.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

TEST(ReportHeader, StartsWithTheOrganisationDefaultsAndNoDecision) {
  const TReportHeader header;
  EXPECT_LE(header.OrgLine1.size(), 64);
  EXPECT_EQ(header.OrgLine2, QString(17, u' ') + u"www.example.com"_s);
  EXPECT_EQ(header.Decision, u"________"_s);
  EXPECT_TRUE(header.VehicleNumber.isEmpty() && header.Owner.isEmpty() && header.Vin.isEmpty());
  EXPECT_FALSE(header.OrgLinesChanged);
}

TEST(ReportHeader, TrimsNumberMakeAndOwnerOnly) {
  TReportHeader header;
  header.VehicleNumber = u"  А123АА  "_s;
  header.Make = u" КАМАЗ"_s;
  header.Owner = u"Иванов "_s;
  header.Extra = u" x "_s;
  header.Vin = u" X9F "_s;
  header.OrgLine1 = u" org "_s;

  TrimHeaderFields(header);

  EXPECT_EQ(header.VehicleNumber, u"А123АА"_s);
  EXPECT_EQ(header.Make, u"КАМАЗ"_s);
  EXPECT_EQ(header.Owner, u"Иванов"_s);
  EXPECT_EQ(header.Extra, u" x "_s);
  EXPECT_EQ(header.Vin, u" X9F "_s);
  EXPECT_EQ(header.OrgLine1, u" org "_s);
}

}  // namespace
}  // namespace kestrova
