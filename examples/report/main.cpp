// demo-report: the demo's summary of what happened, from the script, afl-host's output, the
// panel's view report and the order file, with the paths of the panel's pictures.
//
//   demo-report SCRIPT HOST_OUTPUT PANEL_VIEW ORDER_FILE [PICTURE]...
//
// Status 0 when every call of the script ran and answered as its comment expects; 1 otherwise;
// 2 when an input cannot be read (a missing order file counts as empty).
#include <fstream>
#include <iostream>
#include <sstream>

#include "examples/report/report.h"

namespace {

bool readFile(const char* path, std::string& text, bool mayBeMissing = false) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return mayBeMissing;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: demo-report SCRIPT HOST_OUTPUT PANEL_VIEW ORDER_FILE [PICTURE]...\n";
        return 2;
    }
    zelvo::demo::ReportInputs inputs;
    if (!readFile(argv[1], inputs.script) || !readFile(argv[2], inputs.hostOutput) ||
        !readFile(argv[3], inputs.panelView, true) || !readFile(argv[4], inputs.orderFile, true)) {
        std::cerr << "demo-report: cannot read an input\n";
        return 2;
    }
    for (int i = 5; i < argc; ++i) inputs.pictures.emplace_back(argv[i]);
    return zelvo::demo::writeReport(inputs, std::cout) ? 0 : 1;
}
