// Records of the demo plant stored through the record layer, as the plant's entity forms store them: a
// test of another layer (a report's) enters a receipt or a docket line as a clerk would, on the database
// its SQL layer is connected to, and reads a figure as a form shows it.
#pragma once

#include <string>
#include <utility>
#include <vector>

using TDemoValues = std::vector<std::pair<std::string, std::string>>;

class TDemoRecords {
public:
    // Loads the plant's data model (the one the build compiled from demo/korvel.txt).
    TDemoRecords();
    ~TDemoRecords();
    TDemoRecords(const TDemoRecords&) = delete;
    TDemoRecords& operator=(const TDemoRecords&) = delete;
    // "" when the model loaded, else what the loader said.
    const std::string& LoadError() const { return loadError_; }
    // Stores a new row of the entity with the values, its parents checked, as a form's Save does; "" when
    // it was stored, else the record layer's message.
    std::string Add(const char* entity, const TDemoValues& values);
    // The value the entity's form shows for the row with the key values: a stored or a calculated one.
    std::string Shown(const char* entity, const TDemoValues& keys, const char* attribute);

private:
    std::string loadError_;
};
