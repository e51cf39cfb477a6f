// Page captions come from the program's data model.
#include <gtest/gtest.h>

#include "datamodel.h"
#include "heapstr.h"
#include "pagecaption.h"

namespace {

// Page 2 finds its option past an unrelated one and loses the "&"; page 3 has no option and falls
// back to "Details".
TEST(PageCaption, FromTheProgramsModelOptions) {
    TModelOption options[2];
    AssignString(&options[0].name, "ZZ");
    AssignString(&options[0].value, "x");
    AssignString(&options[1].name, "Page:Customer:2");
    AssignString(&options[1].value, "&Addresses");
    int savedCount = DataModel.optioncount;
    TModelOption* savedOptions = DataModel.options;
    DataModel.optioncount = 2;
    DataModel.options = options;
    TEntity customer;
    AssignString(&customer.name, "Customer");
    std::string two = PageCaption(&customer, 2);
    std::string three = PageCaption(&customer, 3);
    // The model must let go of the local array before it is destroyed, and the captions are
    // already copied into strings.
    DataModel.optioncount = savedCount;
    DataModel.options = savedOptions;
    EXPECT_EQ(two, "Addresses");
    EXPECT_EQ(three, "Details");
}

} // namespace
