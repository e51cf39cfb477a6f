#include "importrun.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "asciitext.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dbrecord_batch.h"
#include "errstatus.h"
#include "linereader.h"
#include "passwordhash.h"
#include "pictures.h"
#include "recordfactory.h"
#include "recordsql.h"
#include "recordtx.h"
#include "sqlstatement.h"
#include "sqltext.h"
#include "sqltypenames.h"

namespace korvel {

namespace {

// Whether the text is wholly a decimal number as strtod reads one (sign, digits with one point, an
// exponent with digits), of the characters "+-0123456789.eE" only; the empty text is one (NULL).  Checked
// by hand: a file of numbers is read a number at a time.
bool IsNumber(std::string_view text) {
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    if (text.empty())
        return true;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    size_t whole = digits(), fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole + fraction == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

TAttribute* AttributeByLabel(TEntity* entity, const std::string& label) {
    if (label.empty() || SameNoCase(label.c_str(), MAPPED_TO_NONE))
        return nullptr;
    for (int i = 0; i < entity->attributecount; ++i)
        if (SameNoCase(entity->attributes[i].label, label.c_str()))
            return &entity->attributes[i];
    return nullptr;
}

// Whether the attribute (or the attribute it aliases) is the login's password column.
bool IsLoginPassword(const TEntity& entity, const TAttribute& a) {
    const TAttribute& real =
        a.realattr >= 0 && a.realattr < entity.attributecount ? entity.attributes[a.realattr] : a;
    return SameNoCase(entity.name, LOGIN_TABLE) && SameNoCase(real.name, LOGIN_PASSWORD_COLUMN);
}

// The next line of the file; false at its end.  A line with a NUL byte comes as it is, NUL included, and
// is refused with its number when it is converted.
bool ReadLine(TLineReader& reader, std::string* line) {
    TLineKind kind = reader.Next(*line);
    return kind == TLineKind::Line || kind == TLineKind::NulLine;
}

} // namespace

bool AppendImportValue(const TAttribute& a, std::string_view text, std::string* out, std::string* why) {
    if (text.empty())
        return true; // NULL
    const char* iso = nullptr;
    switch (a.type) {
    case SqlTypeDate:
    case SqlTypeTime:
    case SqlTypeTimestamp: {
        // The picture reads a C string: the field is copied out of its line (a NUL in it ends it there).
        char small[64];
        std::string large;
        const char* c = small;
        if (text.size() < sizeof small) {
            std::memcpy(small, text.data(), text.size());
            small[text.size()] = '\0';
        } else {
            large.assign(text);
            c = large.c_str();
        }
        iso = a.type == SqlTypeDate   ? UserDateToIso(c, a.picture)
              : a.type == SqlTypeTime ? UserTimeToIso(c, a.picture)
                                      : UserTimestampToIso(c, a.picture);
        break;
    }
    case SqlTypeChar:
    case SqlTypeVarchar: {
        size_t length = static_cast<size_t>(a.length > 0 ? a.length : a.precision > 0 ? a.precision : 0);
        out->append(text.substr(0, length > 0 ? length : std::string_view::npos));
        return true;
    }
    default: {
        // A comma groups thousands (a digit before it, three after and no fourth): "12,5" written where a
        // decimal comma is the custom would otherwise be stored as 125.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != ',')
                continue;
            auto digit = [&](size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
            if (!(i > 0 && digit(i - 1) && digit(i + 1) && digit(i + 2) && digit(i + 3) && !digit(i + 4))) {
                *why = "\"" + std::string(text) + "\" is not a number";
                return false;
            }
        }
        // Without "$", ",", "%", "(" and ")" and the blanks around what is left, converted in place.  An
        // amount in brackets is negative also behind blanks or its currency sign, as a spreadsheet writes
        // one in its accounting form (" $(1,234.50)").
        size_t at = out->size();
        const size_t opening = text.find_first_not_of(" \t$");
        if (opening != std::string_view::npos && text[opening] == '(')
            out->push_back('-');
        const size_t from = out->size();
        for (char c : text)
            if (!std::strchr("$,%()", c))
                out->push_back(c);
        const std::string_view kept = Trim(std::string_view(*out).substr(from));
        const size_t lead = static_cast<size_t>(kept.data() - (out->data() + from)), length = kept.size();
        if (lead)
            out->erase(from, lead);
        out->resize(from + length);
        // As a C string: a NUL ends the number there.
        if (!IsNumber(std::string_view(out->c_str() + at))) {
            out->resize(at);
            *why = "\"" + std::string(text) + "\" is not a number";
            return false;
        }
        return true;
    }
    }
    if (!iso) {
        *why = "\"" + std::string(text) + "\" does not fit the " +
               (a.type == SqlTypeDate   ? "date"
                : a.type == SqlTypeTime ? "time"
                                        : "timestamp") +
               " picture";
        return false;
    }
    out->append(iso);
    return true;
}

bool ConvertImportValue(const TAttribute& a, std::string_view text, std::string* value, std::string* why) {
    value->clear();
    return AppendImportValue(a, text, value, why);
}

TEntity* FindImportEntity(const WizardTemplate& t) {
    for (int i = 0; i < DataModel.entitycount; ++i)
        if (SameNoCase(DataModel.entities[i].caption, t.OutputTable.c_str()))
            return &DataModel.entities[i];
    for (int i = 0; i < DataModel.entitycount; ++i)
        if (SameNoCase(DataModel.entities[i].name, t.OutputTable.c_str()))
            return &DataModel.entities[i];
    return nullptr;
}

size_t SplitImportLine(const WizardTemplate& t, std::string_view line,
                       std::vector<std::string_view>* fields) {
    size_t n = 0;
    auto add = [&](std::string_view field) {
        if (t.RemoveQuotes) {
            if (!field.empty() && field.front() == '"')
                field.remove_prefix(1);
            if (!field.empty() && field.back() == '"')
                field.remove_suffix(1);
        }
        if (n == fields->size())
            fields->push_back(field);
        else
            (*fields)[n] = field;
        ++n;
    };
    bool quoted = false;
    size_t from = 0; // the start of the field under way
    if (t.Separator && t.Separator != '"') {
        // Only quotes and separators matter: the line is searched for them rather than walked.
        const char stops[3] = {'"', t.Separator, '\0'};
        for (size_t i = line.find_first_of(std::string_view(stops, 2)); i != std::string_view::npos;
             i = line.find_first_of(std::string_view(stops, 2), i + 1)) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (!quoted) {
                add(line.substr(from, i - from));
                from = i + 1;
            }
        }
    } else if (t.Separator) {
        // A quote as the separator: each one both toggles and, when it closes nothing, separates.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            if (line[i] == t.Separator && !quoted) {
                add(line.substr(from, i - from));
                from = i + 1;
            }
        }
    }
    add(line.substr(from));
    return n;
}

