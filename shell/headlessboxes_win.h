// The message boxes of korvel.exe's headless start (a scripted run with a picture to save and no one at
// the screen): each box is printed, and only the start-up's own question, "No database found" (create the
// database from the scripts), is answered Yes.  Any other box gets the answer that changes nothing (No,
// Cancel, OK for a message), so a question that guards a delete or a write is never agreed to by itself.
#pragma once

namespace korvel {
// The answer (IDYES, IDNO, IDCANCEL, IDOK, IDABORT) to a box of this caption and type (MB_ buttons).
int HeadlessBoxAnswer(const char* caption, unsigned type);
// The message-box seam of the headless start: prints "[caption] text" and the answer, and gives it.
int AnswerHeadlessBox(void* owner, const char* text, const char* caption, unsigned type);
} // namespace korvel

using namespace korvel;
