// The view-document wizard: it opens, through the shell, only a document that the current record names
// and that is there; every other case says why in a box.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dispatch.h"
#include "report_fixture.h"
#include "seam_recorders.h"
#include "viewdoc.h"

using namespace report;

namespace {

TEST(ViewDocument, OpensOnlyAnExistingDocumentOfTheRecord) {
    std::string folder = MakeTestDir("viewdoc");
    UseReportFolder(folder);
    WriteFileBytes(folder + "\\spec.pdf", "%PDF-1.4\n");
    WriteFileBytes(folder + "\\run.bat", "@echo off\n");
    WriteFileBytes(folder + "\\run.exe", "MZ");
    CreateDirectoryA((folder + "\\docs").c_str(), nullptr);
    const std::string pdf = folder + "\\spec.pdf";
    const struct {
        std::string Record;  // the field-values file, "" for none
        const char* Opened;  // what reaches the shell, "" for nothing
        const char* Box;     // the box's text (its start), "" for none
    } cases[] = {
        {"TABLE Raw_Material_Spec\r\nFile_Location=" + pdf + "\r\nENDREC\r\n", pdf.c_str(), ""},
        {"TABLE customer_correspondence\r\nFile_Location=" + pdf + "\r\nENDREC\r\n", pdf.c_str(), ""},
        {"TABLE Customer\r\nFile_Location=" + pdf + "\r\nENDREC\r\n", "", "Error opening temp file."},
        {"", "", "Error opening temp file."},
        {"TABLE Lab_Result\r\nFile_Location=\r\nENDREC\r\n", "", "File Location not filled in."},
        {"TABLE Lab_Result\r\nFile_Location=   \r\nENDREC\r\n", "", "The document "},
        {"TABLE Lab_Result\r\nFile_Location=" + folder + "\\gone.pdf\r\nENDREC\r\n", "", "The document "},
        {"TABLE Lab_Result\r\nFile_Location=" + folder + "\\run.bat\r\nENDREC\r\n", "", "The document "},
        {"TABLE Lab_Result\r\nFile_Location=" + folder + "\\RUN.EXE. \r\nENDREC\r\n", "", "The document "},
        {"TABLE Lab_Result\r\nFile_Location=" + folder + "\\docs\r\nENDREC\r\n", "", "The document "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Record);
        DeleteFileA((folder + "\\~FLDVALS.TMP").c_str());
        if (!c.Record.empty())
            WriteFileBytes(folder + "\\~FLDVALS.TMP", c.Record);
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        RunReportRow(*FindReport(ReportTable(), "viewdocwizard"), nullptr);
        if (*c.Opened) {
            ASSERT_EQ(opened.Opened().size(), 1u);
            EXPECT_EQ(opened.Opened()[0], c.Opened);
        } else {
            EXPECT_TRUE(opened.Opened().empty());
        }
        if (*c.Box) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].Text.rfind(c.Box, 0), 0u) << boxes.Shown()[0].Text;
            EXPECT_EQ(boxes.Shown()[0].Type & 0xF0, AppBoxIconError);
        } else {
            EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
        }
    }
    UseReportFolder("");
}

}  // namespace
