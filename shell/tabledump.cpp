#include "tabledump.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "appglobals.h"
#include "asciitext.h"
#include "datamodel.h"
#include "dumpfields.h"
#include "linereader.h"
#include "dbrecord_batch.h"
#include "recordsql.h"
#include "seams.h"
#include "sqlparamarray.h"
#include "sqlstatement.h"
#include "sqltext.h"

namespace {

constexpr int PUMP_EVERY_ROWS = 256;

// Says when waiting messages are due again: every few rows the clock is read, which costs far less than a
// look at the message queue.
class TPumpClock {
public:
    explicit TPumpClock(const TTransferProgress* progress)
        : every_(std::chrono::milliseconds(progress ? progress->EveryMs : PUMP_EVERY_MS)) {}
    bool Due() {
        auto now = std::chrono::steady_clock::now();
        if (started_ && now - last_ < every_)
            return false;
        started_ = true;
        last_ = now;
        return true;
    }

private:
    std::chrono::steady_clock::duration every_;
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};
constexpr size_t GROUP_PARAMETERS = 900; // parameters of one grouped insert: below SQLite's oldest limit, 999
constexpr size_t PG_GROUP_ROWS = 1000;   // rows of one grouped insert on PostgreSQL (one array per column)
constexpr size_t GROUP_BYTES = 16 << 20; // the most the values of one grouped insert take
constexpr size_t FILE_BUFFER = 1 << 20;
// The longest line a load reads: a row's values take at most a group's bytes, and a dump writes a value in
// at most twice its bytes (its escapes), so a longer line is no row a dump wrote and is skipped unread.
constexpr size_t LOAD_LINE_BYTES = 2 * GROUP_BYTES;

void Box(void* owner, const std::string& text, const char* caption) {
    AppMessageBox(owner, text.c_str(), caption, AppBoxIconError);
}

std::string Printf(const char* format, const char* a, const char* b = "") {
    char text[2048];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

void Note(TTableTransfer& t, const std::string& text) {
    if (t.Notes.size() < TRANSFER_NOTES_KEPT)
        t.Notes.push_back(text);
}

std::string LineNote(long line, const std::string& why) {
    return "line " + std::to_string(line) + ": " + why;
}

struct TFileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

std::vector<TAttribute*> DumpColumns(TEntity* entity) {
    std::vector<TAttribute*> columns;
    for (int i = 0; i < entity->attributecount; ++i)
        if (i == 0 || !entity->attributes[i].shadow)
            columns.push_back(&entity->attributes[i]);
    return columns;
}

std::string SidePath(const char* file) {
    return std::string(file) + ".new";
}


constexpr int DUMP_BLOCK_ROWS = 256;

// Writes the rows of a dump query: one line a row, the values joined by TABs.
struct TDumpWriter {
    enum class TResult { Done, Failed, Again, Wide, Cancelled };
    TTableTransfer& t;
    const std::vector<TAttribute*>& columns;
    std::FILE* out;
    TTransferProgress* progress;
    long long total; // rows the query will give, when counted; else 0
    std::string Reason;
    std::string line;

    // Lets waiting messages through and tells the progress; false when the user stopped the dump.
    bool Pump() {
        if (!clock.Due())
            return true;
        DispatchWaitingMessages();
        return !progress || progress->Moved(t.Rows, total);
    }

    // `length` is SQL_VALUE_NULL for NULL.
    void Value(int column, const char* value, int length) {
        if (column)
            line += '\t';
        if (length == SQL_VALUE_NULL) {
            line += "\\N";
            return;
        }
        size_t at = line.size();
        line.append(value, length > 0 ? static_cast<size_t>(length) : 0);
        EscapeTail(line, at);
    }
    bool EndRow() {
        line += "\r\n";
        if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) {
            Reason = "the file could not be written";
            return false;
        }
        line.clear();
        ++t.Rows;
        return true;
    }
    TResult Failed(TSQLStatement& statement) {
        Reason = statement.GetErrorMessage();
        return TResult::Failed;
    }

    TResult Rows(TSQLStatement& statement) {
        int n = static_cast<int>(columns.size());
        for (;;) {
            int rc = statement.Fetch();
            if (rc == 100)
                return TResult::Done;
            if (rc != 0 && rc != 1)
                return Failed(statement);
            if (t.Rows % PUMP_EVERY_ROWS == 0 && !Pump())
                return TResult::Cancelled;
            line.clear();
            for (int c = 0; c < n; ++c) {
                int length = 0;
                const char* value = statement.ColumnText(c, &length);
                if (length == SQL_VALUE_FAILED)
                    return Failed(statement);
                Value(c, value, length);
            }
            if (!EndRow())
                return TResult::Failed;
        }
    }

    // The block's values go straight from the driver's buffers into the file's buffer, escaped on the way;
    // the file is written a buffer at a time.
    std::vector<char> buffer;
    size_t used = 0;
    TPumpClock clock{progress};

    bool Flush() {
        if (used && std::fwrite(buffer.data(), 1, used, out) != used) {
            Reason = "the file could not be written";
            return false;
        }
        used = 0;
        return true;
    }
    // Room for `n` more bytes in the buffer (which grows for a value larger than itself).
    bool Room(size_t n) {
        if (used + n <= buffer.size())
            return true;
        if (!Flush())
            return false;
        if (n > buffer.size())
            buffer.resize(n);
        return true;
    }

    TResult Blocks(TSQLStatement& statement) {
        int n = static_cast<int>(columns.size());
        std::vector<bool> bytes(columns.size());
        for (int c = 0; c < n; ++c)
            bytes[static_cast<size_t>(c)] = statement.RowSetBytesColumn(c);
        buffer.resize(FILE_BUFFER);
        used = 0;
        for (;;) {
            int rc = statement.FetchRowSet();
            if (rc == 100)
                return Flush() ? TResult::Done : TResult::Failed;
            if (rc != 0 && rc != 1)
                return Failed(statement);
            if (!Pump())
                return TResult::Cancelled;
            int rows = statement.RowSetRows();
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < n; ++c) {
                    const char* value = nullptr;
                    int length = bytes[static_cast<size_t>(c)] ? statement.RowSetBytes(r, c, &value) : 0;
                    if (!bytes[static_cast<size_t>(c)]) {
                        // A text that came as UTF-16, through the code page.
                        line.clear();
                        length = statement.AppendRowSetText(r, c, &line);
                        value = line.data();
                    }
                    if (length == SQL_VALUE_TRUNCATED)
                        return TResult::Again;
                    if (length == SQL_VALUE_FAILED)
                        return Failed(statement);
                    size_t size = length > 0 ? static_cast<size_t>(length) : 0;
                    if (!Room(2 * size + 4))
                        return TResult::Failed;
                    char* at = buffer.data() + used;
                    if (c)
                        *at++ = '\t';
                    if (length == SQL_VALUE_NULL) {
                        *at++ = '\\';
                        *at++ = 'N';
                    } else if (bytes[static_cast<size_t>(c)]) {
                        at = EscapeAsciiValue(at, value, size);
                        if (!at)
                            return TResult::Wide;
                    } else {
                        size_t from = line.size() - size;
                        EscapeTail(line, from);
                        std::memcpy(at, line.data() + from, line.size() - from);
                        at += line.size() - from;
                    }
                    used = static_cast<size_t>(at - buffer.data());
                }
                if (!Room(2))
                    return TResult::Failed;
                buffer[used++] = '\r';
                buffer[used++] = '\n';
                ++t.Rows;
            }
        }
    }
};

} // namespace