size_t SplitImportLine(const WizardTemplate& t, std::string_view line, std::vector<std::string>* fields) {
    std::vector<std::string_view> views;
    const size_t n = SplitImportLine(t, line, &views);
    if (fields->size() < n)
        fields->resize(n);
    for (size_t k = 0; k < n; ++k)
        (*fields)[k].assign(views[k]);
    return n;
}

std::vector<std::string> SplitImportLine(const WizardTemplate& t, const std::string& line) {
    std::vector<std::string> fields;
    fields.resize(SplitImportLine(t, line, &fields));
    return fields;
}

TImportRun::TImportRun(const WizardTemplate& t, TPasswordForm passwordForm)
    : t_(t), passwordForm_(passwordForm) {}

TImportRun::~TImportRun() {
    EndGroup(nullptr); // the lines read are stored
    delete record_;
    wait_.reset();
}

bool TImportRun::Start(std::string* message) {
    char text[1400];
    if (t_.Name.empty()) {
        *message = "No template has been loaded.";
        return false;
    }
    if (!file_.Open(t_.InputFileName.c_str())) {
        std::snprintf(text, sizeof text, "Could not open input file %s.", t_.InputFileName.c_str());
        *message = text;
        return false;
    }
    entity_ = FindImportEntity(t_);
    if (!entity_) {
        std::snprintf(text, sizeof text, "There is no table %s to import into.", t_.OutputTable.c_str());
        *message = text;
        return false;
    }
    std::string line;
    if (t_.FieldNamesInFirstRow && ReadLine(file_, &line))
        ++lineNumber_;
    for (int i = 0; i < t_.SkipRows && ReadLine(file_, &line); ++i)
        ++lineNumber_;
    for (const WizardField& f : t_.Fields)
        columns_.push_back(AttributeByLabel(entity_, f.MappedTo));
    for (const WizardFieldValue& v : t_.FixedValues)
        if (!v.Value.empty())
            if (TAttribute* a = AttributeByLabel(entity_, v.Name))
                fixed_.emplace_back(a, v.Value);
    record_ = CreateDBRecord(entity_->name);
    bool keyed = false;
    for (int i = 0; i < entity_->attributecount; ++i)
        keyed = keyed || IsKeyColumn(entity_->attributes[i]);
    // A login password is stored in its own form, which only the record's path gives.
    bool password = false;
    for (const TAttribute* a : columns_)
        password = password || (a && IsLoginPassword(*entity_, *a));
    for (const auto& fixed : fixed_)
        password = password || IsLoginPassword(*entity_, *fixed.first);
    plain_ = keyed && !password && record_->InsertsPlainly(t_.ValidateRelatedRecords) == 1;
    if (plain_) {
        // The cell each attribute's value goes to, as the record's cells are laid out.
        for (int i = 0; i < entity_->attributecount; ++i) {
            const TAttribute& a = entity_->attributes[i];
            cellOf_.push_back(IsCalculatedAttribute(a)                                  ? -1
                              : a.realattr >= 0 && a.realattr < entity_->attributecount ? a.realattr
                                                                                        : i);
        }
        std::string why;
        for (const auto& [attribute, text] : fixed_) {
            std::string value;
            if (!ConvertImportValue(*attribute, text, &value, &why)) {
                fixedWhy_ = std::string("the fixed value of ") + attribute->label + ": " + why;
                break;
            }
            int cell = cellOf_[static_cast<size_t>(attribute - entity_->attributes)];
            if (cell >= 0)
                fixedCells_.emplace_back(cell, value);
        }
    }
    return true;
}

