/*
 * Writes a WIN.INI for each test and checks what ReadIntlSettings makes of its [intl] section:
 * values that are present, empty or absent. The last test covers the application-wide settings,
 * from a failed creation to their destruction.
 */
#include "base/IntlSettings.h"

#include "TempConfig.h"
#include "win/base/Faults.h"

using IntlSettingsTest = TempConfig;

TEST_F(IntlSettingsTest, NoIntlSectionGivesTheDefaults) {
  Write(WindowsDir() + "/WIN.INI", "[windows]\r\ndevice=PDF file\r\n");
  CIntlSettings s;
  // Wrong values are put in first, to show that a missing section resets the fields to the
  // defaults instead of leaving them alone.
  s.decimal_sign = '!';
  s.flags = 0xFF;
  ReadIntlSettings(&s);
  EXPECT_EQ(s.decimal_sign, '.');
  EXPECT_EQ(s.thousands_sign, ',');
  EXPECT_EQ(s.date_sign, '/');
  EXPECT_EQ(s.time_sign, ':');
  EXPECT_EQ(s.list_sign, ',');
  EXPECT_EQ(s.am, "AM");
  EXPECT_EQ(s.pm, "PM");
  EXPECT_EQ(s.short_date, "M/d/yy");
  EXPECT_EQ(s.long_date, "dddd, MMMM dd, yyyy");
  EXPECT_EQ(s.currency, "$");
  EXPECT_FALSE(s.metric());
}

TEST_F(IntlSettingsTest, ValuesComeFromWinIni) {
  Write(WindowsDir() + "/WIN.INI",
        "[intl]\r\niMeasure=0\r\nsCurrency=DM\r\nsThousand=.\r\nsDecimal=,xx\r\nsDate=.\r\nsTime=\r\n"
        "sList=;\r\ns1159=vorm.\r\ns2359=nachm.\r\nsShortDate=dd.MM.yy\r\nsLongDate=d. MMMM yyyy\r\n");
  CIntlSettings s;
  ReadIntlSettings(&s);
  EXPECT_TRUE(s.metric());
  EXPECT_EQ(s.currency, "DM");
  EXPECT_EQ(s.thousands_sign, '.');
  EXPECT_EQ(s.decimal_sign, ',');  // the first character
  EXPECT_EQ(s.date_sign, '.');
  EXPECT_EQ(s.time_sign, ':');     // empty keeps the default
  EXPECT_EQ(s.list_sign, ';');
  EXPECT_EQ(s.am, "vorm.");
  EXPECT_EQ(s.pm, "nachm.");
  EXPECT_EQ(s.short_date, "dd.MM.yy");
  EXPECT_EQ(s.long_date, "d. MMMM yyyy");
}

TEST_F(IntlSettingsTest, MeasureOnlyZeroIsMetric) {
  // An absent iMeasure counts like 1, so only an explicit 0 turns metric on.
  for (auto [text, metric] : {std::pair{"iMeasure=1\r\n", false}, {"iMeasure=0\r\n", true}, {"", false}}) {
    Write(WindowsDir() + "/WIN.INI", std::string("[intl]\r\n") + text);
    CIntlSettings s;
    ReadIntlSettings(&s);
    EXPECT_EQ(s.metric(), metric) << text;
  }
}

TEST_F(IntlSettingsTest, OutOfMemoryLeavesNoObjectAndTheDefaults) {
  Write(WindowsDir() + "/WIN.INI", "[intl]\r\nsDecimal=,\r\n");
  // The first allocation with new fails, so the settings object can't be made.
  win::faults::FailNth(win::faults::Kind::New, 1);
  EXPECT_FALSE(CreateAppIntlSettings());
  win::faults::Reset();
  EXPECT_FALSE(AppIntlSettingsObject());
  // Without an object the accessor still answers, with the built-in defaults: '.' although the
  // file says ','. The file's value appears only once creation succeeds, and goes again when the
  // object is destroyed.
  EXPECT_EQ(AppIntlSettings().decimal_sign, '.');
  ASSERT_TRUE(CreateAppIntlSettings());
  EXPECT_EQ(AppIntlSettings().decimal_sign, ',');
  DestroyAppIntlSettings();
  EXPECT_EQ(AppIntlSettings().decimal_sign, '.');
}
