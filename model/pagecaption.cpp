/*
 * Looks up a page's caption by entity name, empty for a null entity.
 */
#include "pagecaption.h"

#include "datamodel.h"
#include "userrights.h"

const char* PageCaption(const TEntity* entity, int page) {
    return PageCaptionOf(DataModel, entity ? entity->name : "", page);
}
