// The record factory: every record made for an entity named at run time comes from here, so the
// application's own record classes are used wherever their entities appear.
#pragma once

class TDBRecord;

// A new record of the named entity, owned by the caller (delete through the virtual destructor).
// A name that the data model lacks ends the program.
TDBRecord* CreateDBRecord(const char* entityName);
namespace korvel {
// 1 when CreateDBRecord makes a plain TDBRecord for the named entity (no class of its own).
int MakesPlainRecord(const char* entityName);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