bool TImportRun::ConvertRow(size_t k, std::string* message) {
    const long number = group_[k].Number;
    const std::string_view line = GroupLine(k);
    const size_t width = static_cast<size_t>(entity_->attributecount);
    TCell* row = &cells_[k * width];
    message->clear();
    // A NUL would end the value at the database: the line is refused, never cut or joined to the next.
    if (line.find('\0') != std::string_view::npos) {
        *message = "Line " + std::to_string(number) + " holds a NUL byte; the line was not stored.";
        return false;
    }
    const size_t start = values_.size();
    auto refuse = [&](const std::string& why) {
        values_.resize(start);
        std::fill(row, row + width, TCell());
        *message = "Line " + std::to_string(number) + ", " + why + "; the line was not stored.";
        return false;
    };
    std::string why;
    const size_t fields = SplitImportLine(t_, line, &fields_);
    for (size_t c = 0; c < fields && c < columns_.size(); ++c) {
        const TAttribute* a = columns_[c];
        if (!a)
            continue;
        const size_t at = values_.size();
        if (!AppendImportValue(*a, fields_[c], &values_, &why))
            return refuse("column " + std::to_string(c + 1) + " (" + a->label + "): " + why);
        const int cell = cellOf_[static_cast<size_t>(a - entity_->attributes)];
        if (cell < 0)
            values_.resize(at); // a calculated attribute takes no value
        else
            row[cell] = {static_cast<uint32_t>(at), static_cast<uint32_t>(values_.size() - at)};
    }
    if (!fixedWhy_.empty())
        return refuse(fixedWhy_);
    for (const auto& [cell, value] : fixedCells_) {
        row[cell] = {static_cast<uint32_t>(values_.size()), static_cast<uint32_t>(value.size())};
        values_ += value;
    }
    return true;
}

bool TImportRun::StoreImportColumn(const std::string& text, size_t column, TPendingValues* values,
                                   std::string* why) {
    if (column >= columns_.size() || !columns_[column])
        return true;
    std::string value;
    if (!ConvertImportValue(*columns_[column], text, &value, why) ||
        !StoredForm(*columns_[column], &value, why)) {
        *why = "column " + std::to_string(column + 1) + " (" + columns_[column]->label + "): " + *why;
        return false;
    }
    values->emplace_back(columns_[column], value);
    return true;
}

