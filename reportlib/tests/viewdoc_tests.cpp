// The view-document wizard: it opens, through the shell, only a document of a listed type that the
// current record names and that is there on this computer or on a server the settings name; every other
// case says why in a box.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dispatch.h"
#include "library.h"
#include "report_fixture.h"
#include "seam_recorders.h"
#include "viewdoc.h"

using namespace report;

namespace {

// Runs the wizard on a field-values file of the given text ("" for none); what reached the shell and the
// one box's text (each "" for none).
struct TViewOutcome {
    std::string Opened, Box;
};
TViewOutcome View(const std::string& folder, const std::string& record) {
    DeleteFileA((folder + "\\~FLDVALS.TMP").c_str());
    if (!record.empty())
        WriteFileBytes(folder + "\\~FLDVALS.TMP", record);
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder opened;
    RunReportRow(*FindReport(ReportTable(), "viewdocwizard"), nullptr);
    TViewOutcome outcome;
    EXPECT_LE(opened.Opened().size(), 1u);
    EXPECT_LE(boxes.Shown().size(), 1u);
    if (!opened.Opened().empty())
        outcome.Opened = opened.Opened()[0];
    if (!boxes.Shown().empty()) {
        outcome.Box = boxes.Shown()[0].Text;
        EXPECT_EQ(boxes.Shown()[0].Type & 0xF0, AppBoxIconError);
    }
    return outcome;
}

std::string Record(const char* table, const std::string& location) {
    return std::string("TABLE ") + table + "\r\nFile_Location=" + location + "\r\nENDREC\r\n";
}

TEST(ViewDocument, OpensOnlyAnExistingDocumentOfTheRecord) {
    std::string folder = MakeTestDir("viewdoc");
    UseReportFolder(folder);
    const std::string pdf = folder + "\\spec.pdf";
    WriteFileBytes(pdf, "%PDF-1.4\n");
    CreateDirectoryA((folder + "\\docs.pdf").c_str(), nullptr);
    const struct {
        std::string Record; // the field-values file, "" for none
        std::string Opened; // what reaches the shell, "" for nothing
        const char* Box;    // the box's text (its start), "" for none
    } cases[] = {
        {Record("Raw_Material_Spec", pdf), pdf, ""},
        {Record("customer_correspondence", pdf), pdf, ""},
        {Record("Customer", pdf), "", "Error opening temp file."},
        {"", "", "Error opening temp file."},
        {Record("Lab_Result", ""), "", "File Location not filled in."},
        {Record("Lab_Result", "   "), "", "The document "},
        {Record("Lab_Result", folder + "\\gone.pdf"), "", "The document "},
        {Record("Lab_Result", folder + "\\docs.pdf"), "", "The document "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Record);
        TViewOutcome outcome = View(folder, c.Record);
        EXPECT_EQ(outcome.Opened, c.Opened);
        EXPECT_EQ(outcome.Box.rfind(c.Box, 0), 0u) << outcome.Box;
        EXPECT_EQ(outcome.Box.empty(), !*c.Box) << outcome.Box;
    }
    UseReportFolder("");
}

// Each type of the default list opens; anything else the shell would run, show as help, install or hand
// to another program is refused, also when the file is there and its name ends in dots or blanks.
TEST(ViewDocument, OnlyTheListedDocumentTypesOpen) {
    std::string folder = MakeTestDir("viewdoc-types");
    UseReportFolder(folder);
    const char* const opened[] = {"pdf", "doc",  "docx", "xls",  "xlsx", "odt", "ods", "txt", "csv", "rtf",
                                  "htm", "html", "jpg",  "jpeg", "png",  "gif", "bmp", "tif", "PDF"};
    const char* const refused[] = {"exe",        "com",          "bat",
                                   "cmd",        "scr",          "vbs",
                                   "js",         "wsf",          "ps1",
                                   "msi",        "cpl",          "hta",
                                   "lnk",        "url",          "reg",
                                   "jar",        "chm",          "appref-ms",
                                   "xll",        "xlam",         "accde",
                                   "jnlp",       "py",           "pyw",
                                   "wsc",        "sct",          "settingcontent-ms",
                                   "diagcab",    "appinstaller", "msix",
                                   "library-ms", "search-ms",    "docm",
                                   "pdf.exe"};
    for (const char* type : opened) {
        std::string file = folder + "\\a." + type;
        WriteFileBytes(file, "x");
        TViewOutcome outcome = View(folder, Record("Lab_Result", file));
        EXPECT_EQ(outcome.Opened, file) << type << ": " << outcome.Box;
    }
    for (const char* type : refused) {
        for (const char* ending : {"", ". ", "."}) {
            std::string file = folder + "\\a." + type;
            WriteFileBytes(file, "x");
            TViewOutcome outcome = View(folder, Record("Lab_Result", file + ending));
            EXPECT_EQ(outcome.Opened, "") << type;
            EXPECT_EQ(outcome.Box, "The document " + file + ending +
                                       " cannot be opened: documents of this type are not opened here "
                                       "([Reports] DocumentTypes).")
                << type;
        }
    }
    UseReportFolder("");
}

// A path on another host, a device path, an address or a stream is refused from its text alone, before
// any file-system call could reach the host; a server the settings name is opened as any document.
TEST(ViewDocument, RemotePathsOnlyOnAServerTheSettingsName) {
    const std::string types = DEFAULT_DOCUMENT_TYPES;
    const struct {
        const char* Path;
        const char* Servers;
        TDocumentPath Verdict;
    } cases[] = {
        {"C:\\docs\\a.pdf", "", TDocumentPath::Allowed},
        {"docs\\a.pdf", "", TDocumentPath::Allowed},
        {"\\\\host\\share\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"//host/share/a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\\\host\\share\\a.pdf", "files, HOST", TDocumentPath::Allowed},
        {"\\\\host\\share\\a.exe", "host", TDocumentPath::NotADocumentType},
        {"\\\\hostile\\share\\a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"\\\\host@SSL@443\\share\\a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        // A path prefixed for the object manager is judged by the path it names, with either slash.
        {"\\\\?\\UNC\\host\\share\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\??\\UNC\\host\\share\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\??\\unc\\host\\share\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"/?\?/UNC/host/share/a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\?\?/UNC\\host\\share\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"//?/UNC/host/share/a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\\\.\\UNC\\host\\share\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\??\\UNC\\hostile\\share\\a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"\\??\\UNC\\host@SSL@443\\share\\a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"\\??\\UNC\\?\\host\\a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"\\\\?\\UNC\\host\\share\\a.pdf", "host", TDocumentPath::Allowed},
        {"\\??\\UNC\\host\\share\\a.pdf", "host", TDocumentPath::Allowed},
        {"\\??\\UNC\\host\\share\\a.exe", "host", TDocumentPath::NotADocumentType},
        {"\\\\.\\C:\\a.pdf", "", TDocumentPath::Allowed},
        {"\\\\?\\C:\\a.pdf", "", TDocumentPath::Allowed},
        {"\\??\\C:\\a.pdf", "", TDocumentPath::Allowed},
        {"//?/c:/a.pdf", "", TDocumentPath::Allowed},
        {"\\??\\C:\\a.exe", "", TDocumentPath::NotADocumentType},
        {"\\\\?\\C:\\a.pdf:x", "", TDocumentPath::RemoteNotAllowed},
        // Other objects than a drive or UNC path are no documents here: pipes, disks, volumes, devices.
        {"\\??\\GLOBALROOT\\Device\\Mup\\host\\share\\a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"\\\\?\\GLOBALROOT\\Device\\Mup\\host\\share\\a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"\\\\.\\pipe\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\??\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\\\?\\a.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"\\??\\\\\\host\\share\\a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"\\??\\", "", TDocumentPath::RemoteNotAllowed},
        {"http://host/a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"file://host/share/a.pdf", "host", TDocumentPath::RemoteNotAllowed},
        {"C:\\docs\\a.exe:hidden.pdf", "", TDocumentPath::RemoteNotAllowed},
        {"C:\\docs\\a.pdf:x", "", TDocumentPath::RemoteNotAllowed},
        {"C:\\docs\\noextension", "", TDocumentPath::NotADocumentType},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDocumentPath(c.Path, types, c.Servers), c.Verdict) << c.Path << " / " << c.Servers;
    EXPECT_EQ(CheckDocumentPath("C:\\a.dwg", "pdf, .DWG", ""), TDocumentPath::Allowed);
    EXPECT_EQ(CheckDocumentPath("C:\\a.pdf", "dwg", ""), TDocumentPath::NotADocumentType);

    // End to end, with the settings in the model's INI file: an unknown host is refused by its name (no
    // look-up of it would answer that fast with that message), the setting's own types replace the list.
    std::string folder = MakeTestDir("viewdoc-remote");
    UseReportFolder(folder);
    std::string ini = folder + "\\PLANT.INI";
    SetLibraryIniPath(ini.c_str());
    TViewOutcome outcome = View(folder, Record("Lab_Result", "\\\\no-such-host-korvel\\share\\spec.pdf"));
    EXPECT_EQ(outcome.Opened, "");
    EXPECT_EQ(outcome.Box, "The document \\\\no-such-host-korvel\\share\\spec.pdf cannot be opened: it is on "
                           "another computer that [Reports] DocumentServers does not name.");
    WritePrivateProfileStringA("Reports", "DocumentTypes", "dwg", ini.c_str());
    WriteFileBytes(folder + "\\plan.dwg", "x");
    WriteFileBytes(folder + "\\spec.pdf", "x");
    EXPECT_EQ(View(folder, Record("Lab_Result", folder + "\\plan.dwg")).Opened, folder + "\\plan.dwg");
    EXPECT_EQ(View(folder, Record("Lab_Result", folder + "\\spec.pdf")).Opened, "");
    SetLibraryIniPath("");
    UseReportFolder("");
}

}  // namespace
