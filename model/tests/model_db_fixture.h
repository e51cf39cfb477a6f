// A test model loaded into the program's data model on a real database: the SQL layer set up as the shell
// does at start-up, the model's tables made, and the statement spy readable in a scratch folder.
#pragma once

// First: on Windows it brings windows.h, whose macros must rename every later use alike.
#include "sql_fixture.h"
// windows.h names a function GetMessage, which would rename the error status's getter.
#undef GetMessage

#include <span>
#include <string>
#include <vector>

class ModelDbTest : public SqlLayerTest {
protected:
    // Loads the test model `stem` and runs `tables` through plain ODBC; the caller stops when
    // HasFatalFailure().
    void StartModelDb(const char* stem, std::span<const char* const> tables);
    // Turns the statement spy on in a new scratch folder named after `hint`, which becomes current.
    void StartSpy(const char* hint);
    void TearDown() override;

    void Exec(const std::string& sql);
    // Rows of a query through plain ODBC, each row's columns joined by "|" (NULL as "<NULL>").
    std::vector<std::string> Rows(const std::string& sql);
    // The statements the product prepared since the last call (the spy's "Preparing: " lines).
    std::vector<std::string> Prepared();

    std::string oldFolder_;
};