bool TImportRun::ApplyFixedValues(TPendingValues* values, std::string* why) {
    for (const auto& [attribute, text] : fixed_) {
        std::string value;
        if (!ConvertImportValue(*attribute, text, &value, why) || !StoredForm(*attribute, &value, why)) {
            *why = std::string("the fixed value of ") + attribute->label + ": " + *why;
            return false;
        }
        values->emplace_back(attribute, value);
    }
    return true;
}

bool TImportRun::StoredForm(const TAttribute& attribute, std::string* value, std::string* why) const {
    if (value->empty() || !IsLoginPassword(*entity_, attribute))
        return true;
    std::string stored = passwordForm_ ? passwordForm_(*value) : std::string();
    if (stored.empty()) {
        *why = "the login password could not be hashed, and is never stored in clear";
        return false;
    }
    *value = stored;
    return true;
}

bool TImportRun::StoreImportLine(const std::string& line, std::string* why) {
    // Converted first, set after: a line is stored whole or not at all.
    const std::vector<std::string> fields = SplitImportLine(t_, line);
    TPendingValues values;
    for (size_t k = 0; k < fields.size() && k < columns_.size(); ++k)
        if (!StoreImportColumn(fields[k], k, &values, why))
            return false;
    if (!ApplyFixedValues(&values, why))
        return false;
    for (const auto& [attribute, value] : values)
        record_->SetValue(static_cast<int>(attribute - entity_->attributes), value.c_str());
    return true;
}

bool TImportRun::Step(std::vector<std::string>* log) {
    const TLineKind kind = record_ ? file_.Next(line_) : TLineKind::End;
    if (kind == TLineKind::End || kind == TLineKind::Failed) {
        EndGroup(log);
        wait_.reset();
        // A read error is no end of the file: the lines after it were never read.
        if (kind == TLineKind::Failed && log)
            log->push_back("The file could not be read on from line " + std::to_string(lineNumber_ + 1) +
                           "; the lines after it were not imported.");
        return false;
    }
    ++lineNumber_;
    ++lines_;
    group_.push_back({lineNumber_, groupText_.size(), line_.size()});
    groupText_ += line_;
    if (static_cast<long>(group_.size()) >= GroupLines())
        EndGroup(log);
    return true;
}

void TImportRun::EndGroup(std::vector<std::string>* log) {
    if (group_.empty())
        return;
    groupInserted_ = groupUpdated_ = groupRefused_ = 0;
    groupLog_.clear();
    bool stored = false;
    {
        // One wait cursor for the run, not one for each record operation in it.
        if (!wait_)
            wait_ = std::make_unique<TWaitCursor>();
        TRecordTransaction unit;
        stored = StoreGroup() && unit.Commit() == 1;
    } // rolled back unless committed
    if (!stored) {
        // Each line again in a transaction of its own: the faulty ones fail, the others are stored.
        groupInserted_ = groupUpdated_ = groupRefused_ = 0;
        groupLog_.clear();
        for (size_t k = 0; k < group_.size(); ++k) {
            std::string message;
            CountLine(StoreLine(group_[k].Number, std::string(GroupLine(k)), &message), message);
        }
    }
    inserted_ += groupInserted_;
    updated_ += groupUpdated_;
    refused_ += groupRefused_;
    if (log)
        log->insert(log->end(), groupLog_.begin(), groupLog_.end());
    groupInserted_ = groupUpdated_ = groupRefused_ = 0;
    groupLog_.clear();
    group_.clear();
    groupText_.clear();
}

bool TImportRun::StoreGroup() {
    if (plain_)
        return StoreGroupInBulk();
    for (size_t k = 0; k < group_.size(); ++k) {
        std::string message;
        TLineOutcome outcome = StoreLine(group_[k].Number, std::string(GroupLine(k)), &message);
        if (outcome == TLineOutcome::Failed)
            return false;
        CountLine(outcome, message);
    }
    return true;
}

