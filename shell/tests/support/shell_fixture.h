// Support for the shell's tests: the test mill (tests/fixture), files in scratch folders, a stand-in
// main window, and the program's data model loaded from a model text.
#pragma once

#include <windows.h>

#include <string>

// The folder of tests/fixture (Windows path).
std::string FixtureDir();
// The demo plant's folder (Windows path): its model text "korvel.txt" and scripts.
std::string DemoDir();
// Loads the demo plant's model (built from its text with the build) into the program's data model.
bool LoadDemoModel();
// The statement "CREATE TABLE <table> (...);" of the demo plant's "korvel.sql", without its ";".
std::string DemoCreateTable(const std::string& table);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// A new scratch folder holding the fixture's files and "korvel.dmd" written from "mill.txt".
std::string MakeMillFolder(const std::string& hint);
// Writes the data-model file of a model text (fails the test when the text is wrong).
bool WriteModelFile(const std::string& text, const std::string& path);
// Where a test saves a picture of a window for people to look at: build/screenshots/<name>.
std::string ScreenshotPath(const std::string& name);
// Loads a model text into the program's data model (new and empty first); false when it did not load.
bool LoadModelText(const std::string& text);
bool LoadMillModel();

// A hidden top-level window standing in as MainWindow while it lives.
class TestMainWindow {
public:
    TestMainWindow();
    ~TestMainWindow();
    HWND Window() const { return window_; }

private:
    HWND window_;
};

// Makes the folder current while it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();

private:
    char previous_[MAX_PATH];
};
