#include "importrun.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include "asciitext.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dbrecord_batch.h"
#include "errstatus.h"
#include "linereader.h"
#include "pictures.h"
#include "recordfactory.h"
#include "recordsql.h"
#include "recordtx.h"
#include "sqltext.h"
#include "sqltypenames.h"

namespace korvel {

namespace {

bool IsNumber(const std::string& text) {
    if (text.empty())
        return true;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::strspn(text.c_str(), "+-0123456789.eE") == text.size();
}

TAttribute* AttributeByLabel(TEntity* entity, const std::string& label) {
    if (label.empty() || SameNoCase(label.c_str(), MAPPED_TO_NONE))
        return nullptr;
    for (int i = 0; i < entity->attributecount; ++i)
        if (SameNoCase(entity->attributes[i].label, label.c_str()))
            return &entity->attributes[i];
    return nullptr;
}

// The next line of the file; false at its end.  A line with a NUL byte comes as it is, NUL included, and
// is refused with its number when it is converted.
bool ReadLine(TLineReader& reader, std::string* line) {
    TLineKind kind = reader.Next(*line);
    return kind == TLineKind::Line || kind == TLineKind::NulLine;
}

} // namespace

bool ConvertImportValue(const TAttribute& a, const std::string& text, std::string* value, std::string* why) {
    if (text.empty()) {
        value->clear(); // NULL
        return true;
    }
    const char* iso = nullptr;
    switch (a.type) {
    case SqlTypeDate:
        iso = UserDateToIso(text.c_str(), a.picture);
        break;
    case SqlTypeTime:
        iso = UserTimeToIso(text.c_str(), a.picture);
        break;
    case SqlTypeTimestamp:
        iso = UserTimestampToIso(text.c_str(), a.picture);
        break;
    case SqlTypeChar:
    case SqlTypeVarchar: {
        int length = a.length > 0 ? a.length : a.precision;
        *value = length > 0 && static_cast<int>(text.size()) > length ? text.substr(0, length) : text;
        return true;
    }
    default: {
        std::string number;
        for (char c : text)
            if (!std::strchr("$,%()", c))
                number += c;
        number = std::string(Trim(number.c_str()));
        if (!text.empty() && text[0] == '(')
            number = "-" + number;
        if (!IsNumber(number)) {
            *why = "\"" + text + "\" is not a number";
            return false;
        }
        *value = number;
        return true;
    }
    }
    if (!iso) {
        *why = "\"" + text + "\" does not fit the " +
               (a.type == SqlTypeDate   ? "date"
                : a.type == SqlTypeTime ? "time"
                                        : "timestamp") +
               " picture";
        return false;
    }
    *value = iso;
    return true;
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

std::vector<std::string> SplitImportLine(const WizardTemplate& t, const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        if (c == t.Separator && !quoted && t.Separator) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    if (t.RemoveQuotes)
        for (std::string& f : fields) {
            if (!f.empty() && f.front() == '"')
                f.erase(0, 1);
            if (!f.empty() && f.back() == '"')
                f.pop_back();
        }
    return fields;
}

TImportRun::TImportRun(const WizardTemplate& t) : t_(t) {}

TImportRun::~TImportRun() {
    EndGroup(nullptr); // the lines read are stored
    delete record_;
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
    plain_ = keyed && record_->InsertsPlainly(t_.ValidateRelatedRecords) == 1;
    return true;
}

bool TImportRun::StoreImportColumn(const std::string& text, size_t column, TPendingValues* values,
                                   std::string* why) {
    if (column >= columns_.size() || !columns_[column])
        return true;
    std::string value;
    if (!ConvertImportValue(*columns_[column], text, &value, why)) {
        *why = "column " + std::to_string(column + 1) + " (" + columns_[column]->label + "): " + *why;
        return false;
    }
    values->emplace_back(columns_[column], value);
    return true;
}

bool TImportRun::ApplyFixedValues(TPendingValues* values, std::string* why) {
    for (const auto& [attribute, text] : fixed_) {
        std::string value;
        if (!ConvertImportValue(*attribute, text, &value, why)) {
            *why = std::string("the fixed value of ") + attribute->label + ": " + *why;
            return false;
        }
        values->emplace_back(attribute, value);
    }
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
    std::string line;
    if (!record_ || !ReadLine(file_, &line)) {
        EndGroup(log);
        return false;
    }
    ++lineNumber_;
    ++lines_;
    group_.emplace_back(lineNumber_, line);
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
        // One wait cursor for the group, not one for each record operation in it.
        TWaitCursor wait;
        TRecordTransaction unit;
        stored = StoreGroup() && unit.Commit() == 1;
    } // rolled back unless committed
    if (!stored) {
        // Each line again in a transaction of its own: the faulty ones fail, the others are stored.
        groupInserted_ = groupUpdated_ = groupRefused_ = 0;
        groupLog_.clear();
        for (const auto& [number, line] : group_) {
            std::string message;
            CountLine(StoreLine(number, line, &message), message);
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
}

bool TImportRun::StoreGroup() {
    if (!plain_) {
        for (const auto& [number, line] : group_) {
            std::string message;
            TLineOutcome outcome = StoreLine(number, line, &message);
            if (outcome == TLineOutcome::Failed)
                return false;
            CountLine(outcome, message);
        }
        return true;
    }
    // Every line converted first; the parents of those that can be inserted (when related records are
    // validated: the import stores no parent rows) and their keys are tested in one query each.
    struct TPlanned {
        std::string message; // why the line was refused; empty when it converted
        TRowValues row;
        bool insertable = false;
    };
    std::vector<TPlanned> planned(group_.size());
    std::vector<const TRowValues*> candidates;
    std::vector<size_t> places;
    for (size_t i = 0; i < group_.size(); ++i) {
        TPlanned& p = planned[i];
        if (!Convert(group_[i].first, group_[i].second, &p.message))
            continue;
        p.row = RecordRowValues(record_);
        p.insertable = HasMandatoryValues(entity_, p.row);
        if (p.insertable) {
            candidates.push_back(&p.row);
            places.push_back(i);
        }
    }
    std::string why;
    if (t_.ValidateRelatedRecords == 1 && !candidates.empty()) {
        std::vector<char> parents;
        if (!ParentsExist(entity_, candidates, &parents, &why))
            return false;
        // A line without its parent goes on its own: the record layer reports it.
        std::vector<const TRowValues*> kept;
        for (size_t k = 0; k < candidates.size(); ++k)
            if (parents[k])
                kept.push_back(candidates[k]);
            else
                planned[places[k]].insertable = false;
        candidates.swap(kept);
    }
    std::vector<char> found;
    if (!candidates.empty() && !RowsExist(entity_, candidates, &found, &why))
        return false;
    // Then in file order: a new key joins the rows to insert; any other line goes through the record
    // layer once the rows before it are stored, so it sees the table as line by line would have left it.
    std::set<std::string> keys; // of the lines of the group stored so far, or about to be
    std::vector<const TRowValues*> pending;
    size_t candidate = 0;
    for (size_t i = 0; i < group_.size(); ++i) {
        TPlanned& p = planned[i];
        if (!p.message.empty()) {
            CountLine(TLineOutcome::Refused, p.message);
            continue;
        }
        std::string key = RowKeyText(entity_, p.row);
        bool present = p.insertable && found[candidate++];
        if (p.insertable && !present && keys.insert(key).second) {
            pending.push_back(&p.row);
            CountLine(TLineOutcome::Inserted, std::string());
            continue;
        }
        if (!pending.empty() && !InsertRows(entity_, pending, &why))
            return false;
        pending.clear();
        std::string message;
        TLineOutcome outcome = StoreLine(group_[i].first, group_[i].second, &message);
        if (outcome == TLineOutcome::Failed)
            return false;
        if (outcome == TLineOutcome::Inserted)
            keys.insert(key);
        CountLine(outcome, message);
    }
    return pending.empty() || InsertRows(entity_, pending, &why);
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
