// Control ids of the list dialogs (view, lookup, find), the expand box and the record export.
#pragma once

// List dialogs: the list, the message line (IDC_MESSAGE_LINE, basedlg.h) and the buttons.
#define IDC_LIST_VIEW 141
#define IDC_LIST_DELETE 102
#define IDC_LIST_RECALC 105
#define IDC_LIST_HELP 106
#define IDC_LIST_CLOSE 107
#define IDC_LIST_ADD 108
#define IDC_LIST_EDIT 109
#define IDC_LIST_REPORT 199
// Further ids of the same commands that the list dialogs answer.
#define IDC_LIST_OK2 139
#define IDC_LIST_CANCEL2 138

// Expand box.
#define IDC_EXPAND_TEXT 109
#define IDC_EXPAND_CLOSE 107

// Record export.
#define IDC_OUTPUT_FILE 1000
#define IDC_OUTPUT_BROWSE 1001
#define IDC_OUTPUT_FORMAT 1002
#define IDC_OUTPUT_CREATE 1003
#define IDC_OUTPUT_OPEN 1004
#define IDC_OUTPUT_PRINT 1005
#define IDC_OUTPUT_PROGRESS 1007
#define IDC_OUTPUT_HEADINGS 1008
#define IDC_OUTPUT_ALLFIELDS 1009