std::string korvel::DumpFileName(const TEntity* entity) {
    const char* text = entity->filename && *entity->filename ? entity->filename : entity->name;
    std::string name(text);
    return name.substr(0, name.find('.')) + ".dmp";
}

TTableTransfer korvel::DumpTableTransfer(void* owner, const char* table, const char* file,
                                         const char* condition, TTransferProgress* progress,
                                         TTablePinAnswer* pin) {
    TTableTransfer t;
    TEntity* entity = DataModel.FindEntity(table);
    if (!entity) {
        Box(owner, Printf("Unknown table: %s!", table), "Dump Table Function!");
        Note(t, "unknown table");
        return t;
    }
    // A dump file of the users' table carries their passwords: it is read with the PIN, as it is loaded.
    if (!TablePinGiven(owner, entity, pin)) {
        Note(t, "the security PIN is needed to dump this table; nothing was dumped");
        return t;
    }
    // The new dump goes beside the old one and replaces it only when it is whole.
    std::string side = SidePath(file);
    TFilePtr out(std::fopen(side.c_str(), "wb"));
    if (!out) {
        Note(t, std::string("cannot write ") + side);
        return t;
    }
    std::setvbuf(out.get(), nullptr, _IOFBF, FILE_BUFFER);
    std::vector<TAttribute*> columns = DumpColumns(entity);
    std::string head = std::string(table) + "\t" + DUMP_ESCAPED_MARK + "\r\n";
    TSqlText sql;
    sql.Add("SELECT ");
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i)
            head += '\t';
        head += columns[i]->name;
        // A first attribute that is not stored has no column: its field stays empty.
        sql.Add(i ? "," : "").Add(columns[i]->shadow ? "NULL" : columns[i]->name);
    }
    head += "\r\n";
    sql.Add(" FROM ").Add(entity->name);
    TSqlText count;
    count.Add("SELECT COUNT(*) FROM ").Add(entity->name);
    if (condition && *condition) {
        sql.Add(" WHERE ").Add(condition);
        count.Add(" WHERE ").Add(condition);
    }
    std::fwrite(head.data(), 1, head.size(), out.get());

    bool failed = false;
    std::string reason;
    {
        TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
        TSQLStatement statement(&connection);
        long long total = 0;
        // The count lets a progress bar move through the table; without one it is not worth a query.
        if (progress && statement.ExecDirect(count.Text()) >= 0 && statement.Fetch() >= 0) {
            char text[32] = "";
            statement.GetText(0, text, sizeof text);
            total = std::atoll(text);
        }
        statement.CloseCursor();
        TDumpWriter writer{.t = t,
                           .columns = columns,
                           .out = out.get(),
                           .progress = progress,
                           .total = total,
                           .Reason = {},
                           .line = {},
                           .buffer = {},
                           .used = 0,
                           .clock = TPumpClock(progress)};
        // Rows come in blocks where the driver allows it, first with every value as bytes.  A text beyond
        // ASCII sends the dump back to the start with texts as UTF-16; a value longer than its block
        // buffer (SQLite keeps texts longer than their declared size), or a number column holding such
        // text, sends it back to read row by row.
        enum { Bytes, Wide, Rows } mode = Bytes;
        for (;;) {
            if (statement.ExecDirect(sql.Text()) < 0) {
                failed = true;
                reason = statement.GetErrorMessage();
                break;
            }
            TDumpWriter::TResult result =
                mode != Rows && statement.BindRowSet(DUMP_BLOCK_ROWS, mode == Bytes) >= 0 ? writer.Blocks(statement)
                                                                                          : writer.Rows(statement);
            if ((result == TDumpWriter::TResult::Again || result == TDumpWriter::TResult::Wide) && mode != Rows) {
                // The file again from its head lines.
                mode = result == TDumpWriter::TResult::Wide && mode == Bytes ? Wide : Rows;
                statement.CloseCursor();
                t = TTableTransfer();
                out.reset();
                out.reset(std::fopen(side.c_str(), "wb"));
                if (out) {
                    std::setvbuf(out.get(), nullptr, _IOFBF, FILE_BUFFER);
                    writer.out = out.get();
                    if (std::fwrite(head.data(), 1, head.size(), out.get()) == head.size())
                        continue;
                }
                result = TDumpWriter::TResult::Failed;
                writer.Reason = "the file could not be written";
            }
            if (result == TDumpWriter::TResult::Cancelled) {
                failed = true;
                t.Cancelled = true;
                reason = "it was cancelled";
            } else if (result != TDumpWriter::TResult::Done) {
                failed = true;
                reason = writer.Reason;
            }
            break;
        }
    }
    if ((!out || std::fclose(out.release()) != 0) && !failed) {
        failed = true;
        reason = "the file could not be written";
    }
    std::error_code ec;
    if (!failed) {
        std::filesystem::rename(side, file, ec);
        if (ec) {
            failed = true;
            reason = "the new file could not replace " + std::string(file) + ": " + ec.message();
        }
    }
    if (failed) {
        std::filesystem::remove(side, ec);
        Note(t, t.Cancelled ? std::string("the dump was cancelled; the previous file was kept")
                            : "dump failed, the previous file was kept: " + reason);
        t.Rows = 0;
        return t;
    }
    t.Ok = true;
    return t;
}

