// A second running copy of the ledger for the tests: records lots, lists them, or holds the file
// locked, and says on its standard output what happened, one line at a time, each written out
// at once so that a test that kills it knows what it had reported.
//
//   ledger_store_helper record FILE YEAR FIRST COUNT BUSY_MS
//       records the sample lots FIRST, FIRST+1, ... (COUNT of them; 0: until it fails or is
//       killed), each recorded at TimeInYear(YEAR, i); prints each number once recordLot has
//       returned it; "error KIND" and exit code 3 when opening or recording fails.
//   ledger_store_helper list FILE
//       prints "lots N", then "NUMBER STATE" for every lot of the years 2000..2099 in order;
//       "error KIND" and exit code 3 when the file does not open.
//   ledger_store_helper hold FILE commit|rollback
//       opens the file, begins a write transaction and stores one lot in it without
//       committing, prints "held", waits for a line on its standard input, then commits or
//       rolls back, prints "released" (or "error ...") and ends.
//   ledger_store_helper backup FILE FOLDER TIME
//       takes a backup of the ledger into FOLDER at the local time TIME; prints "backup NAME",
//       or "error KIND" and "reason TEXT" and exit code 3.
//   ledger_store_helper record-ticket FILE TICKET TIME
//       records the first sample lot at TIME from the weigh ticket TICKET (so that the ticket
//       learns its number in the same transaction); prints its number, or "error KIND" and exit
//       code 3. Every connection of this process has the SQL function velmora_pause(): it prints
//       "paused" and then sleeps until the process is killed, so that a trigger of the test's
//       that calls it stops the recording between its writes.
//   ledger_store_helper weigh FILE PLATE KILOGRAMS TIME
//       opens a weigh ticket for PLATE with the typed gross KILOGRAMS at TIME, prints its
//       number once openTicket has returned it, then waits with the file open for a line on
//       its standard input (a test kills it there), prints "released" and ends; "error KIND"
//       and exit code 3 when opening fails.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "ledger/storage/ledger_backup.hpp"
#include "ledger/storage/ledger_file.hpp"
#include "ledger/storage/ledger_schema.hpp"
#include "ledger/storage/ledger_store.hpp"
#include "ledger/storage/sqlite_connection.hpp"
#include "ledger/storage/ticket_store.hpp"
#include "tests/ledger/storage/ledger_test_support.hpp"

using namespace velmora::ledger;
using velmora::ledger::test::KindName;

namespace {

void Say(const std::string& line) {
    std::cout << line << std::endl;  // flushed at once
}

int Failed(const LedgerError& error) {
    Say("error " + KindName(error.kind));
    std::cerr << error.reason << "\n";
    return 3;
}

int Record(const std::string& file, int year, long long first, long long count, int busyMs) {
    LedgerResult<LedgerFile> store =
        LedgerFile::open(file, LedgerOptions{std::chrono::milliseconds(busyMs)});
    if (!store)
        return Failed(store.error());
    for (long long i = first; count == 0 || i < first + count; ++i) {
        const LedgerResult<LotRecord> lot =
            store->lots().recordLot(test::SampleLot(i, test::TimeInYear(year, i)));
        if (!lot)
            return Failed(lot.error());
        Say(lot->number);
    }
    return 0;
}

int List(const std::string& file) {
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    if (!store)
        return Failed(store.error());
    const auto lots = store->lots().lotsBetween("2000-01-01 00:00:00", "2100-01-01 00:00:00");
    if (!lots)
        return Failed(lots.error());
    Say("lots " + std::to_string(lots->size()));
    for (const LotRecord& lot : lots.value())
        Say(lot.number + (lot.state == LotState::Voided ? " voided" : " recorded"));
    return 0;
}

int Hold(const std::string& file, bool commit) {
    try {
        SqliteConnection connection = SqliteConnection::open(file);
        connection.setBusyTimeout(5000);
        WriteTransaction transaction(connection);
        connection.execute(
            "INSERT INTO lot (year, seq, recorded_at, seller, variety, grade, natural_moisture, "
            "safe_moisture, gross, tare, net_before, deduction, net_after, payment, "
            "standard_price, step, deduction_ratio) SELECT 2026, COALESCE(MAX(seq), 0) + 1, "
            "'2026-01-01 07:00:00', '', '玉米', '二等', '16', '14', '1000', '50', '950', '29', "
            "'921', '2164.35', '2.35', '0.5', '0.75' FROM lot WHERE year = 2026");
        Say("held");
        std::string line;
        std::getline(std::cin, line);
        if (commit)
            transaction.commit();
    } catch (const SqliteFailure& failure) {
        Say(std::string("error ") + failure.what());
        return 3;
    }
    Say("released");
    return 0;
}

int Backup(const std::string& file, const std::string& folder, const std::string& time) {
    const LedgerResult<LedgerBackup> backup = TakeBackup(file, folder, time);
    if (!backup) {
        Say("error " + KindName(backup.error().kind));
        Say("reason " + backup.error().reason);
        return 3;
    }
    Say("backup " + backup->file.filename().string());
    return 0;
}

// velmora_pause(): says so, then waits for the end of the process.
[[noreturn]] void Pause(sqlite3_context*, int, sqlite3_value**) {
    Say("paused");
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

int AddPause(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_create_function(db, "velmora_pause", 0, SQLITE_UTF8, nullptr, Pause, nullptr,
                                   nullptr);
}

int RecordFromTicket(const std::string& file, const std::string& ticket, const std::string& time) {
    // On every connection opened from here on, in this process only.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(AddPause));
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    if (!store)
        return Failed(store.error());
    LotEntry entry = test::SampleLot(1, time);
    entry.ticketNumber = ticket;
    const LedgerResult<LotRecord> lot = store->lots().recordLot(entry);
    if (!lot)
        return Failed(lot.error());
    Say(lot->number);
    return 0;
}

int Weigh(const std::string& file, const std::string& plate, const std::string& kilograms,
          const std::string& time) {
    LedgerResult<LedgerFile> store = LedgerFile::open(file);
    if (!store)
        return Failed(store.error());
    const LedgerResult<WeighTicket> ticket = store->tickets().openTicket(
        TicketOpening{plate, "", "玉米", Weighing{kilograms, std::string(kTypedOrigin), "", time}});
    if (!ticket)
        return Failed(ticket.error());
    Say(ticket->number);
    std::string line;
    std::getline(std::cin, line);
    Say("released");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "record" && argc == 7)
        return Record(argv[2], std::atoi(argv[3]), std::atoll(argv[4]), std::atoll(argv[5]),
                      std::atoi(argv[6]));
    if (command == "list" && argc == 3)
        return List(argv[2]);
    if (command == "hold" && argc == 4)
        return Hold(argv[2], std::string(argv[3]) == "commit");
    if (command == "backup" && argc == 5)
        return Backup(argv[2], argv[3], argv[4]);
    if (command == "record-ticket" && argc == 5)
        return RecordFromTicket(argv[2], argv[3], argv[4]);
    if (command == "weigh" && argc == 6)
        return Weigh(argv[2], argv[3], argv[4], argv[5]);
    std::cerr << "usage: see the comment at the top of ledger_store_helper.cpp\n";
    return 2;
}
