/*
 * Builds FIXML statement notifications as plain strings, with no escaping of the values given.
 */
#include "plugin/testing/statement_xml.h"

namespace zelvo::test {

std::string statementXml(const char* acct, const char* ike, const char* type,
                         const std::vector<PositionXml>& positions,
                         const std::vector<std::pair<std::string, std::string>>& funds) {
    std::string s = "<Statement";
    if (acct) s += std::string(" Acct=\"") + acct + "\"";
    if (ike) s += std::string(" ike=\"") + ike + "\"";
    if (type) s += std::string(" type=\"") + type + "\"";
    s += ">";
    for (const auto& p : positions) {
        s += "<Position";
        // An empty string means the attribute is absent, so no position carries an empty one; qty
        // "100" with blocked empty gives <Position Acc110="100"> with no Acc120.
        if (!p.qty.empty()) s += " Acc110=\"" + p.qty + "\"";
        if (!p.blocked.empty()) s += " Acc120=\"" + p.blocked + "\"";
        s += "><Instrmt";
        if (!p.sym.empty()) s += " Sym=\"" + p.sym + "\"";
        if (!p.id.empty()) s += " ID=\"" + p.id + "\"";
        s += "/></Position>";
    }
    for (const auto& [name, value] : funds) s += "<Fund name=\"" + name + "\" value=\"" + value + "\"/>";
    s += "</Statement>";
    return s;
}

std::string notificationXml(const std::vector<std::string>& statements) {
    // The root's attributes are fixed; the statements go in as given, joined with no separator.
    std::string s = "<FIXML v=\"5.0\" r=\"20080317\" s=\"20080314\">";
    for (const auto& st : statements) s += st;
    s += "</FIXML>";
    return s;
}

}  // namespace zelvo::test
