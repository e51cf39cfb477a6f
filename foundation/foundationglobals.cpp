/*
 * Defines the process-wide settings with their start values; the picture pointers first aim at
 * static arrays, which must not be freed.
 */
#include "foundationglobals.h"

namespace {
char datePicture[] = "DD/MM/YY";
char timePicture[] = "HH24:MI:SS";
char timestampPicture[] = "DD/MM/YY:HH24:MI:SS";
}  // namespace

char* DefaultDatePicture = datePicture;
char* DefaultTimePicture = timePicture;
char* DefaultTimestampPicture = timestampPicture;

TSQLEnvironment* SqlEnvironment = nullptr;
char DatabaseName[64];
int SqlSpyOn = 0;
int USE_FOR_UPDATE_CLAUSE = 0;

char ModelIniPath[MAX_PATH_TEXT];
