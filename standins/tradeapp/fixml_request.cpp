/*
 * Reads one synchronous-port request into a FixmlRequest. On any failure it returns with
 * wellFormed false and a problem text, and all other fields stay empty. Otherwise only the first
 * element under the FIXML root is read, together with its attributes in document order.
 */
#include "standins/tradeapp/fixml_request.h"

#include <tinyxml2.h>

namespace zelvo::tradeapp {

std::optional<std::string> FixmlRequest::attribute(std::string_view name) const {
    // This is a linear search that returns the first attribute with the given name, or nullopt
    // when there is none.
    for (const auto& [key, value] : attributes)
        if (key == name) return value;
    return std::nullopt;
}

FixmlRequest parseFixmlRequest(std::string_view text) {
    FixmlRequest request;
    tinyxml2::XMLDocument doc;
    // The length is passed along, so the text does not need to be NUL-terminated.
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        request.problem = "Niepoprawny komunikat FIXML";
        return request;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string_view(root->Name()) != "FIXML") {
        request.problem = "Brak elementu FIXML";
        return request;
    }
    // Only the first child element is taken. Any later siblings are ignored.
    const tinyxml2::XMLElement* message = root->FirstChildElement();
    if (!message) {
        request.problem = "Pusty komunikat FIXML";
        return request;
    }
    request.wellFormed = true;
    request.element = message->Name();
    for (const tinyxml2::XMLAttribute* a = message->FirstAttribute(); a; a = a->Next())
        request.attributes.emplace_back(a->Name(), a->Value());
    // Only a direct Instrmt or OrdQty child is looked at. When the element or its attribute is
    // absent, the optional stays empty.
    if (const auto* instrument = message->FirstChildElement("Instrmt")) {
        if (const char* sym = instrument->Attribute("Sym")) request.symbol = sym;
    }
    if (const auto* qty = message->FirstChildElement("OrdQty")) {
        if (const char* value = qty->Attribute("Qty")) request.quantity = value;
    }
    // Every Instrmt inside every InstReq child is collected in order, and entries without Sym are
    // skipped.
    for (const auto* list = message->FirstChildElement("InstReq"); list; list = list->NextSiblingElement("InstReq")) {
        for (const auto* i = list->FirstChildElement("Instrmt"); i; i = i->NextSiblingElement("Instrmt")) {
            if (const char* sym = i->Attribute("Sym")) request.listedSymbols.emplace_back(sym);
        }
    }
    return request;
}

}  // namespace zelvo::tradeapp
