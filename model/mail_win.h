// The Extended MAPI part of the mail sender, for callers that hold a MAPI session.
#pragma once

#include <windows.h>
#include <mapix.h>

// Opens the MAPI spooler's status object of `session` into `status` (null when none was opened).  S_OK,
// the failure of the status table or its query, MAPI_E_NOT_FOUND without a spooler row, or
// MAPI_E_INVALID_OBJECT when the entry opened is no status object (it is still returned for release).
// Needs the Extended MAPI functions that SendMail loads for the duration of a message.
HRESULT FlushMailQueues(LPMAPISTATUS* status, LPMAPISESSION session);
