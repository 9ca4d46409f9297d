// Backup names and the generations kept.
#include "ledger/backup_rotation.hpp"

#include <algorithm>
#include <functional>
#include <set>

#include "ledger/lot_keys.hpp"

namespace velmora::ledger {
namespace {

constexpr std::string_view kPrefix = "ledger-";
constexpr std::string_view kSuffix = ".sqlite3";

// Keeps the newest time of each of the `count` newest groups of the times (newest first) that
// share their first `length` characters: the day "YYYY-MM-DD" or the month "YYYY-MM".
void KeepNewestOfGroups(const std::vector<std::string>& newestFirst, std::size_t length, int count,
                        std::set<std::string, std::greater<>>& kept) {
    std::string group;
    int groups = 0;
    for (const std::string& time : newestFirst) {
        // Tested before a time is looked at, so a count of 0 or less keeps nothing from this pass.
        if (groups >= count)
            return;
        // Sorting puts the times of one group side by side with the newest first, so only the
        // first one met is kept and the rest are passed over.
        if (time.compare(0, length, group) == 0 && !group.empty())
            continue;
        group = time.substr(0, length);
        ++groups;
        kept.insert(time);
    }
}

}  // namespace

std::string BackupFileName(std::string_view localTime) {
    // "2026-12-16 20:30:05" → "2026-12-16-203005"
    std::string stamp(localTime.substr(0, 10));
    stamp += '-';
    // Starts after the separator at index 10. A text shorter than 11 characters would make substr
    // throw std::out_of_range, hence the check asked of the caller.
    for (const char c : localTime.substr(11)) {
        if (c != ':')
            stamp += c;
    }
    return std::string(kPrefix) + stamp + std::string(kSuffix);
}

std::optional<std::string> BackupTimeOfFileName(std::string_view name) {
    // ledger-YYYY-MM-DD-HHMMSS.sqlite3
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    // What is left must be like "2026-12-16-203005": ten characters of date, a dash at index 10,
    // six of time. The length is tested first so that name[10] exists.
    if (name.size() != 17 || name[10] != '-')
        return std::nullopt;
    std::string time(name.substr(0, 10));
    time += ' ';
    time += name.substr(11, 2);
    time += ':';
    time += name.substr(13, 2);
    time += ':';
    time += name.substr(15, 2);
    // The slices above are cut by position alone; whether they form a time is decided only here.
    if (!IsLocalTimeText(time))
        return std::nullopt;
    return time;
}

std::vector<std::string> BackupsToKeep(std::span<const std::string> times,
                                       const BackupGenerations& generations) {
    std::vector<std::string> newestFirst(times.begin(), times.end());
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    // The set merges a time picked by both passes and holds the result newest first. With two
    // daily and two monthly generations, backups of 12-16 20:30, 12-16 08:00, 12-15 and 11-30
    // leave three: 12-16 20:30 counts for both, 12-15 is the second day and 11-30 the second
    // month.
    std::set<std::string, std::greater<>> kept;
    // Holds the newest backup even when both generation counts are 0.
    if (!newestFirst.empty())
        kept.insert(newestFirst.front());
    KeepNewestOfGroups(newestFirst, 10, generations.daily, kept);   // "YYYY-MM-DD"
    KeepNewestOfGroups(newestFirst, 7, generations.monthly, kept);  // "YYYY-MM"
    return {kept.begin(), kept.end()};
}

}  // namespace velmora::ledger
