// The SQL layer over the ODBC 3 driver manager: the common handle part with its diagnostics, the one
// environment of a deliverable and its connections.  Statements are in sqlstatement.h.
//
// Every operation returns the ODBC return code and keeps it in its object: 0 success, 1 success with
// information, 100 no data, -1 error, -2 invalid handle.  After a failure the object holds the first
// diagnostic record.  Text goes to and from the driver as UTF-16 (sqlencoding.h); statement text passes
// through the dialect layer (sqldialect.h) of the system the connection reached.
#pragma once

#include <string>

#include "sqldialect.h"

constexpr int SQL_STATE_SIZE = 6;      // five characters and the terminator
constexpr int SQL_MESSAGE_SIZE = 512;  // the diagnostic text kept on an object
constexpr int SQL_HANDLE_KIND_ENV = 1; // ODBC handle types, as SQLGetDiagRec takes them
constexpr int SQL_HANDLE_KIND_DBC = 2;
constexpr int SQL_HANDLE_KIND_STMT = 3;

class TSQLHandle {
public:
    // 1 when the last return code is 0 or 1.
    int Succeeded() const { return ReturnCode == 0 || ReturnCode == 1 ? 1 : 0; }
    int GetReturnCode() const { return ReturnCode; }
    int GetNativeError() const { return NativeError; }
    const char* GetSqlState() const { return SqlState; }
    // The text of the last diagnostic read; empty after a success.
    const char* GetErrorMessage() const { return Message; }
    void* GetHandle() const { return Handle; }
    // Reads the next diagnostic the older way (ODBC 2's SQLError) into the same SQLSTATE, native error and
    // message: handle kind 0 environment, 1 connection, 2 statement (this object's handle in that place).
    // Returns SQLError's code (100 when no diagnostic is left); after 100 the fields are empty.
    int ReadErrorOldWay(int handleKind);
    // Empties the message and returns 0; nothing else changes.
    int ClearMessage() {
        Message[0] = '\0';
        return 0;
    }

protected:
    TSQLHandle() = default;
    ~TSQLHandle() = default;
    TSQLHandle(const TSQLHandle&) = delete;
    TSQLHandle& operator=(const TSQLHandle&) = delete;

    // Keeps `rc` and reads the first diagnostic record of the handle after a failure, or empties the
    // message after a success.
    int Record(int rc, int handleKind);
    // Keeps a diagnostic record (5-character wide SQLSTATE, native error, wide message) in the fields.
    void KeepDiagnostic(const char16_t* state, int native, const char16_t* text);
    // A failure found by the layer itself (a value that cannot be bound, a connection that failed).
    int RecordError(const char* sqlState, const char* message);
    void CopyDiagnostics(const TSQLHandle& from);

    void* Handle = nullptr;
    int ReturnCode = 0;
    int NativeError = 0;
    char SqlState[SQL_STATE_SIZE] = "";
    char Message[SQL_MESSAGE_SIZE] = "";
};

class TSQLConnection;

class TSQLEnvironment : public TSQLHandle {
public:
    // Takes the module's one ODBC environment handle, allocated with ODBC 3 by the first environment and
    // never freed (no pooling of the driver manager's asked: see sqlconnection.cpp).
    TSQLEnvironment();
    TSQLEnvironment(const TSQLEnvironment&) = delete;
    TSQLEnvironment& operator=(const TSQLEnvironment&) = delete;
    ~TSQLEnvironment();
    // The connection string the driver completed at the last successful DriverConnect.
    const char* GetCompletedConnectionString() const { return ConnectionString.c_str(); }
    int GetOpenCount() const { return OpenCount; }
    // Drops the kept idle connection and forgets the remembered login and connection string; the handle
    // stays the module's one.
    int Reset();

    // One connected, idle connection kept for the next operation that needs one, so that a program doing
    // operation after operation (a desk) reuses one connection instead of connecting for each.  Take gives
    // it, or null when none is kept or the login or `database` are no longer those it was made with (it
    // is closed then).  Keep takes a connection back; it closes it instead when it is not reusable
    // (TSQLConnection::IsReusable), when one is kept already, or on SQLite, whose file a kept connection
    // would hold open.  The environment closes the kept one before it goes or is reset.
    TSQLConnection* TakeIdleConnection(const char* database);
    void KeepIdleConnection(TSQLConnection* connection, const char* database);

private:
    friend class TSQLConnection;
    void Allocate();
    std::string IdleKey(const char* database) const;
    void DropIdleConnection();
    TSQLConnection* Idle = nullptr;
    std::string IdleFor;
    // The login of the last Connect; the completed string of the last successful DriverConnect.
    std::string Dsn, User, Password, ConnectionString;
    int Options = 0;
    int OpenCount = 0;
};

class TSQLConnection : public TSQLHandle {
public:
    explicit TSQLConnection(TSQLEnvironment* environment);
    // With reconnect 1: connects again with the login and the connection string the environment
    // remembers.
    TSQLConnection(TSQLEnvironment* environment, int reconnect);
    // As above, then switches to `database` when it is not empty.  When the connect or the switch
    // fails the connection keeps that diagnostic and every statement run on it fails with it, so an
    // operation never runs on the wrong database.
    TSQLConnection(TSQLEnvironment* environment, int reconnect, const char* database);
    ~TSQLConnection();
    TSQLConnection(const TSQLConnection&) = delete;
    TSQLConnection& operator=(const TSQLConnection&) = delete;

