/*
 * Maps link-status bits to a caption, a picture and whether it blinks, and picks the picture shown
 * on each tick.
 */
#include "panel/core/link_display.h"

namespace zelvo::panel {

namespace {
constexpr int kOnlineBits = 0x234;      // logged in, slow link, good link, on-line
constexpr int kSlowLink = 0x10;
constexpr int kErrorBits = 0x58A;       // disconnected, logged out, 0x80, off-line, order entry closed
constexpr int kOffline = 0x100;
constexpr int kOrderEntryClosed = 0x400;
constexpr int kConnectingBits = 0x41;   // connected, connecting
}  // namespace

// For example 0x110 first matches the slow link, then the off-line error wins, giving "KIV:
// OFFLINE!" with the error picture, blinking.
LinkDisplay linkDisplay(int linkStatus, const LinkDisplay& previous) {
    LinkDisplay display = previous;
    // later checks win over earlier ones
    if (linkStatus & kOnlineBits) {
        const bool slow = (linkStatus & kSlowLink) != 0;
        display = {slow ? "KIV: wolna transmisja" : "KIV: ONLINE", slow ? linkPicture::slow : linkPicture::online,
                   false};
    }
    if (linkStatus & kErrorBits) {
        const char* caption = (linkStatus & kOffline)            ? "KIV: OFFLINE!"
                              : (linkStatus & kOrderEntryClosed) ? "KIV: BEZ ZLECEŃ!"
                                                                : "KIV: BŁĄD!";
        display = {caption, linkPicture::error, true};
    }
    // Connecting is checked last, so it overrides both the online and the error display.
    if (linkStatus & kConnectingBits) display = {"KIV: łączy", linkPicture::connecting, true};
    return display;
}

int linkPictureOnTick(const LinkDisplay& display, int tickCount) {
    // For example, while blinking tick 6 shows the blink picture and tick 7 shows the display's
    // own picture.
    return display.blinking && tickCount % 3 == 0 ? linkPicture::blink : display.picture;
}

}  // namespace zelvo::panel
