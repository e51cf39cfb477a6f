/*
 * Chooses the class of a new record from its entity's name. One lookup turns the name into a class
 * number, and both the factory and the plain-record test go by that number, so their answers
 * agree.
 */
#include "recordfactory.h"

#include "apprecords.h"
#include "asciitext.h"

namespace {

// The entities with a record class of their own: 1 Raw_Material_Location, 2 Raw_Material_Received, else 0.
int RecordClassOf(const char* entityName) {
    if (SameNoCase(entityName, "Raw_Material_Location"))
        return 1;
    if (SameNoCase(entityName, "Raw_Material_Received"))
        return 2;
    return 0;
}

} // namespace

TDBRecord* CreateDBRecord(const char* entityName) {
    switch (RecordClassOf(entityName)) {
    case 1:
        return new TDBRaw_Material_Location();
    case 2:
        return new TDBRaw_Material_Received();
    default:
        return new TDBRecord(entityName);
    }
}

int korvel::MakesPlainRecord(const char* entityName) {
    return RecordClassOf(entityName) == 0 ? 1 : 0;
}
