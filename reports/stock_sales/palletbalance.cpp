/*
 * Composes SQL text and runs nothing: docket lines and hand adjustments are brought to the same
 * four columns under an upper-case key, then summed once per key. The caller supplies the alias
 * and the join.
 */
#include "palletbalance.h"

#include "standardrun.h"

namespace report {

namespace {

// The condition that keeps the counted customer's rows, when one is counted.
void AppendCustomer(TTextBuffer& sql, const TPalletsCounted& counted) {
    if (!counted.Customer.empty())
        AppendMatchAnyCase(sql, "Cust_No", counted.Customer.c_str());
}

} // namespace

void AppendCustomersPallets(TTextBuffer& sql, const TPalletsCounted& counted) {
    sql +=
        "(select cust_key,sum(Pallets_In) as Pallets_In,sum(Pallets_Out) as Pallets_Out,sum(Adjusted) as "
        "Adjusted,sum(Pallets_Out)-sum(Pallets_In)+sum(Adjusted) as Balance from (select UPPER(Cust_No) as "
        "cust_key,COALESCE(Pallets_In,0) as Pallets_In,COALESCE(Pallets_Out,0) as Pallets_Out,0 as Adjusted "
        "from Delivery_Docket where 1=1";
    AppendCustomer(sql, counted);
    if (counted.Period()) {
        AppendCondition(sql, "Delivered_Date", ">=", counted.From.c_str());
        AppendCondition(sql, "Delivered_Date", "<=", counted.To.c_str());
    } else {
        // Stacked as further rows, not joined, so that several dockets beside several adjustments
        // multiply neither: 10 out, 4 in and 2 adjusted give 8. Plain union would drop equal rows.
        sql +=
            " union all select UPPER(Cust_No),0,0,COALESCE(Adjust_Qty,0) from Pallets_Adjustment where 1=1";
        AppendCustomer(sql, counted);
    }
    sql += ") moved group by cust_key)";
}

} // namespace report
