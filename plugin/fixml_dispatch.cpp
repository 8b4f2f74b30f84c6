// What the library does with each message of the trading application.
#include "plugin/fixml_session.h"
#include "plugin/fixml_text.h"
#include "plugin/plugin.h"

namespace zelvo {

void FixmlSession::dispatchFixml(std::string_view text) {
    plugin_.log.write(maskPassword(text), "ASYNC");
}

}  // namespace zelvo