namespace {

// The load of one file: the column line checked against the entity, two prepared statements with bound
// values, and the rows in transactions that a failure rolls back and replays row by row.
class TTableLoader {
public:
    TTableLoader(TEntity* entity, TTableTransfer& t, bool escaped)
        : entity_(entity), t_(t), escaped_(escaped), connection_(SqlEnvironment, 1, DatabaseName),
          exists_(&connection_), insert_(&connection_), group_(&connection_) {}

    // Maps the file's column names to attributes; false (with a note) when the line names something else.
    bool TakeColumns(const std::string& columnLine, std::string* why) {
        std::vector<std::string> names = SplitTabs(columnLine);
        for (const std::string& name : names) {
            TAttribute* a = entity_->FindAttribute(name.c_str());
            if (!a) {
                *why = "the column " + name + " is no attribute of table " + entity_->name;
                return false;
            }
            for (TAttribute* seen : columns_)
                if (seen == a) {
                    *why = "the column " + name + " is named twice";
                    return false;
                }
            columns_.push_back(a);
        }
        for (size_t i = 0; i < columns_.size(); ++i)
            if (!columns_[i]->shadow) {
                stored_.push_back(i);
                if (IsKeyColumn(*columns_[i]))
                    keys_.push_back(i);
            }
        if (stored_.empty()) {
            *why = "the column line names no stored column";
            return false;
        }
        if (keys_.empty())
            keys_.push_back(stored_[0]); // an entity without keys is told apart by its first column
        return true;
    }

    bool Prepare(std::string* why) {
        TSqlText test, insert;
        test.Add("SELECT 1 FROM ").Add(entity_->name).Add(" WHERE ");
        for (size_t k = 0; k < keys_.size(); ++k)
            test.Add(k ? " AND " : "").Add(columns_[keys_[k]]->name).Add("=?");
        insert.Add("INSERT INTO ").Add(entity_->name).Add(" (");
        for (size_t k = 0; k < stored_.size(); ++k)
            insert.Add(k ? "," : "").Add(columns_[stored_[k]]->name);
        insert.Add(") VALUES (");
        for (size_t k = 0; k < stored_.size(); ++k)
            insert.Add(k ? ",?" : "?");
        insert.Add(")");
        if (exists_.Prepare(test.Text()) < 0) {
            *why = exists_.GetErrorMessage();
            return false;
        }
        if (insert_.Prepare(insert.Text()) < 0) {
            *why = insert_.GetErrorMessage();
            return false;
        }
        PrepareGroup();
        connection_.SetAutoCommit(0);
        return true;
    }

