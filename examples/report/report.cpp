/*
 * Builds the whole report. The script's calls are read into steps, afl-host's output is split by
 * formula thread, and each step is matched to the next line of its own thread that echoes the
 * call. Matching only moves forward within a thread, so one thread's calls must appear in script
 * order, while lines of different threads may interleave freely. The panel view, picture paths and
 * order file summary follow. The result is true only when every step was found and met its
 * expectation.
 */
#include "examples/report/report.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "examples/report/answer_words.h"
#include "examples/report/order_file_summary.h"
#include "examples/report/panel_view.h"
#include "examples/report/script_steps.h"

namespace zelvo::demo {
namespace {

// afl-host's lines by formula thread: "[N] " before the lines of thread N > 0.
std::map<int, std::vector<std::string>> linesByThread(const std::string& output) {
    std::map<int, std::vector<std::string>> byThread;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // Drops a carriage return so that output with CRLF endings still matches the echoes.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int thread = 0;
        // A prefix counts only when the digits after '[' end exactly at "] ", e.g. "[2] x = 1"
        // goes to thread 2 as "x = 1". Any other line stays whole in thread 0.
        if (line.size() > 3 && line.front() == '[') {
            const auto close = line.find("] ");
            int n = 0;
            auto [ptr, ec] = std::from_chars(line.data() + 1, line.data() + line.size(), n);
            if (close != std::string::npos && ec == std::errc() && ptr == line.data() + close) {
                thread = n;
                line.erase(0, close + 2);
            }
        }
        byThread[thread].push_back(line);
    }
    return byThread;
}

}  // namespace

bool writeReport(const ReportInputs& inputs, std::ostream& out) {
    std::vector<ScriptStep> steps;
    try {
        steps = readScriptSteps(inputs.script);
    } catch (const ScriptError& e) {
        out << "The script cannot be read: " << e.what() << '\n';
        return false;
    }
    auto output = linesByThread(inputs.hostOutput);
    std::map<int, std::size_t> next;  // the next line of each thread to look at
    bool ok = true;
    int failures = 0;

    out << "What the formulas did\n";
    int thread = -1;
    for (const ScriptStep& step : steps) {
        if (step.thread != thread) {
            thread = step.thread;
            out << (thread == 0 ? "  -- the first formula (formula thread 0)\n"
                                : "  -- formula thread " + std::to_string(thread) + "\n");
        }
        // the call's line: the next one of its thread that echoes it (trace lines may come between)
        const std::string echo = step.written + " = ";
        auto& lines = output[step.thread];
        std::size_t& at = next[step.thread];
        std::optional<std::string> shown;
        // The search starts after this thread's last matched line. Lines skipped over are never
        // looked at again, so a later call cannot reuse an earlier echo.
        for (std::size_t i = at; i < lines.size(); ++i) {
            if (lines[i].compare(0, echo.size(), echo) == 0) {
                shown = lines[i].substr(echo.size());
                at = i + 1;
                break;
            }
        }
        std::string problem;
        // A missing echo fails the step. A found echo passes unless an expectation rejects the
        // answer, so a step without an expectation only has to run.
        if (!shown) {
            problem = "did not run";
        } else if (step.expectation) {
            problem = checkAnswer(*step.expectation, *shown);
        }
        if (!problem.empty()) {
            ok = false;
            ++failures;
        }
        out << (problem.empty() ? "  ok      " : "  FAILED  ") << (step.caption.empty() ? step.written : step.caption)
            << '\n';
        out << "          " << step.written << " = " << (shown ? *shown : "?");
        if (shown) out << "  (" << answerInWords(step.function, *shown) << ")";
        out << '\n';
        if (!problem.empty()) out << "          " << problem << '\n';
    }

    out << "\nWhat the control panel showed at the end\n";
    writePanelView(inputs.panelView, out);
    for (const std::string& picture : inputs.pictures) {
        std::error_code ec;
        // The error_code overload keeps a bad path from throwing; such a path is simply shown as
        // missing.
        out << "  Picture: " << picture << (std::filesystem::is_regular_file(picture, ec) ? "" : "  (missing)") << '\n';
    }
    out << "\nThe order file at the end (orders_list.txt)\n";
    writeOrderFileSummary(inputs.orderFile, out);
    out << '\n'
        << (ok ? "Every step answered as expected.\n"
               : std::to_string(failures) + " step(s) did not answer as expected.\n");
    return ok;
}

}  // namespace zelvo::demo
