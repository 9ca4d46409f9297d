// The backups' names and the generations kept: a table of cases each.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ledger/backup_rotation.hpp"

namespace velmora::ledger {
namespace {

// The name drops the colons of the time and joins date and time with a hyphen: 20:30:05 becomes
// 203005. Both directions are checked, so a change to the form on one side alone fails here.
TEST(BackupFileName, NamesTheTimeAndReadsBack) {
    EXPECT_EQ(BackupFileName("2026-12-16 20:30:05"), "ledger-2026-12-16-203005.sqlite3");
    EXPECT_EQ(BackupTimeOfFileName("ledger-2026-12-16-203005.sqlite3"), "2026-12-16 20:30:05");
    // Names of this form sort as their times.
    EXPECT_LT(BackupFileName("2026-09-30 23:59:59"), BackupFileName("2026-10-01 00:00:00"));
}

// Each name misses the form in one way: a suffix after the extension, no time at all, 30 February,
// hour 24 with minute 60, a blank for the hyphen, a capital L, nothing. The two impossible times
// show that the digits must also make a real date and time.
TEST(BackupFileName, OtherNamesAreNoBackups) {
    for (const char* name :
         {"ledger-2026-12-16-203005.sqlite3.part", "ledger-2026-12-16-203005.sqlite3-wal",
          "ledger.sqlite3", "ledger-2026-02-30-120000.sqlite3", "ledger-2026-12-16-246000.sqlite3",
          "ledger-2026-12-16 203005.sqlite3", "Ledger-2026-12-16-203005.sqlite3", ""}) {
        EXPECT_EQ(BackupTimeOfFileName(name), std::nullopt) << name;
    }
}

struct RotationCase {
    // Also becomes the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> times;
    // The first number is how many days keep a backup, the second how many months.
    BackupGenerations generations;
    std::vector<std::string> kept;  // newest first
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name, not its
// bytes.
std::ostream& operator<<(std::ostream& out, const RotationCase& c) {
    return out << c.name;
}

// Pads a month or day to two digits, 3 to "03", as the texts of the times need to compare in
// order.
std::string Two(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Backups at 08:00 and 20:00 of every day from 2025-01-01 to 2026-12-16, in the order a folder
// might list them.
std::vector<std::string> TwoYearsTwiceADay() {
    std::vector<std::string> times;
    // February has 28 days in both years used, 2025 and 2026; a leap year would need its own
    // entry.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The later year comes first while months and days run upwards, so the list is sorted in
    // neither direction and the kept ones can't be found by position.
    for (int year : {2026, 2025}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= kDays[month - 1]; ++day) {
                if (year == 2026 && month == 12 && day > 16)
                    continue;
                const std::string date = std::to_string(year) + "-" + Two(month) + "-" + Two(day);
                times.push_back(date + " 20:00:00");
                times.push_back(date + " 08:00:00");
            }
        }
    }
    return times;
}

// Gives 25 times, 14 daily and 11 monthly, newest first; the twelfth month adds none because
// 2026-12-16 already stands for December.
std::vector<std::string> ExpectedTwoYears() {
    std::vector<std::string> kept;
    // 14 days: 2026-12-16 back to 2026-12-03, each day's 20:00 backup.
    for (int day = 16; day >= 3; --day)
        kept.push_back("2026-12-" + Two(day) + " 20:00:00");
    // 12 months: 2026-12 (its newest is 12-16, kept already) back to 2026-01, each month's last
    // day at 20:00.
    static constexpr const char* kLastDays[] = {
        "2026-11-30", "2026-10-31", "2026-09-30", "2026-08-31", "2026-07-31", "2026-06-30",
        "2026-05-31", "2026-04-30", "2026-03-31", "2026-02-28", "2026-01-31"};
    for (const char* day : kLastDays)
        kept.push_back(std::string(day) + " 20:00:00");
    return kept;
}

class BackupRotation : public ::testing::TestWithParam<RotationCase> {};

// Comparing whole vectors checks the order, newest first, along with the choice.
TEST_P(BackupRotation, KeepsExactlyTheGenerationsAskedFor) {
    const RotationCase& c = GetParam();
    EXPECT_EQ(BackupsToKeep(c.times, c.generations), c.kept);
}

// In "monthly_beyond_the_daily" {2, 3} keeps 16 and 15 December as days; the months are December,
// already held by the 16th, November by its 30th and October by its 31st, so September falls out.
// The last case passes empty braces and so pins the default generations to 14 days and 12 months.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupRotation,
    ::testing::Values(
        RotationCase{"none", {}, {14, 12}, {}},
        RotationCase{"one", {"2026-12-16 08:00:00"}, {14, 12}, {"2026-12-16 08:00:00"}},
        RotationCase{"several_a_day_keep_the_newest_of_each_day",
                     {"2026-12-15 08:00:00", "2026-12-16 08:00:00", "2026-12-16 20:00:00",
                      "2026-12-15 21:00:00", "2026-12-16 12:00:00"},
                     {14, 12},
                     {"2026-12-16 20:00:00", "2026-12-15 21:00:00"}},
        RotationCase{"days_without_backups_are_no_generations",
                     {"2026-12-16 08:00:00", "2026-12-01 08:00:00", "2026-11-20 08:00:00",
                      "2026-11-19 08:00:00"},
                     {3, 0},
                     {"2026-12-16 08:00:00", "2026-12-01 08:00:00", "2026-11-20 08:00:00"}},
        RotationCase{"monthly_beyond_the_daily",
                     {"2026-12-16 08:00:00", "2026-12-15 08:00:00", "2026-11-30 08:00:00",
                      "2026-11-02 08:00:00", "2026-10-31 08:00:00", "2026-09-15 08:00:00"},
                     {2, 3},
                     {"2026-12-16 08:00:00", "2026-12-15 08:00:00", "2026-11-30 08:00:00",
                      "2026-10-31 08:00:00"}},
        RotationCase{"a_new_year_is_a_new_month",
                     {"2027-01-02 08:00:00", "2026-12-31 23:59:59", "2026-12-01 00:00:00"},
                     {1, 2},
                     {"2027-01-02 08:00:00", "2026-12-31 23:59:59"}},
        RotationCase{"nothing_asked_keeps_the_newest",
                     {"2026-12-15 08:00:00", "2026-12-16 08:00:00"},
                     {0, 0},
                     {"2026-12-16 08:00:00"}},
        RotationCase{"two_years_by_default", TwoYearsTwiceADay(), {}, ExpectedTwoYears()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::ledger