bool TImportRun::StoreGroupInBulk() {
    // Every line converted first; the parents of those that can be inserted (when related records are
    // validated: the import stores no parent rows) and their keys are tested in one query each.
    const size_t n = group_.size(), width = static_cast<size_t>(entity_->attributecount);
    values_.clear();
    cells_.assign(n * width, TCell());
    if (messages_.size() < n)
        messages_.resize(n);
    std::vector<char> converted(n), insertable(n);
    for (size_t k = 0; k < n; ++k)
        converted[k] = ConvertRow(k, &messages_[k]);
    // The rows as the record's values: an alias shows its real attribute's cell, a calculated attribute
    // none.  (Made once every line is converted: the values' text no longer moves.)
    views_.assign(n * width, std::string_view());
    rows_.clear();
    std::vector<int> keyColumns;
    for (size_t i = 0; i < width; ++i)
        if (IsKeyColumn(entity_->attributes[i]))
            keyColumns.push_back(static_cast<int>(i));
    keyText_.clear();
    std::vector<std::pair<size_t, size_t>> keyPlaces(n);
    std::vector<TRowView> candidates;
    std::vector<size_t> places;
    for (size_t k = 0; k < n; ++k) {
        std::string_view* view = &views_[k * width];
        rows_.push_back(view);
        if (!converted[k])
            continue;
        const TCell* row = &cells_[k * width];
        for (size_t i = 0; i < width; ++i)
            if (cellOf_[i] >= 0) {
                const TCell& cell = row[cellOf_[i]];
                view[i] = std::string_view(values_).substr(cell.At, cell.Length);
            }
        // The key as one text, each value with its length: equal texts, equal keys.
        const size_t at = keyText_.size();
        for (int i : keyColumns) {
            keyText_ += std::to_string(view[i].size());
            keyText_ += ':';
            keyText_ += view[i];
        }
        keyPlaces[k] = {at, keyText_.size() - at};
        bool mandatory = true; // else Insert refuses the line with status 110 before it sends anything
        for (size_t i = 0; i < width && mandatory; ++i) {
            const TAttribute& a = entity_->attributes[i];
            mandatory = !(a.mandatory && !a.shadow && view[i].empty());
        }
        insertable[k] = mandatory;
        if (mandatory) {
            candidates.push_back(view);
            places.push_back(k);
        }
    }
    std::string why;
    if (t_.ValidateRelatedRecords == 1 && !candidates.empty()) {
        std::vector<char> parents;
        if (!ParentsExist(entity_, candidates, &parents, &why, &buffers_))
            return false;
        // A line without its parent goes on its own: the record layer reports it.
        std::vector<TRowView> kept;
        for (size_t c = 0; c < candidates.size(); ++c)
            if (parents[c])
                kept.push_back(candidates[c]);
            else
                insertable[places[c]] = 0;
        candidates.swap(kept);
    }
    if (InsertedAllAsNew(candidates, places, converted, keyColumns, keyPlaces))
        return true;
    std::vector<char> found;
    if (!candidates.empty() && !RowsExist(entity_, candidates, &found, &why, &buffers_))
        return false;
    // Then in file order: a new key joins the rows to insert; any other line goes through the record
    // layer once the rows before it are stored, so it sees the table as line by line would have left it.
    storedKeys_.clear(); // of the lines of the group stored so far, or about to be
    std::vector<TRowView> pending;
    size_t candidate = 0;
    for (size_t k = 0; k < n; ++k) {
        if (!converted[k]) {
            CountLine(TLineOutcome::Refused, messages_[k]);
            continue;
        }
        std::string_view key = std::string_view(keyText_).substr(keyPlaces[k].first, keyPlaces[k].second);
        bool present = insertable[k] && found[candidate++];
        if (insertable[k] && !present && storedKeys_.insert(key).second) {
            pending.push_back(rows_[k]);
            CountLine(TLineOutcome::Inserted, std::string());
            continue;
        }
        if (!pending.empty() && !InsertRows(entity_, pending, &why, &buffers_))
            return false;
        pending.clear();
        std::string message;
        TLineOutcome outcome = StoreLine(group_[k].Number, std::string(GroupLine(k)), &message);
        if (outcome == TLineOutcome::Failed)
            return false;
        if (outcome == TLineOutcome::Inserted)
            storedKeys_.insert(key);
        CountLine(outcome, message);
    }
    return pending.empty() || InsertRows(entity_, pending, &why, &buffers_);
}