    void Line(long number, const std::string& text) {
        if (groupRows_) {
            GroupLine(number, text);
            return;
        }
        std::string why;
        TOutcome outcome = Store(text, &why);
        if (outcome == TOutcome::Refused) {
            Skip(number, why); // nothing was sent: the transaction goes on
            return;
        }
        batch_.push_back({number, text});
        if (outcome == TOutcome::Failed) {
            Replay();
            return;
        }
        if (static_cast<long>(batch_.size()) >= LOAD_BATCH_ROWS)
            Commit();
    }

    // A line that is not offered to the database at all.
    void Refuse(long number, const std::string& why) { Skip(number, why); }

    void Finish() {
        RunPartialGroup();
        groupRows_ = 0;
        Commit();
        connection_.SetAutoCommit(1);
        for (const auto& [number, why] : notes_)
            Note(t_, LineNote(number, why));
        notes_.clear();
    }

private:
    struct TPending {
        long Number;
        std::string Text;
    };
    // Done: stored or already there; Refused: not sent (wrong field count, a value its column cannot
    // hold); Failed: a statement failed at the database, and the transaction must be undone.
    enum class TOutcome { Done, Refused, Failed };

    // Stores a line already in batch_ on its own; a failure replays the batch (and so the line).
    TOutcome OneByOne(long number, const std::string& text) {
        std::string why;
        TOutcome outcome = Store(text, &why);
        if (outcome == TOutcome::Refused) {
            Skip(number, why);
            std::erase_if(batch_, [&](const TPending& p) { return p.Number == number; });
        } else if (outcome == TOutcome::Failed) {
            Replay();
        }
        return outcome;
    }

    // Many rows in one statement: each inserted unless its key is in the table already.  The key test runs
    // in the database, against the table as the earlier groups of the transaction left it; keys repeated
    // within one group are told apart here.  The values stay bound from group to group (sqlparamarray.h).
    void PrepareGroup() {
        size_t n = stored_.size();
        for (size_t k = 0; k < n; ++k) {
            const TAttribute& a = *columns_[stored_[k]];
            // On PostgreSQL a time or timestamp goes back as the text the dump read, every digit of its
            // fraction kept (it holds microseconds; the time structure would keep milliseconds).  On SQLite
            // it goes as the structure: the driver writes it in the one form the program writes every time
            // in (milliseconds), and the record layer finds a row only by that form, also a row loaded from
            // another database's dump, which prints no fraction of a whole second.
            const bool timeText = connection_.GetDialect() == TSqlDialect::Postgres;
            markers_.push_back(values_.AddColumn(a.type, a.precision, a.scale, timeText));
        }
        values_.LimitBytes(GROUP_BYTES);
        TSqlText sql;
        sql.Add("INSERT INTO ").Add(entity_->name).Add(" (");
        for (size_t k = 0; k < n; ++k)
            sql.Add(k ? "," : "").Add(columns_[stored_[k]]->name);
        size_t rows = GROUP_PARAMETERS / n;
        if (connection_.GetDialect() == TSqlDialect::Postgres) {
            // NOTE: PostgreSQL sets up every expression of a statement anew at each run, so a VALUES list
            // of hundreds of parameters costs it more than the rows themselves.  Each column goes instead as
            // one array parameter, cast to an array of the column's type (from the model; "ARRAY", as brackets
            // are SQL Server's quotes to the dialect layer), and unnest turns the arrays back into rows.
            std::vector<int> attributes;
            for (size_t k = 0; k < n; ++k)
                attributes.push_back(static_cast<int>(columns_[stored_[k]] - entity_->attributes));
            sql.Add(") SELECT * FROM ");
            AddUnnest(sql, entity_, attributes);
            rows = PG_GROUP_ROWS;
            arrays_ = true;
        } else {
            sql.Add(") SELECT * FROM (VALUES ");
            for (size_t r = 0; r < rows; ++r) {
                sql.Add(r ? ",(" : "(");
                for (size_t k = 0; k < n; ++k)
                    sql.Add(k ? ",?" : "?");
                sql.Add(")");
            }
            sql.Add(")");
        }
        if (rows < 2)
            return;
        // SQLite names the columns of a VALUES list column1, column2 ...; PostgreSQL takes names from the alias.
        sql.Add(" AS v");
        if (arrays_) {
            sql.Add("(");
            for (size_t k = 0; k < n; ++k)
                sql.Add(k ? ",column" : "column").AddNumber(static_cast<long>(k + 1));
            sql.Add(")");
        }
        // On SQLite, where a unique index covers exactly the key columns, the insert's own look-up in that
        // index tells a key that is there already: one look-up a row instead of two.  (PostgreSQL's
        // ON CONFLICT inserts speculatively and measured no faster than the query.)  Elsewhere the key test
        // is a query.
        TSqlText conflict, exists;
        conflict.Add(sql.Text()).Add(" WHERE true ON CONFLICT (");
        for (size_t k = 0; k < keys_.size(); ++k)
            conflict.Add(k ? "," : "").Add(columns_[keys_[k]]->name);
        conflict.Add(") DO NOTHING");
        if (!arrays_ && KeysHaveUniqueIndex() && group_.Prepare(conflict.Text()) >= 0) {
            groupRows_ = rows;
            return;
        }
        exists.Add(sql.Text()).Add(" WHERE NOT EXISTS (SELECT 1 FROM ").Add(entity_->name).Add(" WHERE ");
        for (size_t k = 0; k < keys_.size(); ++k) {
            size_t position = std::find(stored_.begin(), stored_.end(), keys_[k]) - stored_.begin();
            exists.Add(k ? " AND " : "").Add(entity_->name).Add(".").Add(columns_[keys_[k]]->name).Add("=v.column");
            exists.AddNumber(static_cast<long>(position + 1));
        }
        exists.Add(")");
        if (group_.Prepare(exists.Text()) >= 0)
            groupRows_ = rows; // else one statement per row, as before
    }

