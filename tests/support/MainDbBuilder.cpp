/*
 * Creates a fresh SQLite file and fills it by running a single SQL script. BuildMainDb puts the
 * three table definitions in front of the caller's statements and hands the whole to
 * BuildDatabase, which does the file and error handling. Failures are reported through ADD_FAILURE
 * as well as the return value, so the test is marked as failed even if the caller ignores the
 * result.
 */
#include "tests/support/MainDbBuilder.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/TestFolder.h"

// These arrays are const, so they are visible to other sources only because the included header
// declares them extern.
const char kCallMembersTableSql[] =
    "CREATE TABLE CallMembers (id INTEGER NOT NULL PRIMARY KEY, is_permanent INTEGER, identity TEXT,"
    " dispname TEXT, languages TEXT, call_duration INTEGER, price_per_minute INTEGER, type INTEGER,"
    " status INTEGER, failurereason INTEGER, videostatus INTEGER, call_name TEXT, guid TEXT,"
    " start_timestamp INTEGER, is_conference INTEGER, creation_timestamp INTEGER);";
const char kTransfersTableSql[] =
    "CREATE TABLE Transfers (id INTEGER NOT NULL PRIMARY KEY, is_permanent INTEGER, type INTEGER,"
    " partner_handle TEXT, partner_dispname TEXT, status INTEGER, failurereason INTEGER,"
    " starttime INTEGER, finishtime INTEGER, filepath TEXT, filename TEXT, filesize TEXT,"
    " bytestransferred TEXT, bytespersecond INTEGER, chatmsg_guid BLOB, chatmsg_index INTEGER,"
    " convo_id INTEGER);";
const char kMessagesTableSql[] =
    "CREATE TABLE Messages (id INTEGER NOT NULL PRIMARY KEY, is_permanent INTEGER, convo_id INTEGER,"
    " chatname TEXT, author TEXT, from_dispname TEXT, author_was_live INTEGER, guid BLOB,"
    " dialog_partner TEXT, timestamp INTEGER, type INTEGER, sending_status INTEGER,"
    " consumption_status INTEGER, edited_by TEXT, edited_timestamp INTEGER, body_xml TEXT,"
    " identities TEXT, reason TEXT, chatmsg_type INTEGER, chatmsg_status INTEGER,"
    " body_is_rawxml INTEGER, crc INTEGER, remote_id INTEGER);";

bool BuildDatabase(const std::wstring& path, const std::string& sql) {
    // The tables are created without IF NOT EXISTS, so a database left from an earlier run would
    // make the script fail.
    DeleteFileW(path.c_str());
    sqlite3* db = nullptr;
    std::string utf8Path = WideToUtf8(path);
    if (sqlite3_open_v2(utf8Path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it carries the message and must
        // still be closed. It is null only when memory ran out.
        ADD_FAILURE() << "cannot create " << utf8Path << ": " << (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return false;
    }
    char* error = nullptr;
    // Execution stops at the first failing statement, and what ran before it stays in the file
    // unless the script used a transaction.
    bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        ADD_FAILURE() << "SQL failed: " << (error ? error : "?") << "\n" << sql;
    // The message was allocated by SQLite and must be released by it; null is accepted.
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

bool BuildMainDb(const std::wstring& path, const std::string& sql) {
    return BuildDatabase(path,
                         std::string(kCallMembersTableSql) + kTransfersTableSql + kMessagesTableSql + sql);
}
