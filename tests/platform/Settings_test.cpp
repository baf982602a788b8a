/*
 * Checks that values written to a section of the settings store read back, and that the caller's
 * default comes back for an absent key or for text read as a number.
 */
#include "platform/Settings.h"

#include <QSettings>
#include <gtest/gtest.h>

using platform::Settings;

class SettingsTest : public ::testing::Test {
protected:
    // Stored values can outlive a test, so the group is cleared before as well as after, in case
    // an aborted run left some behind.
    void SetUp() override { Settings::Store().remove(QStringLiteral("SettingsTest")); }
    void TearDown() override { Settings::Store().remove(QStringLiteral("SettingsTest")); }
};

TEST_F(SettingsTest, ProfileSectionsGiveTheDefaultOnlyWhenAbsentOrNotANumber) {
    const QString section = QStringLiteral("SettingsTest\\Bar");
    EXPECT_EQ(Settings::GetProfileInt(section, QStringLiteral("Visible"), 7), 7);
    EXPECT_FALSE(Settings::Value(section, QStringLiteral("Visible")));

    // Zero differs from the default 7, so a stored zero must not be taken for an absent value.
    Settings::WriteProfileInt(section, QStringLiteral("Visible"), 0);
    EXPECT_EQ(Settings::GetProfileInt(section, QStringLiteral("Visible"), 7), 0);
    // Both separators name the same group.
    EXPECT_EQ(
        Settings::GetProfileInt(QStringLiteral("SettingsTest/Bar/"), QStringLiteral("Visible"), 7),
        0);

    Settings::WriteProfileString(section, QStringLiteral("Name"), QStringLiteral("left"));
    EXPECT_EQ(Settings::GetProfileString(section, QStringLiteral("Name")), QStringLiteral("left"));
    EXPECT_EQ(Settings::GetProfileInt(section, QStringLiteral("Name"), 3), 3);
    EXPECT_EQ(Settings::GetProfileString(section, QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
}
