// Control identifiers of the session dialogs (sessiondialogs.rc): login, errors, About, preferences and
// colours; shared with their procedures.
#pragma once

// "LoginDlg": user name, password; the message line is 140; OK and Cancel are IDOK and IDCANCEL.
#define IDC_LOGIN_USER 100
#define IDC_LOGIN_PASSWORD 101

// "ErrorsDlgS": the four message fields (each after its label), Recalc, Help and Close.
#define IDC_ERRORS_SQL 121
#define IDC_ERRORS_EXPRESSION 123
#define IDC_ERRORS_RECORD 125
#define IDC_ERRORS_RECORD_LIST 127
#define IDC_ERRORS_RECALC 105
#define IDC_ERRORS_HELP 106
#define IDC_ERRORS_CLOSE 107

// "AboutDlgS": title, maker's line, table use, the two contact lines; Ok is IDOK.
#define IDC_ABOUT_TITLE 100
#define IDC_ABOUT_MAKER 101
#define IDC_ABOUT_TABLES 103
#define IDC_ABOUT_ENQUIRY 104
#define IDC_ABOUT_WEB 105
#define IDS_ABOUT_MAKER 1000

// "PreferencesDlgS": the three radio groups (first id + value), the check boxes, Colours, Save and Help.
#define IDC_PREF_CLOSE_NEVER 161
#define IDC_PREF_CLOSE_ALWAYS 163
#define IDC_PREF_WARN_NEVER 165
#define IDC_PREF_WARN_BLANK 166
#define IDC_PREF_KEYS_INSERT 169
#define IDC_PREF_KEYS_ASK_UPDATE 172
#define IDC_PREF_AUTO_FIND 173
#define IDC_PREF_AUTO_RECALC 174
#define IDC_PREF_CASCADE_UPDATES 178
#define IDC_PREF_PROMPT_UPDATE 180
#define IDC_PREF_PROMPT_DELETE 181
#define IDC_PREF_COLOURS 182
#define IDC_PREF_SKIP_FIND 183
#define IDC_PREF_SKIP_VIEW 184
#define IDC_PREF_SAVE 185
#define IDC_DIALOG_HELP 106

// "ChangeColorsDlgS": the list of coloured items, Change Colour and the sample.
#define IDC_COLOURS_LIST 196
#define IDC_COLOURS_CHANGE 197
#define IDC_COLOURS_SAMPLE 198
