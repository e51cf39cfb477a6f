// Control identifiers of the dialogs that move data in and out (datadialogs.rc): the table dump and load,
// the parameter prompt, the SQL script dialog and the import wizard with its processing dialog.
#pragma once

// The message line at the foot (or head) of each dialog; the same number as the forms' message line.
#define IDC_DATA_MESSAGE 140

// "DumpDatabaseTables": progress bar; the check boxes and file-name edits are made at run time.
#define IDC_TABLES_PROGRESS 1201
#define IDC_TABLES_FILENAME_LABEL 1202
#define IDC_TABLES_FIRST_CHECK 1001
#define IDC_TABLES_FIRST_EDIT 1101

// "GetParameters": the label and edit of each parameter are made at run time from IDC_PARAM_FIRST on.
#define IDC_PARAM_FIRST 100

// "RUNSCRIPT".
#define IDC_SCRIPT_FILE 200
#define IDC_SCRIPT_SELECT 201
#define IDC_SCRIPT_LIST 202
#define IDC_SCRIPT_PREVIEW 203

// "IMPORTWIZARD1" .. "IMPORTWIZARD6".
#define IDC_WIZ_NEW_TEMPLATE 1000
#define IDC_WIZ_NEW_NAME 1001
#define IDC_WIZ_OLD_TEMPLATE 1002
#define IDC_WIZ_TEMPLATES 1003
#define IDC_WIZ_BROWSE 1004
#define IDC_WIZ_TABLES 1005
#define IDC_WIZ_VALIDATE 1006
#define IDC_WIZ_SKIP_ROWS 1007
#define IDC_WIZ_FIELD_NAMES 1008
#define IDC_WIZ_SEP_TAB 1009
#define IDC_WIZ_SEP_COMMA 1010
#define IDC_WIZ_SEP_TILDE 1011
#define IDC_WIZ_SEP_OTHER 1012
#define IDC_WIZ_SEP_CHAR 1013
#define IDC_WIZ_PREVIEW_LIST 1014
#define IDC_WIZ_STRIP_QUOTES 1015
#define IDC_WIZ_INPUT_FILE 1016
#define IDC_WIZ_PREVIEW_TEXT 1017
#define IDC_WIZ_MAPPING_LIST 1018
#define IDC_WIZ_MAPPING_COLUMN 1019
#define IDC_WIZ_MAPPING_ATTRS 1020
#define IDC_WIZ_VALUES_LIST 1021
#define IDC_WIZ_VALUES_LABEL 1022
#define IDC_WIZ_VALUES_EDIT 1023
#define IDC_WIZ_SUMMARY_LIST 1024
#define IDC_WIZ_SUMMARY_HEAD 1025

// "ImportWizard": the processing dialog's log; its button is IDCANCEL.
#define IDC_IMPORT_LOG 1026
