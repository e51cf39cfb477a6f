// The parts of the mail sender that do not need Windows: outcome texts, and a host build's answer that
// there is no mail system (the expression language calls SendMail on every platform).
#include "mail.h"

const char* korvel::MailOutcomeText(int outcome) {
    switch (outcome) {
    case MAIL_SENT:
        return "Message sent!";
    case MAIL_LOGON_FAILED:
        return "Could not logon to the current MAPI mail profile!";
    case MAIL_NO_RECIPIENTS:
        return "None of the supplied recipients where listed in the MAPI address book.";
    case MAIL_SEND_FAILED:
        return "Unable to send the message!";
    default:
        return "Mail is not available: MAPI is not installed.";
    }
}

#ifndef _WIN32
int IsMapiInstalled() {
    return 0;
}
int LoadMapi() {
    return 0;
}
void UnloadMapi() {}
int SendMail(const char*, const char*, const char*, const char*) {
    return MAIL_UNAVAILABLE;
}
#endif
