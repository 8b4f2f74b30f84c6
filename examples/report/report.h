#pragma once
// The demo's report: what each call of the formula script answered, in words, checked against
// what the script expects of it; what the control panel showed; and the order file at the end.
#include <ostream>
#include <string>
#include <vector>

namespace zelvo::demo {

struct ReportInputs {
    std::string script;       // the script's text
    std::string hostOutput;   // what afl-host printed on standard output
    std::string panelView;    // the panel's view report (empty when missing)
    std::vector<std::string> pictures;  // the paths of the panel's pictures
    std::string orderFile;    // "orders_list.txt" (empty when missing)
};

// Writes the report; false when a call did not run or answered other than expected, or when the
// script cannot be read.
bool writeReport(const ReportInputs& inputs, std::ostream& out);

}  // namespace zelvo::demo