    // Whether an ON CONFLICT clause on the key columns holds: SQLite checks it against the table's indexes
    // when it prepares the statement, and its driver prepares at the first run, so an insert of no rows
    // tells.
    bool KeysHaveUniqueIndex() {
        TSqlText sql;
        sql.Add("INSERT INTO ").Add(entity_->name).Add(" (");
        for (size_t k = 0; k < stored_.size(); ++k)
            sql.Add(k ? "," : "").Add(columns_[stored_[k]]->name);
        sql.Add(") SELECT ");
        for (size_t k = 0; k < stored_.size(); ++k)
            sql.Add(k ? "," : "").Add(columns_[stored_[k]]->name);
        sql.Add(" FROM ").Add(entity_->name).Add(" WHERE 1=0 ON CONFLICT (");
        for (size_t k = 0; k < keys_.size(); ++k)
            sql.Add(k ? "," : "").Add(columns_[keys_[k]]->name);
        sql.Add(") DO NOTHING");
        TSQLStatement probe(&connection_);
        return probe.ExecDirect(sql.Text()) >= 0;
    }

    // The grouped statement over the group's rows.
    int ExecuteGroup(long* inserted) {
        if (!arrays_)
            return group_.ExecuteRows(values_, markers_, inserted);
        for (int k = 0; k < values_.Columns(); ++k) {
            values_.ArrayLiteral(k, &literal_);
            if (group_.BindParam(k, SqlTypeVarchar, 0, 0, literal_.c_str()) < 0)
                return group_.GetReturnCode();
        }
        int rc = group_.Execute();
        *inserted = rc >= 0 ? group_.RowCount() : 0;
        return rc;
    }

    void GroupLine(long number, const std::string& text) {
        SplitFields(text, fields_);
        if (fields_.size() != columns_.size()) {
            Skip(number, "it holds " + std::to_string(fields_.size()) + " fields, the column line names " +
                             std::to_string(columns_.size()));
            return;
        }
        key_.clear();
        bool emptyKey = false;
        for (size_t k : keys_) {
            // An escaped field is already one text per value (its TABs escaped), NULL apart from "".
            std::string_view value = escaped_ ? fields_[k] : StripFieldQuotes(fields_[k]);
            emptyKey = emptyKey || (escaped_ ? value == "\\N" : value.empty());
            key_.append(value).push_back('\t');
        }
        batch_.push_back({number, text});
        // A key with an empty field (NULL) matches no row, so no line of the group repeats it either.
        if (!emptyKey && !groupKeys_.insert(key_).second) {
            ++batchPresent_; // a key the group already holds: as if found in the table
            return;
        }
        // Every row of a group takes the room of its longest texts: a row that would take the group past
        // its bytes waits for the next group, and a long text that would goes in a group of its own.
        if (!grouped_.empty() && values_.Bytes() + values_.RowBytes() > GROUP_BYTES) {
            PutBack(number);
            RunPartialGroup();
            GroupLine(number, text);
            return;
        }
        std::string why = "there is not enough memory for its row";
        bool added = values_.AddRow();
        for (size_t k = 0; added && k < stored_.size(); ++k)
            if (int rc = SetGroupValue(k, fields_[stored_[k]], &why); rc < 0) {
                values_.DropRow();
                if (rc == PARAM_ARRAY_FULL) {
                    PutBack(number);
                    RunPartialGroup();
                    GroupLine(number, text);
                    return;
                }
                why = "column " + std::string(columns_[stored_[k]]->name) + ": " + why;
                added = false;
            }
        if (!added) {
            PutBack(number);
            Skip(number, why);
            return;
        }
        grouped_.push_back({number, text});
        if (grouped_.size() >= groupRows_)
            RunGroup();
    }