    // Options bit 0 clear: autocommit off first.  Remembers the login in the environment.
    int Connect(const char* dsn, const char* user, const char* password, int options);
    // Options bit 0 clear: autocommit on first.  Never lets the driver prompt.  A successful connect
    // replaces the environment's completed string (with the driver's lazy-fetch settings, sqllazyfetch.h);
    // a failed one leaves it, so one transient failure does not break every later connection.
    int DriverConnect(const char* connectionString, int options);
    int Disconnect();
    int Commit();
    int Rollback();
    // Ends any pending transaction with commit.
    int StartTransaction();
    // Switches autocommit.  An operation that needs several statements to act as one turns it off,
    // commits or rolls back, and turns it on again; a connection dropped with autocommit off rolls back.
    int SetAutoCommit(int on);

    TSQLEnvironment* GetEnvironment() const { return Environment; }
    // Moves the connection to another environment: disconnects first when connected, frees the handle
    // and allocates a new one on `environment` (not connected).  Statements of the old handle must be
    // gone or re-attached.
    int Reattach(TSQLEnvironment* environment);
    int IsConnected() const { return Connected; }
    int IsAutoCommitOff() const { return AutoCommitOff; }
    // 1 when the driver knows the link to the server is lost (its own state: no round trip).
    int IsDead();
    // 1 when another operation may take the connection as it stands: connected and on its own
    // transaction, autocommit on (nothing pending), its last call a success, the system it reached named
    // (else its statements would go out in the wrong dialect), and not known to be dead.
    int IsReusable();
    // 1 when the server still answers a statement that reads and changes nothing: a connection that lay
    // idle may have been closed at the server's end, which the driver learns only at its next round trip.
    int Answers();
    // The system reached, as the driver names it (SQL_DBMS_NAME), and its dialect.
    TSqlDialect GetDialect() const { return Dialect; }
    const std::string& GetDbmsName() const { return DbmsName; }
    // 1 when the connect or the database switch of the constructor failed (see above).
    int SetupFailed() const { return Failed; }

    // While a record operation runs its statements as one transaction, every connection made with the
    // three-argument constructor on the same environment joins that transaction's connection instead of
    // connecting anew: it sees the operation's uncommitted rows, never waits on the operation's locks,
    // and its Commit, Rollback, StartTransaction and SetAutoCommit leave the transaction to its owner.
    // Null ends the sharing.
    static void ShareForTransaction(TSQLConnection* connection);
    static TSQLConnection* SharedForTransaction() { return Shared; }
    // 1 when this object runs on another connection's transaction (see above).
    int IsJoined() const { return Joined; }

private:
    friend class TSQLStatement;
    void Allocate();
    void Reconnect();
    void SwitchDatabase(const char* database);
    void LearnDbms();
    // The driver's library file (SQL_DRIVER_NAME), or "" when the driver does not say.
    std::string DriverFileName();
    void UseStandardStrings();
    void KeepFailure();

    TSQLEnvironment* Environment;
    int Connected = 0;
    int Failed = 0;
    int AutoCommitOff = 0;
    TSqlDialect Dialect = TSqlDialect::SqlServer;
    std::string DbmsName;
    // The failed connect or switch, lent to every statement run on the connection.
    std::string FailedState, FailedMessage;
    int Joined = 0;
    static TSQLConnection* Shared;
};

namespace korvel {
// Whether a failure is only contention with another program, gone when the work is done again: a
// deadlock or a serialization failure (SQLSTATE 40P01, 40001), or SQLite's busy or locked database.
bool IsContentionFailure(const char* sqlState, const char* message);
// How many failures the SQL layer has read so far that were contention: an operation compares it before
// and after it ran to learn whether it lost to another program.
unsigned long SqlContentionFailures();
// What the SQL layer has sent to the database so far in this process, for measuring an operation's round
// trips: statements run (direct or prepared; a preparation the driver sends with its first execution is
// not counted apart), commits and rollbacks, and connects.
unsigned long SqlStatementsSent();
unsigned long SqlConnectsMade();
// Counts one statement sent (the statement layer calls it).
void NoteStatementSent();

// A connection to the program's database (SqlEnvironment, DatabaseName) for one operation: while a record
// operation's transaction is under way it joins that one; else it is the connection the environment
// keeps idle, or a new one.  Return hands it back to be kept for the next operation (or closes it: see
// TSQLEnvironment::KeepIdleConnection), so that a desk doing one operation after another connects once.
TSQLConnection* TakeDatabaseConnection();
void ReturnDatabaseConnection(TSQLConnection* connection);
} // namespace korvel

// Appends one formatted text to "SQLSPY.LOG" in the current folder (the statement spy); the callers
// write only while SqlSpyOn is set.  Returns the number of characters formatted.
int SqlSpyPrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
