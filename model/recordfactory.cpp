#include "recordfactory.h"

#include <strings.h>

#include "apprecords.h"

TDBRecord* CreateDBRecord(const char* entityName) {
    if (strcasecmp(entityName, "Raw_Material_Location") == 0)
        return new TDBRaw_Material_Location();
    if (strcasecmp(entityName, "Raw_Material_Received") == 0)
        return new TDBRaw_Material_Received();
    return new TDBRecord(entityName);
}