    // Takes the line just gathered out of the group again: it is stored later or skipped.
    void PutBack(long number) {
        if (!batch_.empty() && batch_.back().Number == number)
            batch_.pop_back();
        groupKeys_.erase(key_);
    }

    // Sets stored column k of the array's last row from its field: a NUMERIC or DECIMAL value rounded to
    // its column's scale, as the record layer binds it, a time or timestamp as its text (PrepareGroup).
    int SetGroupValue(size_t k, std::string_view field, std::string* why) {
        const TAttribute& column = *columns_[stored_[k]];
        if (!escaped_)
            return SetAttributeValue(values_, static_cast<int>(k), column,
                                     StoredValue(k, StripFieldQuotes(field)), why);
        if (!UnescapeField(field, scratch_)) {
            values_.SetNull(static_cast<int>(k));
            return 0;
        }
        // NOTE: SQLite's driver cuts a bound text at a NUL and PostgreSQL refuses one: such a value is not
        // stored at all rather than stored cut.
        if (scratch_.find('\0') != std::string::npos) {
            *why = "its value holds a NUL byte";
            return -1;
        }
        return SetAttributeValue(values_, static_cast<int>(k), column, StoredValue(k, scratch_), why, true);
    }

    // A value the record layer writes in another form (StoredValueForm: the login's password as its hash)
    // is loaded in that form too, so a clear password in a dump from an older system never stands in the
    // table.  The stored column k; NULL and keys as they are.
    std::string_view StoredValue(size_t k, std::string_view value) {
        if (!StoredValueForm || value.empty() || IsKeyColumn(*columns_[stored_[k]]))
            return value;
        clear_.assign(value);
        bool other = StoredValueForm(entity_->name, columns_[stored_[k]]->name, clear_.c_str(), &storedForm_);
        std::fill(clear_.begin(), clear_.end(), '\0');
        return other ? std::string_view(storedForm_) : value;
    }

    // A partial group: as a group where the statement takes any number of rows, else one by one.
    void RunPartialGroup() {
        if (arrays_ && !grouped_.empty())
            RunGroup();
        std::vector<TPending> rest;
        rest.swap(grouped_);
        groupKeys_.clear();
        values_.Clear();
        for (const TPending& p : rest)
            if (!batch_.empty() && OneByOne(p.Number, p.Text) == TOutcome::Failed)
                break; // the replay has stored the rest of the batch
    }

    // Runs the grouped statement over the lines gathered; a failure replays the batch.
    void RunGroup() {
        long rows = static_cast<long>(grouped_.size());
        grouped_.clear();
        groupKeys_.clear();
        long inserted = 0;
        int rc = ExecuteGroup(&inserted);
        values_.Clear();
        if (rc < 0) {
            Replay();
            return;
        }
        batchRows_ += inserted;
        batchPresent_ += rows - inserted;
        if (static_cast<long>(batch_.size()) >= LOAD_BATCH_ROWS)
            Commit();
    }

    void Commit() {
        if (batch_.empty())
            return;
        if (connection_.Commit() < 0) {
            Replay();
            return;
        }
        Count();
        batch_.clear();
    }

    void Count() {
        t_.Rows += batchRows_;
        t_.Present += batchPresent_;
        batchRows_ = batchPresent_ = 0;
    }

    // A statement failed inside the transaction: undo the batch and store its lines again one by one, so
    // that only the faulty ones are skipped, each with its reason.
    void Replay() {
        connection_.Rollback();
        grouped_.clear();
        groupKeys_.clear();
        values_.Clear();
        std::vector<TPending> lines;
        lines.swap(batch_);
        batchRows_ = batchPresent_ = 0;
        ReplayPart(lines, 0, lines.size());
    }

    // Stores lines [from, to) one by one in one transaction.  When the database refuses one, the part is
    // undone and each half tried in turn, down to the single faulty line: a few faulty lines in a large
    // batch cost a few more passes over it, not a transaction (and a commit) for every line.
    void ReplayPart(std::vector<TPending>& lines, size_t from, size_t to) {
        std::string why;
        bool failed = false;
        for (size_t i = from; i < to && !failed; ++i) {
            if (lines[i].Number < 0)
                continue; // skipped already
            if (i % PUMP_EVERY_ROWS == 0)
                DispatchWaitingMessages();
            TOutcome outcome = Store(lines[i].Text, &why);
            if (outcome == TOutcome::Refused) {
                Skip(lines[i].Number, why); // nothing was sent
                lines[i].Number = -1;
            }
            failed = outcome == TOutcome::Failed;
        }
        if (!failed) {
            if (connection_.Commit() >= 0) {
                Count();
                return;
            }
            why = std::string("the commit failed: ") + connection_.GetErrorMessage();
        }
        connection_.Rollback();
        batchRows_ = batchPresent_ = 0;
        if (to - from == 1) {
            Skip(lines[from].Number, why);
            return;
        }
        size_t middle = from + (to - from) / 2;
        ReplayPart(lines, from, middle);
        ReplayPart(lines, middle, to);
    }

