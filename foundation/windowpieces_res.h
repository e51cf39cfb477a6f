// Control identifiers of the dialog resources in windowpieces.rc; shared by the resource script and the
// dialog procedures.
#pragma once

// "PROCESSING": title line, status line, progress bar; Cancel is IDCANCEL.
#define IDC_PROCESSING_TITLE 100
#define IDC_PROCESSING_STATUS 101
#define IDC_PROCESSING_BAR 102

// "ENTERPIN": the code edit, the ten digit keys 0 to 9 and the prompt; OK and Cancel are IDOK and IDCANCEL.
#define IDC_PIN_EDIT 1000
#define IDC_PIN_DIGIT0 1001
#define IDC_PIN_DIGIT9 1010
#define IDC_PIN_PROMPT 1011
