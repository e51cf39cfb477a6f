// Mail through the messaging system of the user's Windows profile (MAPI).  SendMail logs on to the
// default profile, turns recipient names into recipients through the [Mailing List] section of the
// model's INI file, SMTP addresses and the address book, sends one message with at most one attached
// file and asks the spooler to send it at once.  MAPI is loaded for each message and freed after it, so
// the program runs on machines without MAPI.
#pragma once

constexpr int MAIL_MAX_RECIPIENTS = 128;

// What became of one SendMail call.
enum TMailOutcome {
    MAIL_SENT = 0,          // the mail system accepted the message
    MAIL_UNAVAILABLE = 1,   // MAPI is not installed or its library is incomplete; nothing was shown
    MAIL_LOGON_FAILED = 2,  // the default profile could not be logged on to (a box said so)
    MAIL_NO_RECIPIENTS = 3, // none of the names gave a recipient (a box said so)
    MAIL_SEND_FAILED = 4,   // the mail system refused the message
};

// 1 when the system reports MAPI as installed, else 0.
int IsMapiInstalled();
// Loads "MAPI32.DLL" and resolves the Simple MAPI entry points; 1 when all are there.  A library that
// lacks an entry point stays loaded until UnloadMapi.
int LoadMapi();
void UnloadMapi();

// Sends one message: `recipients` are names or addresses separated by ";", `body` names a text file to
// send or is the text itself, `attachment` is a file name (relative to the current folder unless it
// holds ":") or empty.  Unknown recipients are reported by boxes and the others still get the message.
// The outcome is returned (TMailOutcome); the send result is also written to standard output.
int SendMail(const char* recipients, const char* subject, const char* body, const char* attachment);

namespace korvel {
// A short text for an outcome, for the caller's status line.
const char* MailOutcomeText(int outcome);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