    // A line the database refuses within a group is found only when the group runs, after later lines were
    // checked: the notes wait here by line number and go out in file order at the end, the first ones kept.
    void Skip(long number, const std::string& why) {
        ++t_.Skipped;
        notes_.emplace(number, why);
        if (notes_.size() > TRANSFER_NOTES_KEPT)
            notes_.erase(std::prev(notes_.end()));
    }

    // A line on its own: its values go through the group's array, one row, bound as a group's are (an
    // escaped file's empty text apart from NULL, a time with its whole fraction, a decimal rounded).
    TOutcome Store(const std::string& text, std::string* why) {
        SplitFields(text, fields_);
        if (fields_.size() != columns_.size()) {
            *why = "it holds " + std::to_string(fields_.size()) + " fields, the column line names " +
                   std::to_string(columns_.size());
            return TOutcome::Refused;
        }
        values_.Clear();
        if (!values_.AddRow()) {
            *why = "there is not enough memory for its row";
            return TOutcome::Refused;
        }
        for (size_t k = 0; k < stored_.size(); ++k)
            if (SetGroupValue(k, fields_[stored_[k]], why) < 0) {
                values_.Clear();
                *why = "column " + std::string(columns_[stored_[k]]->name) + ": " + *why;
                return TOutcome::Refused;
            }
        if (keyMarkers_.empty())
            for (size_t key : keys_)
                keyMarkers_.push_back(markers_[static_cast<size_t>(
                    std::find(stored_.begin(), stored_.end(), key) - stored_.begin())]);
        long touched = 0;
        if (exists_.ExecuteRows(values_, keyMarkers_, &touched) < 0) {
            *why = std::string("the existence test failed: ") + exists_.GetErrorMessage();
            values_.Clear();
            return TOutcome::Failed;
        }
        int found = exists_.Fetch();
        if (found != 0 && found != 1 && found != 100)
            *why = std::string("the existence test failed: ") + exists_.GetErrorMessage();
        exists_.CloseCursor();
        if (found == 0 || found == 1) {
            values_.Clear();
            ++batchPresent_;
            return TOutcome::Done;
        }
        if (found != 100) {
            values_.Clear();
            return TOutcome::Failed;
        }
        int rc = insert_.ExecuteRows(values_, markers_, &touched);
        values_.Clear();
        if (rc < 0) {
            *why = std::string("the insert failed: ") + insert_.GetErrorMessage();
            return TOutcome::Failed;
        }
        ++batchRows_;
        return TOutcome::Done;
    }

private:
    TEntity* entity_;
    TTableTransfer& t_;
    bool escaped_; // the file's values are escaped (DUMP_ESCAPED_MARK)
    std::string scratch_;
    std::string clear_, storedForm_; // a value given to StoredValueForm, and the form it is stored in
    TSQLConnection connection_;
    TSQLStatement exists_;
    TSQLStatement insert_;
    std::vector<TAttribute*> columns_;
    std::vector<size_t> stored_; // positions in the file of the stored columns
    std::vector<size_t> keys_;   // positions in the file of the existence test's columns
    std::vector<TPending> batch_;   // the lines of the open transaction, for a replay
    long batchRows_ = 0, batchPresent_ = 0;
    TSQLStatement group_;
    size_t groupRows_ = 0;          // rows per grouped statement; 0: one row at a time
    std::vector<TPending> grouped_; // lines bound into the grouped statement, not yet run
    std::unordered_set<std::string> groupKeys_;
    TSQLParamArray values_;         // their values, one column per stored column
    std::vector<int> markers_;      // the columns of one row's markers
    std::vector<int> keyMarkers_;   // the columns of the existence test's markers
    std::vector<std::string_view> fields_;
    std::string key_;
    bool arrays_ = false; // the group's columns go as one array parameter each
    std::string literal_;
    std::multimap<long, std::string> notes_; // of the skipped lines, by line number
};

} // namespace

