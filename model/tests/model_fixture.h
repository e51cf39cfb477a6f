// Loading test models into the program's one data model, and watching what a fatal error says.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "datamodel.h"

// The data-model file built from tests/models/<stem>.txt.
std::string TestModelPath(const char* stem);
std::string ReadFileBytes(const std::string& path);
// The bytes of a data-model file written from a model text (fails the test when the text is wrong).
std::string DmdFromText(const std::string& text);

// Destroys the program's data model and makes it new and empty.
void ResetDataModel();

// What one load did: LoadDataModel's result, or the fatal error's message when the program would have ended.
struct TLoadOutcome {
    int result = -1;
    bool fatal = false;
    std::string message; // the ERROR box's text
    std::string caption;
    int exitCode = -1;
};

// Writes the bytes into a scratch file and loads it into the (reset) program data model.
TLoadOutcome LoadBytes(const std::string& bytes);
TLoadOutcome LoadFile(const std::string& path);
// Loads the model text; a test that needs the model asserts that it loaded.
TLoadOutcome LoadText(const std::string& text);

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDataModel(); }
    void TearDown() override { ResetDataModel(); }
};
