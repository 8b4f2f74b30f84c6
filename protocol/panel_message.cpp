/*
 * Builds the texts of CM_ panel messages from named attributes, escaping every value, and frames
 * them with a trailing NUL. On the receiving side, NulSplitter cuts incoming bytes into NUL-ended
 * pieces while bounding how much an unterminated piece may grow. isPanelMessagePiece picks out the
 * message pieces. PanelMessage::parse first wraps bare attribute values in quotes, because
 * tinyxml2 rejects them, and then copies the root element's name and attributes into plain
 * strings. The typed getters then look attributes up by exact name.
 */
#include "protocol/panel_message.h"

#include <stdexcept>
#include <tinyxml2.h>

#include "protocol/numbers.h"

namespace zelvo::protocol {

namespace {

// A first character must be an ASCII letter or underscore; later ones may also be digits. Hyphen,
// dot and colon, which XML names allow, are refused here.
bool isNameChar(char c, bool first) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return first ? letter : letter || (c >= '0' && c <= '9');
}

// An empty name fails, so an element or attribute can never be written without a name.
bool isPlainName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!isNameChar(name[i], i == 0)) {
            return false;
        }
    }
    return true;
}

// The four whitespace characters that XML counts as white space, used to end a bare value and to
// skip blanks after '='.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// quoted is false, so buildPanelMessage writes this value without surrounding quotes.
PanelAttribute PanelAttribute::bare(std::string name, std::int64_t value) {
    return PanelAttribute{std::move(name), formatInt(value), false};
}

PanelAttribute PanelAttribute::text(std::string name, std::string_view value) {
    return PanelAttribute{std::move(name), std::string(value), true};
}

// The reserve is only a lower bound: each entity adds bytes, so a"b becomes a&quot;b, eight bytes
// from three.
std::string escapeXmlAttribute(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\0': out += ' '; break;
        default: out += c; break;
        }
    }
    return out;
}

// Names go out unescaped, which is why both the element and every attribute name are checked.
// Checking happens while the text is built, so a bad attribute throws and no partial message is
// returned. The bare name "CM_" on its own passes both checks.
std::string buildPanelMessage(std::string_view element, const std::vector<PanelAttribute>& attributes) {
    if (!element.starts_with("CM_") || !isPlainName(element)) {
        throw std::invalid_argument("panel message element must be a CM_ name");
    }
    std::string out = "<";
    out += element;
    for (const PanelAttribute& attribute : attributes) {
        if (!isPlainName(attribute.name)) {
            throw std::invalid_argument("panel message attribute must be a plain name");
        }
        out += ' ';
        out += attribute.name;
        out += '=';
        if (attribute.quoted) {
            out += '"';
            out += escapeXmlAttribute(attribute.value);
            out += '"';
        } else {
            // A bare value is escaped too, so a stray & or < cannot open markup even without
            // quotes.
            out += escapeXmlAttribute(attribute.value);
        }
    }
    out += "/>";
    return out;
}

// Copies the list into a vector so that both overloads share one implementation.
std::string buildPanelMessage(std::string_view element, std::initializer_list<PanelAttribute> attributes) {
    return buildPanelMessage(element, std::vector<PanelAttribute>(attributes));
}

std::string framePanelMessage(std::string_view messageText) {
    std::string bytes(messageText);
    // push_back puts the NUL inside the std::string, so the terminator is counted in size() and
    // survives copies.
    bytes.push_back('\0');
    return bytes;
}

namespace msg {

std::string kiv() {
    return buildPanelMessage("CM_KIV", {});
}

// Shares the CM_TR_A element with testFlags; only the attribute name, TRADING or TEST, tells the
// two apart.
std::string tradingMode(int mode) {
    return buildPanelMessage("CM_TR_A", {PanelAttribute::bare("TRADING", mode)});
}

std::string testFlags(int flags) {
    return buildPanelMessage("CM_TR_A", {PanelAttribute::bare("TEST", flags)});
}

std::string tradingSwitch(int flag, std::string_view ticker) {
    // Unlike tradingMode, the flag goes out as quoted text.
    return buildPanelMessage("CM_TR_S", {PanelAttribute::text("TRADING", formatInt(flag)),
                                         PanelAttribute::text("PAPIER", ticker)});
}

std::string actions(int perTenSeconds) {
    return buildPanelMessage("CM_ACTIONS", {PanelAttribute::bare("CNT", perTenSeconds)});
}

std::string setup(int logLevel, int timeoutMs) {
    return buildPanelMessage("CM_SETUP",
                             {PanelAttribute::bare("LOG", logLevel), PanelAttribute::bare("TIMEOUT", timeoutMs)});
}

std::string cancel(std::string_view ordId) {
    return buildPanelMessage("CM_CANCEL", {PanelAttribute::text("ID", ordId)});
}

std::string askState(std::string_view ordId) {
    return buildPanelMessage("CM_ASK_STATE", {PanelAttribute::text("ID", ordId)});
}

std::string resetSecurity(std::string_view ticker) {
    return buildPanelMessage("CM_RES_SEC", {PanelAttribute::text("PAPIER", ticker)});
}

std::string manualOrder(const ManualOrder& order) {
    // No activation gives an empty AKT. The field's default of 0 is not "none" and is formatted
    // like any other price.
    const std::string activation = order.activation ? formatShortest(*order.activation) : std::string();
    return buildPanelMessage("CM_ORD", {PanelAttribute::text("PAPIER", order.ticker),
                                        PanelAttribute::text("DIR", formatInt(order.side)),
                                        PanelAttribute::text("CNT", formatInt(order.quantity)),
                                        PanelAttribute::text("LIM", formatShortest(order.limit)),
                                        PanelAttribute::text("AKT", activation),
                                        PanelAttribute::text("WDC", formatInt(order.validUntil)),
                                        PanelAttribute::text("ACC", order.account)});
}

}  // namespace msg