TTableTransfer korvel::LoadTableTransfer(void* owner, const char* table, const char* file,
                                         TTransferProgress* progress, TTablePinAnswer* pin) {
    TTableTransfer t;
    TEntity* entity = DataModel.FindEntity(table);
    if (!entity) {
        Box(owner, Printf("Unknown table: %s!", table), "Load Table Function!");
        Note(t, "unknown table");
        return t;
    }
    TLineReader reader;
    reader.SetLineLimit(LOAD_LINE_BYTES);
    if (!reader.Open(file)) {
        t.NoFile = true;
        Note(t, std::string("cannot read ") + file);
        return t;
    }
    std::string line;
    if (reader.Next(line) != TLineKind::Line)
        line.clear();
    std::string named = line.substr(0, line.find('\t'));
    const bool escaped = named.size() < line.size() && line.substr(named.size() + 1) == DUMP_ESCAPED_MARK;
    if (!SameNoCase(named.c_str(), table)) {
        Box(owner, Printf("Table name in file: %s, does not match table specified: %s", named.c_str(), table),
            "Load Table Function");
        Note(t, "the file names table " + named);
        return t;
    }
    if (!TablePinGiven(owner, entity, pin)) {
        Note(t, "the security PIN is needed to load into this table; nothing was loaded");
        return t;
    }
    std::string columns;
    if (reader.Next(columns) != TLineKind::Line)
        columns.clear();
    std::string why;
    auto loader = std::make_unique<TTableLoader>(entity, t, escaped);
    if (!loader->TakeColumns(columns, &why) || !loader->Prepare(&why)) {
        Box(owner, Printf("The file %s cannot be loaded into table %s: ", file, entity->name) + why,
            "Load Table Function");
        Note(t, why);
        return t;
    }
    std::error_code ec;
    long long size = progress ? static_cast<long long>(std::filesystem::file_size(file, ec)) : 0;
    if (ec)
        size = 0;
    TPumpClock clock(progress);
    for (TLineKind kind; (kind = reader.Next(line)) != TLineKind::End;) {
        long number = reader.LineNumber();
        if (number % PUMP_EVERY_ROWS == 0 && clock.Due()) {
            DispatchWaitingMessages();
            if (progress && !progress->Moved(reader.BytesRead(), size)) {
                // The lines read so far are stored; a load can be run again to top the table up.
                loader->Finish();
                t.Cancelled = true;
                Note(t, "the load was cancelled before line " + std::to_string(number) +
                            "; the lines before it were loaded");
                return t;
            }
        }
        if (kind == TLineKind::Failed) {
            loader->Finish();
            Note(t, "the file could not be read on from line " + std::to_string(number + 1));
            return t;
        }
        // A NUL would end the value at the database on one path and not on another: the line is refused.
        if (kind == TLineKind::NulLine)
            loader->Refuse(number, "it holds a NUL byte");
        else if (kind == TLineKind::TooLong)
            loader->Refuse(number, "it is longer than " + std::to_string(LOAD_LINE_BYTES) + " bytes");
        else
            loader->Line(number, line);
    }
    loader->Finish();
    t.Ok = true;
    return t;
}

long DumpTable(void* owner, const char* table, const char* file, const char* condition) {
    return DumpTableTransfer(owner, table, file, condition).Rows;
}

long LoadTable(void* owner, const char* table, const char* file) {
    return LoadTableTransfer(owner, table, file).Rows;
}

namespace {

void AllTables(void* owner, int load) {
    TTransferLog log;
    TTablePinAnswer pin;
    long total = 0;
    {
        TWaitCursor wait;
        for (int i = 0; i < DataModel.entitycount; ++i) {
            TEntity* entity = &DataModel.entities[i];
            std::string file = DumpFileName(entity);
            TTableTransfer t =
                load ? LoadTableTransfer(owner, entity->name, file.c_str(), nullptr, &pin)
                     : DumpTableTransfer(owner, entity->name, file.c_str(), nullptr, nullptr, &pin);
            total += t.Rows;
            log.Add(entity->name, file.c_str(), t);
        }
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  load ? "%ld records loaded from all tables." : "%ld records dumped from all tables.", total);
    Box(owner, text + log.Finish(load), load ? "Load All Tables" : "Dump All Tables");
}

} // namespace

void DumpAllTables(void* owner) {
    AllTables(owner, 0);
}

void LoadAllTables(void* owner) {
    AllTables(owner, 1);
}

const char* korvel::TransferLogName(int load) {
    return load ? "load.log" : "dump.log";
}

void korvel::TTransferLog::Add(const char* table, const char* file, const TTableTransfer& transfer) {
    bool fault = (!transfer.Ok && !transfer.NoFile && !transfer.Cancelled) || transfer.Skipped > 0;
    text_ += std::string(table) + " (" + file + "): " + std::to_string(transfer.Rows) + " rows" +
             (transfer.Present ? ", " + std::to_string(transfer.Present) + " already there" : "") +
             (transfer.Skipped ? ", " + std::to_string(transfer.Skipped) + " skipped" : "") +
             (transfer.Ok ? "" : transfer.Cancelled ? ", cancelled" : ", failed") + "\r\n";
    for (const std::string& note : transfer.Notes)
        text_ += "  " + note + "\r\n";
    if (transfer.Skipped > static_cast<long>(transfer.Notes.size()))
        text_ += "  ... and " + std::to_string(transfer.Skipped - static_cast<long>(transfer.Notes.size())) +
                 " more\r\n";
    if (fault)
        faults_ = 1;
}

std::string korvel::TTransferLog::Finish(int load) {
    if (!faults_)
        return std::string();
    const char* name = TransferLogName(load);
    if (std::FILE* f = std::fopen(name, "wb")) {
        std::fwrite(text_.data(), 1, text_.size(), f);
        std::fclose(f);
    }
    return std::string("\n\nSome rows or tables could not be ") + (load ? "loaded" : "dumped") + "; see " +
           name + ".";
}
