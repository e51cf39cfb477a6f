// Resource numbers of the viewer's pictures and the control ids of the "OUTPUTRECORDS" dialog.  The
// resources are linked into report.dll (and into the viewer's window tests).
#pragma once

#define IDB_PREVIEW_PRINT 107
#define IDB_PREVIEW_NEXT 108
#define IDB_PREVIEW_PREVIOUS 109
#define IDB_VIEW_BANNER 110
#define IDB_PREVIEW_BACKGROUND 111
// The toolbar's pictures greyed, for its disabled buttons.
#define IDB_PREVIEW_PRINT_DISABLED 112
#define IDB_PREVIEW_NEXT_DISABLED 113
#define IDB_PREVIEW_PREVIOUS_DISABLED 114

#define IDC_OUTPUT_FILENAME 1000
#define IDC_OUTPUT_BROWSE 1001
#define IDC_OUTPUT_FORMAT 1002
#define IDC_OUTPUT_CREATE 1003
#define IDC_OUTPUT_OPEN 1004
#define IDC_OUTPUT_PRINT 1005
#define IDC_OUTPUT_PROGRESS 1007
#define IDC_OUTPUT_HEADINGS 1008
#define IDC_OUTPUT_STATUS 140