NulSplitter::NulSplitter(std::size_t maxPending) : maxPending_(maxPending) {}

// With maxPending 4, feeding "ab" keeps "ab" pending, then "c\0d" yields piece "abc" and leaves
// "d" pending. Feeding "abcdef" instead drops 6 bytes and starts discarding; a later "gh\0x" drops
// 2 more, ends discarding at the NUL without a piece, and leaves "x". Two NULs in a row give an
// empty piece.
NulSplitter::Result NulSplitter::feed(std::string_view bytes) {
    Result result;
    while (!bytes.empty()) {
        const std::size_t nul = bytes.find('\0');
        const std::string_view part = bytes.substr(0, nul);
        if (discarding_) {
            result.droppedBytes += part.size();
        } else {
            pending_.append(part);
            // The size is checked after the append, so a piece of exactly maxPending bytes is
            // kept; once it is exceeded, every pending byte counts as dropped.
            if (pending_.size() > maxPending_) {
                result.droppedBytes += pending_.size();
                pending_.clear();
                discarding_ = true;
            }
        }
        if (nul == std::string_view::npos) {
            break;
        }
        if (discarding_) {
            discarding_ = false;
        } else {
            // The moved-from string is cleared explicitly because its contents after the move are
            // not guaranteed.
            result.pieces.push_back(std::move(pending_));
            pending_.clear();
        }
        bytes.remove_prefix(nul + 1);
    }
    return result;
}

bool isPanelMessagePiece(std::string_view piece) {
    // "<CM_" may appear anywhere in the piece, not only at its start.
    return piece.find("<CM_") != std::string_view::npos;
}

// A small state machine tracks whether it is inside a tag and inside a quote. Outside tags every
// byte is copied, and a '<' opens a tag. Inside a quoted value everything is copied up to the
// matching quote. After an '=' inside a tag, a bare value is wrapped in quotes: <CM_X A=1 B="v"/>
// becomes <CM_X A="1" B="v"/>.
std::string quoteBareAttributeValues(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    bool inTag = false;
    char quote = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (quote != 0) {
            out += c;
            if (c == quote) {
                quote = 0;
            }
            ++i;
            continue;
        }
        if (!inTag) {
            out += c;
            inTag = c == '<';
            ++i;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            out += c;
            ++i;
            continue;
        }
        if (c == '>') {
            inTag = false;
            out += c;
            ++i;
            continue;
        }
        out += c;
        ++i;
        if (c != '=') {
            continue;
        }
        // Blanks after '=' are copied through, so A= 1 becomes A= "1".
        while (i < text.size() && isXmlSpace(text[i])) {
            out += text[i++];
        }
        if (i >= text.size() || text[i] == '"' || text[i] == '\'' || text[i] == '>' ||
            (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>')) {
            continue;  // quoted, or no value at all: left for the parser to judge
        }
        const std::size_t start = i;
        // A bare value ends at a blank, at '>' or just before "/>": A=1/> gives A="1"/>, while a
        // '/' not followed by '>' stays in the value, as in A=a/b.
        while (i < text.size() && !isXmlSpace(text[i]) && text[i] != '>' &&
               !(text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>')) {
            ++i;
        }
        out += '"';
        // Only &, < and " are escaped, because the value now sits inside double quotes; a single
        // quote can stay as it is.
        for (const char v : text.substr(start, i - start)) {
            switch (v) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += v; break;
            }
        }
        out += '"';
    }
    return out;
}

std::optional<PanelMessage> PanelMessage::parse(std::string_view text) {
    const std::string quoted = quoteBareAttributeValues(text);
    tinyxml2::XMLDocument document;
    if (document.Parse(quoted.data(), quoted.size()) != tinyxml2::XML_SUCCESS) {
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) {
        return std::nullopt;
    }
    PanelMessage message;
    // Name() and Value() point into the document, which is destroyed on return, so both are copied
    // into std::string here.
    message.name_ = root->Name();
    for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next()) {
        message.attributes_.emplace_back(a->Name(), a->Value());
    }
    return message;
}

bool PanelMessage::has(std::string_view attribute) const {
    return text(attribute).has_value();
}

std::optional<std::string> PanelMessage::text(std::string_view attribute) const {
    // A linear scan with case-sensitive names; the first attribute with a matching name wins.
    for (const auto& [name, value] : attributes_) {
        if (name == attribute) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<int> PanelMessage::intValue(std::string_view attribute) const {
    const auto value = text(attribute);
    if (!value) {
        return std::nullopt;
    }
    // A present attribute can still yield nothing when parseIntStrict refuses its text.
    return parseIntStrict(*value);
}

std::optional<double> PanelMessage::doubleValue(std::string_view attribute) const {
    const auto value = text(attribute);
    if (!value) {
        return std::nullopt;
    }
    return parseDoubleStrict(*value);
}

}  // namespace zelvo::protocol
