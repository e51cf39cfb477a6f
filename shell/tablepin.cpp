/*
 * Lets unprotected tables through at once; a protected one needs the hook's consent, asked once
 * per command, with a refusal remembered just like an acceptance.
 */
#include "tablepin.h"

#include "datamodel.h"

bool (*korvel::AskTablePin)(void* owner, const TEntity* entity) = nullptr;

bool korvel::TablePinGiven(void* owner, const TEntity* entity, TTablePinAnswer* answer) {
    if (!entity || !entity->pinprotected)
        return true;
    if (answer && answer->Asked)
        return answer->Accepted;
    bool accepted = AskTablePin && AskTablePin(owner, entity);
    if (answer) {
        answer->Asked = true;
        answer->Accepted = accepted;
    }
    return accepted;
}
