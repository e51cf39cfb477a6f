/*
 * Constructs both record classes by handing TDBRecord either a fixed entity name or another
 * record; neither class adds fields.
 */
#include "apprecords.h"

TDBRaw_Material_Location::TDBRaw_Material_Location() : TDBRecord("Raw_Material_Location") {}

TDBRaw_Material_Location::TDBRaw_Material_Location(TDBRecord* other) : TDBRecord(other) {}

TDBRaw_Material_Received::TDBRaw_Material_Received() : TDBRecord("Raw_Material_Received") {}

TDBRaw_Material_Received::TDBRaw_Material_Received(TDBRecord* other) : TDBRecord(other) {}
