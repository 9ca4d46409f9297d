#include "core/date_time.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/extended_precision.hpp"
#include "core/fatal_error.hpp"

namespace velmora {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back; plain integer
// arithmetic, valid far beyond the years 100..9999 (no dependence on time_t).
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Day 0 of a date-time, 1899-12-30, counted from 1970-01-01.
constexpr std::int64_t kDayZero = DaysFromCivil(1899, 12, 30);

constexpr double kFirstDay = -657434;  // 0100-01-01
constexpr double kLastDay = 2958465;   // 9999-12-31
constexpr int kSecondsPerDay = 86400;

}  // namespace

double IntegerDivide(double dividend, double divisor) {
    if (divisor == 0)
        FatalError(GbkView("\xB2\xBB\xC4\xDC\xD5\xFB\xB3\xFD\xD3\xDA\xC1\xE3"));  // "不能整除于零"
    return std::trunc(ToDouble(Extended{dividend} / divisor));
}

double Remainder(double dividend, double divisor) {
    if (divisor == 0)
        FatalError(GbkView(
            "\xB2\xBB\xC4\xDC\xC7\xF3\xD3\xE0\xCA\xFD\xD3\xDA\xC1\xE3"));  // "不能求余数于零"
    return std::fmod(dividend, divisor);  // exact, with the sign of the dividend
}

GbkText CharFromCode(std::int32_t code) {
    const auto byte = static_cast<unsigned char>(static_cast<std::uint32_t>(code) & 0xFFu);
    return byte == 0 ? GbkText() : GbkText(std::string(1, static_cast<char>(byte)));
}

namespace {

// The local calendar time of `now`; false when the system cannot convert it. The C library's
// thread-safe form has a different name and argument order on Windows.
bool ToLocalTime(std::time_t now, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &now) == 0;
#else
    return localtime_r(&now, &local) != nullptr;
#endif
}

}  // namespace

// A date-time before day 0 counts its whole days toward zero and its time of day upwards, as
// DateTimeToText reads it (-1.25 is 1899-12-29 06:00).
double CurrentDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!ToLocalTime(now, local))
        return 0;
    const std::int64_t days =
        DaysFromCivil(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday) -
        kDayZero;
    const int seconds =
        local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec > 59 ? 59 : local.tm_sec);
    const double timeOfDay = static_cast<double>(seconds) / kSecondsPerDay;
    const auto wholeDays = static_cast<double>(days);
    return days >= 0 ? wholeDays + timeOfDay : wholeDays - timeOfDay;
}

// NaN is clamped to the first day, like any value below the range.
GbkText DateTimeToText(double value) {
    const double clamped = std::fmin(std::fmax(value, kFirstDay), kLastDay);
    // Half a second away from zero, so that the second is rounded to the nearest.
    const Extended halfSecond = Extended{1} / (2 * kSecondsPerDay);
    const Extended shifted = clamped > 0 ? clamped + halfSecond : clamped - halfSecond;
    Extended wholeDays = 0;
    const Extended fraction = std::fabs(std::modf(shifted, &wholeDays));
    auto seconds = static_cast<int>(fraction * kSecondsPerDay);
    if (seconds >= kSecondsPerDay)
        seconds = kSecondsPerDay - 1;

    const CivilDate date = CivilFromDays(static_cast<std::int64_t>(wholeDays) + kDayZero);
    const int hour = seconds / 3600;
    const int minute = seconds / 60 % 60;
    const int second = seconds % 60;

    // "%d年%d月%d日", then "%d时%d分%d秒", "%d时%d分" or "%d时"
    char text[96];
    int length = std::snprintf(text, sizeof text, "%lld\xC4\xEA%d\xD4\xC2%d\xC8\xD5",
                               static_cast<long long>(date.year), date.month, date.day);
    const auto room = sizeof text - static_cast<std::size_t>(length);
    if (second != 0)
        length += std::snprintf(text + length, room, "%d\xCA\xB1%d\xB7\xD6%d\xC3\xEB", hour, minute,
                                second);
    else if (minute != 0)
        length += std::snprintf(text + length, room, "%d\xCA\xB1%d\xB7\xD6", hour, minute);
    else if (hour != 0)
        length += std::snprintf(text + length, room, "%d\xCA\xB1", hour);
    return GbkText(std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace velmora