namespace {

bool RunOnTransaction(const char* sql) {
    TSQLStatement statement(TRecordTransaction::ActiveConnection());
    return statement.ExecDirect(sql) >= 0 && statement.Succeeded();
}

} // namespace

bool TImportRun::InsertedAllAsNew(const std::vector<TRowView>& candidates, const std::vector<size_t>& places,
                                  const std::vector<char>& converted, const std::vector<int>& keyColumns,
                                  const std::vector<std::pair<size_t, size_t>>& keyPlaces) {
    // A key test of its own costs the database about as much as the insert's look-up of the same keys
    // again.  On SQLite a try that fails (a key there already, or no unique index on the keys to test
    // them by) is not made again in this run: the lines of an import that updates would pay the insert
    // twice.
    TSQLConnection* connection = TRecordTransaction::ActiveConnection();
    if (candidates.empty() || !connection ||
        (!tryAllNew_ && connection->GetDialect() != TSqlDialect::Postgres))
        return false;
    // Every line that converted must be one to insert, with its whole key, once in the group.
    size_t convertedLines = 0;
    for (char c : converted)
        convertedLines += c ? 1 : 0;
    if (candidates.size() != convertedLines)
        return false;
    storedKeys_.clear();
    const size_t width = static_cast<size_t>(entity_->attributecount);
    for (size_t k : places) {
        for (int i : keyColumns)
            if (views_[k * width + static_cast<size_t>(i)].empty())
                return false;
        if (!storedKeys_.insert(std::string_view(keyText_).substr(keyPlaces[k].first, keyPlaces[k].second))
                 .second)
            return false;
    }
    long inserted = 0;
    std::string why;
    if (!RunOnTransaction("SAVEPOINT import_group"))
        return false;
    // A key there already, or a value the database refuses (which fails again below, where the group is
    // undone): the group is stored as usual after all.
    if (!InsertAbsentRows(entity_, candidates, &inserted, &why, &buffers_) ||
        inserted != static_cast<long>(candidates.size())) {
        RunOnTransaction("ROLLBACK TO SAVEPOINT import_group");
        tryAllNew_ = false;
        return false;
    }
    RunOnTransaction("RELEASE SAVEPOINT import_group");
    for (size_t k = 0; k < converted.size(); ++k)
        CountLine(converted[k] ? TLineOutcome::Inserted : TLineOutcome::Refused,
                  converted[k] ? std::string() : messages_[k]);
    return true;
}

void TImportRun::CountLine(TLineOutcome outcome, const std::string& message) {
    if (outcome == TLineOutcome::Inserted)
        ++groupInserted_;
    else if (outcome == TLineOutcome::Updated)
        ++groupUpdated_;
    else if (outcome == TLineOutcome::Refused)
        ++groupRefused_;
    if (!message.empty())
        groupLog_.push_back(message);
}

bool TImportRun::Convert(long number, const std::string& line, std::string* message) {
    std::string why;
    record_->Reset();
    // A NUL would end the value at the database: the line is refused, never cut or joined to the next.
    if (line.find('\0') != std::string::npos) {
        *message = "Line " + std::to_string(number) + " holds a NUL byte; the line was not stored.";
        return false;
    }
    if (StoreImportLine(line, &why))
        return true;
    *message = "Line " + std::to_string(number) + ", " + why + "; the line was not stored.";
    return false;
}

TImportRun::TLineOutcome TImportRun::StoreLine(long number, const std::string& line, std::string* message) {
    if (!Convert(number, line, message))
        return TLineOutcome::Refused;
    bool exists = record_->Exists();
    if (!exists) {
        record_->Insert(t_.ValidateRelatedRecords);
    } else {
        std::string why;
        record_->Read();
        StoreImportLine(line, &why);
        record_->Update(0, t_.ValidateRelatedRecords);
    }
    if (record_->IsOk())
        return exists ? TLineOutcome::Updated : TLineOutcome::Inserted;
    *message = "Line " + std::to_string(number) + ": " + RecordErrorStatus.GetMessage();
    return TLineOutcome::Failed;
}

} // namespace korvel
