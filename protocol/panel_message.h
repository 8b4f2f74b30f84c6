#pragma once
// Panel messages, panel to library: one XML element named CM_..., then one NUL byte.
// Building (the panel), cutting the received bytes at NUL and reading a message (the library).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo::protocol {

struct PanelAttribute {
    std::string name;
    std::string value;
    bool quoted = true;

    // A bare decimal integer: TRADING=1
    static PanelAttribute bare(std::string name, std::int64_t value);
    // A text between double quotes, escaped: PAPIER="ABC"
    static PanelAttribute text(std::string name, std::string_view value);
};

// & < > " ' as entities; a NUL (which would end the message on the wire) as a blank.
std::string escapeXmlAttribute(std::string_view value);

// "<CM_X A=1 B=\"v\"/>" (without the NUL). Names are fixed by our code: an element name that does
// not begin with "CM_", or a name that is not a plain XML name, throws std::invalid_argument.
std::string buildPanelMessage(std::string_view element, std::initializer_list<PanelAttribute> attributes);
std::string buildPanelMessage(std::string_view element, const std::vector<PanelAttribute>& attributes);

// The bytes on the wire: the message text and one NUL.
std::string framePanelMessage(std::string_view messageText);

// The catalogue of messages, attributes in their fixed order.
namespace msg {
std::string kiv();                                            // <CM_KIV/>
std::string tradingMode(int mode);                            // <CM_TR_A TRADING=m/>
std::string testFlags(int flags);                             // <CM_TR_A TEST=f/>
std::string tradingSwitch(int flag, std::string_view ticker); // <CM_TR_S TRADING="f" PAPIER="t"/>
std::string actions(int perTenSeconds);                       // <CM_ACTIONS CNT=n/>
std::string setup(int logLevel, int timeoutMs);               // <CM_SETUP LOG=l TIMEOUT=t/>
std::string cancel(std::string_view ordId);                   // <CM_CANCEL ID="..."/>
std::string askState(std::string_view ordId);                 // <CM_ASK_STATE ID="..."/>
std::string resetSecurity(std::string_view ticker);           // <CM_RES_SEC PAPIER="..."/>

struct ManualOrder {
    std::string ticker;
    int side = 0;             // 1 buy, 2 sell
    int quantity = 0;
    double limit = 0;         // 0 PKC, -1 PCR, -2 PEG
    // Activation price or PEG limit, 0 none. Nothing: an empty AKT, which the library takes only
    // for a PEG order (limit -2) without its limit.
    std::optional<double> activation = 0;
    int validUntil = 0;
    std::string account;      // empty: the account chosen for the ticker
};
// <CM_ORD PAPIER=".." DIR=".." CNT=".." LIM=".." AKT=".." WDC=".." ACC=".."/>
std::string manualOrder(const ManualOrder& order);
}  // namespace msg

// Cuts received bytes at every NUL. Bytes after the last NUL wait for the next feed. A piece
// that grows past the bound without meeting its NUL is dropped whole, up to and including the
// NUL that finally ends it, and counted so the caller can report it.
class NulSplitter {
public:
    static constexpr std::size_t kDefaultMaxPending = 64 * 1024;

    struct Result {
        std::vector<std::string> pieces;  // complete pieces, without their NUL, in order
        std::size_t droppedBytes = 0;     // bytes of over-long pieces thrown away in this feed
    };

    explicit NulSplitter(std::size_t maxPending = kDefaultMaxPending);

    Result feed(std::string_view bytes);
    std::size_t pendingBytes() const { return pending_.size(); }

private:
    std::size_t maxPending_;
    std::string pending_;
    bool discarding_ = false;
};

// A piece that holds "<CM_" is a message; anything else (such as a reply's bytes) is not.
bool isPanelMessagePiece(std::string_view piece);

// Makes bare attribute values (A=1) quoted (A="1") so that an XML parser takes them; quoted
// values and everything outside tags stay as they are.
std::string quoteBareAttributeValues(std::string_view text);

// One received message, read with tinyxml2: the root element's name and its attributes.
class PanelMessage {
public:
    // Nothing when the text is not well-formed XML or holds no element.
    static std::optional<PanelMessage> parse(std::string_view text);

    const std::string& name() const { return name_; }
    const std::vector<std::pair<std::string, std::string>>& attributes() const { return attributes_; }

    bool has(std::string_view attribute) const;
    // The value as it stands (entities decoded), or nothing when the attribute is missing.
    std::optional<std::string> text(std::string_view attribute) const;
    // The value as a decimal integer; nothing when missing or not an integer.
    std::optional<int> intValue(std::string_view attribute) const;
    // The value as a decimal number with a point; nothing when missing or not a number.
    std::optional<double> doubleValue(std::string_view attribute) const;

private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> attributes_;
};

}  // namespace zelvo::protocol
